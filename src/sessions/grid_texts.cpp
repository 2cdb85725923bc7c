#include "sessions/grid_texts.h"

#include <QStringList>
#include <cmath>

namespace grid_text {

QString money(const QString& value, const RegionalFormat& regional) {
  const QString t = value.trimmed();
  if (t.isEmpty() || t == QStringLiteral("-")) return value;
  QString plain = t;
  plain.remove(regional.grouping);
  plain.replace(regional.decimal, u'.');
  bool ok = false;
  double v = plain.toDouble(&ok);
  if (!ok) return value;
  v = QString::number(v, 'g', 15).toDouble();
  const double cents = std::round(std::fabs(v) * 100.0);  // std::round: half away from zero
  const qint64 whole = qint64(cents) / 100;
  const int fraction = int(qint64(cents) % 100);
  QString digits = QString::number(whole);
  for (qsizetype i = digits.size() - 3; i > 0; i -= 3) digits.insert(i, regional.grouping);
  const bool negative = v < 0 && cents > 0;
  return (negative ? QStringLiteral("-") : QString()) + digits + regional.decimal +
         QStringLiteral("%1").arg(fraction, 2, 10, QLatin1Char('0'));
}

QString firstName(const QString& name) {
  const QString t = name.trimmed();
  const qsizetype space = t.indexOf(u' ');
  return space < 0 ? t : t.left(space);
}

QString hoursMinutes(const QString& duration) {
  const QStringList parts = duration.split(u':');
  if (parts.size() != 3) return duration;
  return parts[0] + u':' + parts[1];
}

QString program(const QString& title) {
  return title.size() >= 50 ? title.left(45) + QStringLiteral("(...)") : title;
}

}  // namespace grid_text
