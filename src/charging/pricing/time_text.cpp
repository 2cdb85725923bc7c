/*
 * Converts between the program's colon-separated time texts and counts of seconds. seconds()
 * parses "h:mm:ss" or "hh:mm", while of() and longForm() write seconds back as text. The part
 * helpers cut fields out of a time text, and dayBeforeMonth reads the field order of a date
 * pattern. No function keeps state.
 */
#include "charging/pricing/time_text.h"

#include <QStringList>
#include <cmath>

namespace time_text {

double seconds(const QString& text) {
  const QStringList parts = text.trimmed().split(u':');
  // Two parts are read as hours and minutes and three as hours, minutes and seconds, so "1:30"
  // gives 5400, while "5" or "1:2:3:4" give 0.
  if (parts.size() < 2 || parts.size() > 3) return 0;
  double total = 0;
  for (qsizetype i = 0; i < parts.size(); ++i) {
    bool ok = false;
    const double v = parts[i].trimmed().toDouble(&ok);
    if (!ok) return 0;  // not a time at all
    // Each part is weighted by its position: "1:02:03" gives 3600 + 120 + 3 = 3723.
    total += v * (i == 0 ? 3600 : i == 1 ? 60 : 1);
  }
  return total;
}

QString hoursPart(const QString& text) {
  const qsizetype colon = text.indexOf(u':');
  return colon < 0 ? text : text.left(colon);
}

// The fixed offsets hold only for two-digit hours; with three hour digits the cut lands one
// character early.
QString minutesPart(const QString& text) { return text.mid(3, 2); }

QString secondsPart(const QString& text) { return text.mid(6, 2); }

QString of(double value) {
  // Rounding comes before the split: 3599.5 rounds to 3600, which is written "01:00:00".
  const qint64 total = value > 0 ? qint64(std::llround(value)) : 0;
  return QStringLiteral("%1:%2:%3")
      .arg(total / 3600, 2, 10, QLatin1Char('0'))
      .arg((total / 60) % 60, 2, 10, QLatin1Char('0'))
      .arg(total % 60, 2, 10, QLatin1Char('0'));
}

QString longForm(qint64 value, const LongFormWords& w) {
  value = std::max<qint64>(0, value);
  QStringList parts;
  auto add = [&parts](qint64 n, const QString& one, const QString& many) {
    if (n > 0) parts << QStringLiteral("%1 %2").arg(n).arg(n == 1 ? one : many);
  };
  add(value / 3600, w.hour, w.hours);
  add((value / 60) % 60, w.minute, w.minutes);
  add(value % 60, w.second, w.seconds);
  // A zero or negative count has no non-zero part, so it falls back to the plural word.
  if (parts.isEmpty()) return QStringLiteral("0 ") + w.seconds;
  if (parts.size() == 1) return parts.front();
  const QString last = parts.takeLast();
  // 3661 gives three parts; the first two are joined by the separator and the last is added after
  // lastSeparator: "1 hour, 1 minute and 1 second".
  return parts.join(w.separator) + w.lastSeparator + last;
}

bool dayBeforeMonth(const QString& datePattern) {
  const QString p = datePattern.toUpper();
  const qsizetype d = p.indexOf(u'D');
  const qsizetype m = p.indexOf(u'M');
  // Only the first D and the first M are compared, without regard to case. "MM/dd/yyyy" gives d=3
  // and m=0, so the result is false. A pattern with a D and no M gives true.
  return d >= 0 && (m < 0 || d < m);
}

}  // namespace time_text
