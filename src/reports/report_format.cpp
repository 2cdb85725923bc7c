/*
 * Turns report figures into the texts shown in grids and totals. Counts and money go through the
 * shop's regional format, and durations become zero-padded hours, minutes and seconds. value()
 * picks among these by the report's unit.
 */
#include "reports/report_format.h"

#include "store/money.h"

namespace report_format {

QString count(double n, const RegionalFormat& regional) {
  return money::formatPattern(n, QStringLiteral("###,###,##0"), regional);
}

QString money(double v, const RegionalFormat& regional) { return money::formatGrouped(v, regional); }

QString duration(qint64 seconds) {
  // A negative duration shows as 00:00:00.
  if (seconds < 0) seconds = 0;
  // Hours are not wrapped at 24: 90061 seconds gives 25:01:01.
  return QStringLiteral("%1:%2:%3")
      .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
      .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
      .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

QString value(double v, Unit unit, const RegionalFormat& regional) {
  switch (unit) {
    case Unit::Count: return count(v, regional);
    case Unit::Money: return money(v, regional);
    case Unit::Time: return duration(qint64(v));
  }
  return {};
}

QString share(double part, double total, const RegionalFormat& regional) {
  const double percent = total == 0 ? 0 : part * 100.0 / total;
  return money::formatPattern(percent, QStringLiteral("##0.00"), regional) + u'%';
}

QString position(int n) { return QString::number(n) + QStringLiteral("º"); }

}  // namespace report_format
