#pragma once

#include <QString>
#include <optional>

#include "store/config/regional.h"

// Money and other decimal numbers as the shop writes them: texts with the regional decimal and
// grouping characters, two decimals for money, a half rounded away from zero on the value taken
// to 15 significant digits (so 7.35 * 10 / 100, held as 0.73499999..., is written "0.74").
namespace money {

// The value rounded to `decimals` places as described above.
double round(double value, int decimals = 2);

// Formats with a pattern of the "#0.00" family: '0' is a digit always written, '#' a digit
// written when significant, '.' the decimal point and ',' in the integer part asks for grouping.
// Text before and after the digits is kept. The output uses the regional characters.
QString formatPattern(double value, const QString& pattern, const RegionalFormat& regional);

// "#0.00" and "###,##0.00".
QString format(double value, const RegionalFormat& regional);
QString formatGrouped(double value, const RegionalFormat& regional);

// Reads a number written with the regional characters: blanks around, a sign, digits with
// grouping characters, the decimal character, an exponent. Empty when the text is not a number.
std::optional<double> parse(const QString& text, const RegionalFormat& regional);

// Reads the leading number of a text and ignores the rest ("12abc" is 12, "abc" is 0); blanks
// anywhere are skipped and only the regional decimal character counts as a decimal point.
double leadingValue(const QString& text, const RegionalFormat& regional);

// A number in its shortest general form (up to 15 significant digits) with the regional
// decimal character and no grouping: 2.5 is "2,5" when the decimal character is ",".
QString plainText(double value, const RegionalFormat& regional);

}  // namespace money

namespace money {

// An amount stored in the database or a settings file; what is not an amount reads as 0, as
// totals need.
double storedValue(const QString& text, const RegionalFormat& regional);

// An amount typed into an operator's money field, read only when it means one amount whatever
// the reader expects: digits, the regional grouping character only between groups of three digits
// before the decimal position, at most one regional decimal character and two decimals. A blank
// field is 0; blanks inside read as "0" (the positions of a fixed-width mask). Empty for anything
// else: a sign, letters, another decimal character, "1.50" where "." groups thousands.
std::optional<double> parseAmount(const QString& text, const RegionalFormat& regional);

// The same, but an empty field holds no amount.
std::optional<double> parseTyped(const QString& text, const RegionalFormat& regional);

}  // namespace money
