#include "store/money.h"

#include <QStringList>
#include <cmath>

namespace money {
namespace {

// A non-negative decimal number as digit strings, rounded to a number of decimals.
struct Decimal {
  bool negative = false;
  QString integer;   // at least "0"
  QString fraction;  // exactly the decimals asked for
};

// Takes the value to 15 significant digits (what the binary value stands for), then rounds the
// decimal digits half away from zero.
Decimal toDecimal(double value, int decimals) {
  Decimal d;
  d.negative = value < 0;
  if (!std::isfinite(value)) value = 0;
  // Fourteen decimals in scientific form give exactly 15 significant digits: 0.735 becomes
  // "7.35000000000000e-01", so digits is "735000000000000" and exponent is -1.
  const QString sci = QString::number(std::fabs(value), 'e', 14);  // d.dddddddddddddde±xx
  const int ePos = sci.indexOf(u'e');
  QString digits = sci.left(ePos).remove(u'.');
  const int exponent = sci.mid(ePos + 1).toInt();
  // Place the decimal point: `pointAt` digits belong to the integer part.
  int pointAt = exponent + 1;
  // Values below 1 get leading zeros: exponent -3 for 0.004 gives pointAt -2, so two zeros are
  // prepended and the point sits before the first digit.
  if (pointAt <= 0) {
    digits.prepend(QString(-pointAt, u'0'));
    pointAt = 0;
  }
  if (digits.size() < pointAt + decimals + 1) digits.append(QString(pointAt + decimals + 1 - digits.size(), u'0'));
  // Worked case: 0.735 to 2 decimals has pointAt 0 and digit 2 is '5', so "73" is rounded up to
  // "74".
  const bool up = digits.at(pointAt + decimals) >= u'5';
  QString kept = digits.left(pointAt + decimals);
  if (up) {
    int i = kept.size() - 1;
    while (i >= 0 && kept.at(i) == u'9') kept[i--] = u'0';
    if (i >= 0) kept[i] = QChar(kept.at(i).unicode() + 1);
    else {
      kept.prepend(u'1');
      ++pointAt;
    }
  }
  d.integer = kept.left(pointAt);
  d.fraction = kept.mid(pointAt);
  while (d.integer.size() > 1 && d.integer.startsWith(u'0')) d.integer.remove(0, 1);
  if (d.integer.isEmpty()) d.integer = QStringLiteral("0");
  const bool zero = d.integer == QStringLiteral("0") && d.fraction.count(u'0') == d.fraction.size();
  // This also clears the sign of negative values that round to zero, such as -0.004. The same
  // holds for negative infinity, which was replaced by 0 after its sign was taken.
  if (zero) d.negative = false;  // no "-0.00"
  return d;
}

QString grouped(const QString& digits, QChar separator) {
  QString out;
  for (int i = 0; i < digits.size(); ++i) {
    // A separator goes before each digit that starts a group of three counted from the right:
    // "1234567" becomes "1,234,567".
    if (i > 0 && (digits.size() - i) % 3 == 0) out += separator;
    out += digits.at(i);
  }
  return out;
}

bool isPatternChar(QChar c) { return c == u'0' || c == u'#' || c == u'.' || c == u','; }

}  // namespace

double round(double value, int decimals) {
  const Decimal d = toDecimal(value, decimals);
  const QString text = (d.negative ? QStringLiteral("-") : QString()) + d.integer + u'.' + d.fraction;
  return text.toDouble();
}

QString formatPattern(double value, const QString& pattern, const RegionalFormat& regional) {
  // Prefix and suffix are the characters outside the first and last pattern character, so "R$
  // #,##0.00" keeps "R$ " in front and the sign goes after it: "R$ -5,00".
  int first = 0;
  while (first < pattern.size() && !isPatternChar(pattern.at(first))) ++first;
  int last = pattern.size() - 1;
  while (last >= first && !isPatternChar(pattern.at(last))) --last;
  const QString prefix = pattern.left(first);
  const QString suffix = pattern.mid(last + 1);
  const QString body = pattern.mid(first, last - first + 1);

  const int point = body.indexOf(u'.');
  const QString integerPart = point < 0 ? body : body.left(point);
  const QString fractionPart = point < 0 ? QString() : body.mid(point + 1);
  const int maxDecimals = int(fractionPart.count(u'0') + fractionPart.count(u'#'));
  const int minDecimals = int(fractionPart.count(u'0'));
  const int minInteger = int(integerPart.count(u'0'));
  const bool grouping = integerPart.contains(u',');

  const Decimal d = toDecimal(value, maxDecimals);
  QString integer = d.integer;
  // With no '0' before the point, a zero integer part is dropped: "#.##" writes 0.5 as ".5" with
  // the regional decimal character.
  if (integer == QStringLiteral("0") && minInteger == 0) integer.clear();
  if (integer.size() < minInteger) integer.prepend(QString(minInteger - integer.size(), u'0'));
  if (grouping) integer = grouped(integer, regional.grouping);
  QString fraction = d.fraction;
  while (fraction.size() > minDecimals && fraction.endsWith(u'0')) fraction.chop(1);

  QString out = prefix;
  if (d.negative) out += u'-';
  out += integer;
  if (!fraction.isEmpty() || (point >= 0 && minDecimals > 0)) out += regional.decimal + fraction;
  return out + suffix;
}

QString format(double value, const RegionalFormat& regional) {
  return formatPattern(value, QStringLiteral("#0.00"), regional);
}

QString formatGrouped(double value, const RegionalFormat& regional) {
  return formatPattern(value, QStringLiteral("###,##0.00"), regional);
}

std::optional<double> parse(const QString& text, const RegionalFormat& regional) {
  const QString t = text.trimmed();
  QString normal;  // in the C locale's form
  int i = 0;
  if (i < t.size() && (t.at(i) == u'-' || t.at(i) == u'+')) normal += t.at(i++);
  bool digits = false, decimalSeen = false;
  for (; i < t.size(); ++i) {
    const QChar c = t.at(i);
    if (c.isDigit()) {
      normal += QChar(u'0' + c.digitValue());
      digits = true;
    } else if (c == regional.decimal && !decimalSeen) {
      normal += u'.';
      decimalSeen = true;
    } else if (c == regional.grouping && !decimalSeen && digits) {
      continue;
    } else {
      break;
    }
  }
  if (!digits) return std::nullopt;
  if (i < t.size() && (t.at(i) == u'e' || t.at(i) == u'E')) {
    int j = i + 1;
    QString exponent = QStringLiteral("e");
    if (j < t.size() && (t.at(j) == u'-' || t.at(j) == u'+')) exponent += t.at(j++);
    const int start = j;
    while (j < t.size() && t.at(j).isDigit()) exponent += t.at(j++);
    if (j == start) return std::nullopt;
    normal += exponent;
    i = j;
  }
  if (i != t.size()) return std::nullopt;
  bool ok = false;
  const double v = normal.toDouble(&ok);
  if (!ok || !std::isfinite(v)) return std::nullopt;
  return v;
}

double leadingValue(const QString& text, const RegionalFormat& regional) {
  QString normal;
  bool decimalSeen = false, exponentSeen = false, signAllowed = true;
  for (const QChar c : text) {
    if (c == u' ' || c == u'\t' || c == u'\n' || c == u'\r') continue;
    if (signAllowed && (c == u'-' || c == u'+')) {
      normal += c;
      signAllowed = false;
      continue;
    }
    signAllowed = false;
    if (c.isDigit()) normal += QChar(u'0' + c.digitValue());
    else if (c == regional.decimal && !decimalSeen && !exponentSeen) {
      normal += u'.';
      decimalSeen = true;
    } else if ((c == u'e' || c == u'E' || c == u'd' || c == u'D') && !exponentSeen) {
      normal += u'e';
      exponentSeen = true;
      signAllowed = true;
    } else {
      break;
    }
  }
  // Drop a dangling exponent or sign: "12e" reads as 12.
  while (!normal.isEmpty() && !normal.back().isDigit() && normal.back() != u'.') normal.chop(1);
  bool ok = false;
  const double v = normal.toDouble(&ok);
  // Nothing readable, such as "" or "-", gives 0.
  return ok && std::isfinite(v) ? v : 0.0;
}

QString plainText(double value, const RegionalFormat& regional) {
  return QString::number(value, 'g', 15).replace(u'.', regional.decimal);
}

}  // namespace money

