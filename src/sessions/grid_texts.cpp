#include "sessions/grid_texts.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace grid_text {

namespace {

// The whole cents of a text with at most two decimals and thirteen whole digits (every amount
// the program and the stations write), read exactly; nothing for any other text. Reading them
// as a number would give the same cents: such a value is never half a cent away from them.
std::optional<qint64> exactCents(QStringView t, const RegionalFormat& regional) {
  qsizetype i = 0;
  const bool negative = !t.isEmpty() && t[0] == u'-';
  if (negative) ++i;
  qint64 cents = 0;
  int wholeDigits = 0;
  int decimals = -1;  // -1: no decimal separator yet
  for (; i < t.size(); ++i) {
    const QChar c = t[i];
    if (c >= u'0' && c <= u'9') {
      if (decimals >= 0 ? ++decimals > 2 : ++wholeDigits > 13) return std::nullopt;
      cents = cents * 10 + (c.unicode() - u'0');
    } else if (c == regional.decimal && decimals < 0) {
      decimals = 0;
    } else if (!(c == regional.grouping && decimals < 0 && wholeDigits > 0)) {
      return std::nullopt;
    }
  }
  if (decimals == 0 || wholeDigits + std::max(decimals, 0) == 0) return std::nullopt;
  for (int d = std::max(decimals, 0); d < 2; ++d) cents *= 10;
  return negative ? -cents : cents;
}

// The value to 15 significant digits, in cents half away from zero.
std::optional<qint64> roundedCents(const QString& t, const RegionalFormat& regional) {
  if (const std::optional<qint64> exact = exactCents(t, regional)) return exact;
  QString plain = t;
  plain.remove(regional.grouping);
  plain.replace(regional.decimal, u'.');
  bool ok = false;
  double v = plain.toDouble(&ok);
  if (!ok) return std::nullopt;
  v = QString::number(v, 'g', 15).toDouble();
  const qint64 cents = qint64(std::round(std::fabs(v) * 100.0));  // std::round: half away from zero
  return v < 0 ? -cents : cents;
}

}  // namespace

QString money(const QString& value, const RegionalFormat& regional) {
  const QString t = value.trimmed();
  if (t.isEmpty() || t == QStringLiteral("-")) return value;
  const std::optional<qint64> cents = roundedCents(t, regional);
  if (!cents) return value;
  const qint64 magnitude = *cents < 0 ? -*cents : *cents;
  QString digits = QString::number(magnitude / 100);
  for (qsizetype i = digits.size() - 3; i > 0; i -= 3) digits.insert(i, regional.grouping);
  const int fraction = int(magnitude % 100);
  QString text;
  text.reserve(digits.size() + 4);
  if (*cents < 0) text += u'-';
  text += digits;
  text += regional.decimal;
  text += QChar(u'0' + fraction / 10);
  text += QChar(u'0' + fraction % 10);
  return text;
}

QString firstName(const QString& name) {
  const QString t = name.trimmed();
  const qsizetype space = t.indexOf(u' ');
  return space < 0 ? t : t.left(space);
}

QString hoursMinutes(const QString& duration) {
  // Exactly three parts: up to the second colon.
  const qsizetype first = duration.indexOf(u':');
  const qsizetype second = first < 0 ? -1 : duration.indexOf(u':', first + 1);
  if (second < 0 || duration.indexOf(u':', second + 1) >= 0) return duration;
  return duration.left(second);
}

QString program(const QString& title) {
  return title.size() >= 50 ? title.left(45) + QStringLiteral("(...)") : title;
}

}  // namespace grid_text
