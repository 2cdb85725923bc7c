/*
 * Checks, pads, masks and randomly generates the text of access codes before any database access.
 * Padding and generation write codes with leading zeros up to the digit count they are given.
 */
#include "charging/access_codes/code_text.h"

#include <QRandomGenerator>
#include <cmath>

namespace access_code {

RandomDraw systemRandom() {
  return [] { return QRandomGenerator::global()->generateDouble(); };
}

TypedCode check(const QString& typed) {
  const QString code = typed.trimmed();
  if (code.isEmpty()) return TypedCode::Empty;
  // The size test applies after trimming, so surrounding blanks do not count toward the 12
  // characters.
  if (code.contains(u'\'') || code.size() > kLength) return TypedCode::Invalid;
  return TypedCode::Ok;
}

QString padded(const QString& typed) { return typed.trimmed().rightJustified(kLength, u'0'); }

QString shown(const QString& code, bool hide) { return hide ? QString(code.size(), u'*') : code; }

QString generate(int digits, const RandomDraw& random) {
  if (digits < 1 || digits > kLength) digits = kLength;
  const double largest = std::pow(10.0, digits) - 1;  // "999…9"
  double r = random();
  // A draw outside [0, 1) is replaced by 0, giving all zeros.
  if (r < 0 || r >= 1) r = 0;
  // Written with the format of `digits` zeros: the value rounded to a whole number.
  const auto value = qint64(std::floor(largest * r + 0.5));
  return QString::number(value).rightJustified(digits, u'0');
}

QString twelveDigits(qint64 number) { return QString::number(number).rightJustified(kLength, u'0'); }

}  // namespace access_code