namespace money {

double storedValue(const QString& text, const RegionalFormat& regional) {
  return parse(text, regional).value_or(0.0);
}

std::optional<double> parseAmount(const QString& text, const RegionalFormat& regional) {
  QString field = text.trimmed();
  if (field.isEmpty()) return 0.0;
  // Only inner blanks remain after trimming, and each stands for a digit position: "1 5" reads as
  // 105.
  field.replace(u' ', u'0');
  const qsizetype point = field.indexOf(regional.decimal);
  const QString integer = point < 0 ? field : field.left(point);
  const QString fraction = point < 0 ? QString() : field.mid(point + 1);
  if (fraction.size() > 2) return std::nullopt;
  for (const QChar c : fraction)
    if (!(c >= u'0' && c <= u'9')) return std::nullopt;
  // The integer part: plain digits, or 1 to 3 digits followed by groups of exactly three.
  const QStringList groups = regional.grouping == regional.decimal ? QStringList{integer} : integer.split(regional.grouping);
  for (qsizetype g = 0; g < groups.size(); ++g) {
    const QString& digits = groups.at(g);
    for (const QChar c : digits)
      if (!(c >= u'0' && c <= u'9')) return std::nullopt;
    // With grouping "." and decimal ",", "1.234,50" splits into "1" and "234" and reads as 1234.5.
    // "1.50" fails because "50" is not three digits. A single group may have any number of digits.
    if (groups.size() > 1 && (g == 0 ? digits.isEmpty() || digits.size() > 3 : digits.size() != 3)) return std::nullopt;
  }
  const QString plain = groups.join(QString());
  // A lone decimal character has no digits and is refused. ",5" reads as 0.5 because an empty
  // integer part is written "0".
  if (plain.isEmpty() && fraction.isEmpty()) return std::nullopt;
  bool ok = false;
  QString normal = plain.isEmpty() ? QStringLiteral("0") : plain;
  if (!fraction.isEmpty()) normal += u'.' + fraction;
  const double value = normal.toDouble(&ok);
  if (!ok || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::optional<double> parseTyped(const QString& text, const RegionalFormat& regional) {
  if (text.trimmed().isEmpty()) return std::nullopt;
  return parseAmount(text, regional);
}

}  // namespace money
