#pragma once

#include <QString>
#include <optional>

#include "store/config/regional.h"

// The money rules of the cash register, in one place: amounts are stored as text with the
// configured decimal character and two decimals, rounded half away from zero on the value taken
// to 15 significant digits (7.35 * 10 / 100 is written 0.74).
namespace money {

// Rounds to cents as the stored texts do.
double roundCents(double value);

// "####0.00": the closing totals and the counted amount.
QString plain(double value, const RegionalFormat& regional);
// "###,##0.00": opening amounts and the amounts shown in lists.
QString grouped(double value, const RegionalFormat& regional);

// Reads a stored amount ("1.234,50", "12,5", "-3,00"); grouping characters and blanks are
// ignored. An empty text or anything that is not an amount reads as 0, as the totals need.
double value(const QString& text, const RegionalFormat& regional);

// Reads an amount typed by the operator; blanks of the field read as "0". Empty when the text is
// not an amount at all.
std::optional<double> parseTyped(const QString& text, const RegionalFormat& regional);

}  // namespace money
