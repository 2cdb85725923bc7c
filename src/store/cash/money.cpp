/*
 * Formats and reads money amounts. `twoDecimals` produces a canonical text such as "-123.45",
 * rounded on its decimal digits. `withSeparators` puts in the regional decimal character and,
 * optionally, grouping. `parse` reads regional text back into a double. The public functions
 * combine these, so `plain`, `grouped` and `roundCents` all share the one rounding of
 * `twoDecimals`.
 */
#include "store/cash/money.h"

#include <algorithm>
#include <cmath>

namespace money {
namespace {

// The value as a decimal text of 15 significant digits, then rounded to two decimals with the
// half going away from zero: done on the digits, so that 0.735 does not become 0.73 through
// its binary form.
QString twoDecimals(double value) {
  if (!std::isfinite(value)) value = 0;
  const bool negative = value < 0;
  // Keep 15 significant digits.
  const double magnitude = std::fabs(value);
  const int exponent = magnitude == 0 ? 0 : int(std::floor(std::log10(magnitude)));
  // The decimals kept leave 15 significant digits. 0.735 has exponent -1, so it gets 15 decimals,
  // "0.735000000000000". At 1e17 and above the count clamps to 0 decimals.
  QString digits = QString::number(magnitude, 'f', std::clamp(14 - exponent, 0, 17));
  if (!digits.contains(u'.')) digits += u'.';
  const int dot = digits.indexOf(u'.');
  QString whole = digits.left(dot);
  // The padding guarantees at least three fraction digits, so at(2) exists even when the text had
  // no dot.
  QString fraction = digits.mid(dot + 1) + QStringLiteral("000");
  // Only the third decimal decides, and later digits are dropped. Working on the magnitude makes
  // the half go away from zero.
  const bool roundUp = fraction.at(2) >= u'5';
  fraction = fraction.left(2);
  QString all = whole + fraction;
  // The carry ripples left over the digit string. 99.995 gives "9999", which turns into "0000" and
  // then "10000", read as 100.00.
  if (roundUp) {
    int i = all.size() - 1;
    while (i >= 0) {
      if (all.at(i) == u'9') {
        all[i] = u'0';
        --i;
      } else {
        all[i] = QChar(all.at(i).unicode() + 1);
        break;
      }
    }
    if (i < 0) all.prepend(u'1');
  }
  whole = all.left(all.size() - 2);
  fraction = all.right(2);
  while (whole.size() > 1 && whole.startsWith(u'0')) whole.remove(0, 1);
  if (whole.isEmpty()) whole = QStringLiteral("0");
  // A negative value that rounds to zero, such as -0.004, is written "0.00" without a sign.
  const bool zero = whole == u"0" && fraction == u"00";
  return (negative && !zero ? QStringLiteral("-") : QString()) + whole + u'.' + fraction;
}

QString withSeparators(const QString& canonical, const RegionalFormat& regional, bool group) {
  const bool negative = canonical.startsWith(u'-');
  const QString body = negative ? canonical.mid(1) : canonical;
  const int dot = body.indexOf(u'.');
  QString whole = body.left(dot);
  if (group) {
    // "1234567" gets separators at index 4, then at index 1, giving "1,234,567" with "," as
    // grouping. Three digits or fewer get none.
    for (int i = whole.size() - 3; i > 0; i -= 3) whole.insert(i, regional.grouping);
  }
  return (negative ? QStringLiteral("-") : QString()) + whole + regional.decimal + body.mid(dot + 1);
}

std::optional<double> parse(QString text, const RegionalFormat& regional, bool blanksAreZero) {
  text = text.trimmed();
  // Blanks inside a typed field read as zeros, so "1 5" becomes "105". Otherwise they are dropped.
  if (blanksAreZero) text.replace(u' ', u'0');
  else text.remove(u' ');
  // When the two characters are equal, the grouping is kept so that it still works as the decimal.
  if (regional.grouping != regional.decimal) text.remove(regional.grouping);
  text.replace(regional.decimal, u'.');
  if (text.isEmpty()) return std::nullopt;
  bool ok = false;
  const double v = text.toDouble(&ok);
  // Non-finite results are refused, like text that is not a number.
  if (!ok || !std::isfinite(v)) return std::nullopt;
  return v;
}

}  // namespace

// Rounds by formatting to the canonical text and reading it back.
double roundCents(double value) { return twoDecimals(value).toDouble(); }

QString plain(double value, const RegionalFormat& regional) {
  return withSeparators(twoDecimals(value), regional, false);
}

QString grouped(double value, const RegionalFormat& regional) {
  return withSeparators(twoDecimals(value), regional, true);
}

double value(const QString& text, const RegionalFormat& regional) {
  return parse(text, regional, false).value_or(0.0);
}

std::optional<double> parseTyped(const QString& text, const RegionalFormat& regional) {
  if (text.trimmed().isEmpty()) return std::nullopt;
  return parse(text, regional, true);
}

}  // namespace money
