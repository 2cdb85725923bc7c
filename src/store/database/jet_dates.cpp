/*
 * Date and time helpers built around day zero, 1899-12-30, which is the base of serial numbers and
 * the day a bare time falls on. parseDay and parseTime read texts alone or joined by one space
 * into UTC values. dateKey turns a text into a yyyymmdd integer, formatDate renders letter-run
 * patterns, and dateDiff counts interval boundaries crossed between two moments.
 */
#include "store/database/jet_dates.h"

#include <cmath>

namespace jet {
namespace {

const QDate kDayZero(1899, 12, 30);

// Reads a run of 1..maxDigits digits at `pos`; -1 when there is none.
int digitsAt(const QString& text, int& pos, int maxDigits, int* count = nullptr) {
  // Stops after maxDigits even when more digits follow, leaving pos on them, so callers must check
  // what comes next. "123" with a maximum of 2 reads 12 and leaves pos at 2.
  int value = 0, n = 0;
  while (pos < text.size() && n < maxDigits && text.at(pos).isDigit()) {
    value = value * 10 + text.at(pos).digitValue();
    ++pos;
    ++n;
  }
  if (count) *count = n;
  return n == 0 ? -1 : value;
}

std::optional<QTime> parseTime(const QString& text) {
  int pos = 0;
  const int h = digitsAt(text, pos, 2);
  // Hour and minute are required and seconds are optional. "9:05" reads 09:05:00, while "9:05:"
  // and "9:05:1x" fail, and QTime rejects hour 24.
  if (h < 0 || pos >= text.size() || text.at(pos) != u':') return std::nullopt;
  ++pos;
  const int m = digitsAt(text, pos, 2);
  if (m < 0) return std::nullopt;
  int s = 0;
  if (pos < text.size()) {
    if (text.at(pos) != u':') return std::nullopt;
    ++pos;
    s = digitsAt(text, pos, 2);
    if (s < 0 || pos != text.size()) return std::nullopt;
  }
  const QTime t(h, m, s);
  if (!t.isValid()) return std::nullopt;
  return t;
}

std::optional<QDate> parseDay(const QString& text, const RegionalFormat& regional) {
  int pos = 0, n = 0;
  const int first = digitsAt(text, pos, 4, &n);
  if (first < 0 || pos >= text.size()) return std::nullopt;
  QDate d;
  // A four-digit first run means year-month-day. Otherwise one or two digits begin a day and month
  // pair.
  if (n == 4) {  // yyyy-mm-dd
    if (text.at(pos++) != u'-') return std::nullopt;
    const int month = digitsAt(text, pos, 2);
    if (month < 0 || pos >= text.size() || text.at(pos++) != u'-') return std::nullopt;
    const int day = digitsAt(text, pos, 2);
    if (day < 0 || pos != text.size()) return std::nullopt;
    d = QDate(first, month, day);
  } else {
    // Three digits fit neither form.
    if (n > 2) return std::nullopt;
    // The second separator must repeat the first, so "25/12-2025" fails.
    const QChar separator = text.at(pos++);
    if (separator != u'/' && separator != u'-' && separator != u'.') return std::nullopt;
    const int second = digitsAt(text, pos, 2);
    if (second < 0 || pos >= text.size() || text.at(pos++) != separator) return std::nullopt;
    int yearDigits = 0;
    int year = digitsAt(text, pos, 4, &yearDigits);
    if (year < 0 || pos != text.size() || (yearDigits != 2 && yearDigits != 4)) return std::nullopt;
    // Two-digit years pivot at 30: "29" gives 2029 and "30" gives 1930. Three-digit years are
    // rejected.
    if (yearDigits == 2) year = year < 30 ? 2000 + year : 1900 + year;
    // The order decides ambiguous texts: "03/04/2025" is 3 April day first and 4 March otherwise.
    d = regional.dayFirst ? QDate(year, second, first) : QDate(year, first, second);
  }
  // Impossible dates such as 31/02 fail, and so do years below 100, such as "0050-01-01".
  if (!d.isValid() || d.year() < 100) return std::nullopt;
  return d;
}

QString twoDigits(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

// Seconds since day zero, for the hour, minute and second intervals.
qint64 secondsOf(const QDateTime& when) {
  // The date counts whole days and the time is truncated to whole seconds.
  return qint64(kDayZero.daysTo(when.date())) * 86400 + when.time().msecsSinceStartOfDay() / 1000;
}

// Rounds toward minus infinity: floorDiv(-1, 3600) is -1, not 0, so hour boundaries before day
// zero still count.
qint64 floorDiv(qint64 a, qint64 b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

}  // namespace

std::optional<QDateTime> parseDate(const QString& text, const RegionalFormat& regional) {
  // simplified() trims the text and collapses inner whitespace to single spaces, so exactly one
  // space can split the day from the time.
  const QString t = text.simplified();
  if (t.isEmpty()) return std::nullopt;
  const int space = t.indexOf(u' ');
  if (space < 0) {
    if (const auto day = parseDay(t, regional)) return QDateTime(*day, QTime(0, 0), Qt::UTC);
    if (const auto time = parseTime(t)) return QDateTime(kDayZero, *time, Qt::UTC);
    return std::nullopt;
  }
  // Both parts must parse, so "25/12/2025 abc" fails as a whole.
  const auto day = parseDay(t.left(space), regional);
  const auto time = parseTime(t.mid(space + 1));
  if (!day || !time) return std::nullopt;
  return QDateTime(*day, *time, Qt::UTC);
}

// The time part of a combined text is only checked and then dropped. A bare time yields day zero,
// 18991230.
std::optional<int> dateKey(const QString& text, bool dayFirst) {
  const QString t = text.simplified();
  if (t.isEmpty()) return std::nullopt;
  RegionalFormat order;
  order.dayFirst = dayFirst;
  const int space = t.indexOf(u' ');
  std::optional<QDate> day;
  if (space < 0) {
    day = parseDay(t, order);
    if (!day && parseTime(t)) day = kDayZero;
  } else if (parseTime(t.mid(space + 1))) {
    day = parseDay(t.left(space), order);
  }
  if (!day) return std::nullopt;
  return day->year() * 10000 + day->month() * 100 + day->day();
}

std::optional<int> durationSeconds(const QString& text) {
  // Accepts only the exact hh:mm:ss form. Hours up to 99 are allowed, while minutes and seconds
  // stay at most 59. "25:30:00" gives 91800.
  if (text.size() != 8 || text.at(2) != u':' || text.at(5) != u':') return std::nullopt;
  int parts[3];
  for (int i = 0; i < 3; ++i) {
    const QChar a = text.at(i * 3), b = text.at(i * 3 + 1);
    if (!a.isDigit() || !b.isDigit()) return std::nullopt;
    parts[i] = a.digitValue() * 10 + b.digitValue();
  }
  if (parts[1] > 59 || parts[2] > 59) return std::nullopt;
  return parts[0] * 3600 + parts[1] * 60 + parts[2];
}

QDateTime fromSerial(double serial) {
  // The whole part counts days from day zero and the fraction becomes rounded milliseconds. 1.5
  // gives 1899-12-31 12:00. With floor, -0.25 gives day -1 plus 0.75 of a day, that is 1899-12-29
  // 18:00.
  const double whole = std::floor(serial);
  const qint64 ms = qint64(std::llround((serial - whole) * 86400000.0));
  return QDateTime(kDayZero.addDays(qint64(whole)), QTime(0, 0), Qt::UTC).addMSecs(ms);
}

QString sortableText(const QDateTime& when) {
  const QString day = when.date().toString(QStringLiteral("yyyy-MM-dd"));
  // Midnight prints the day alone, as "yyyy-MM-dd".
  if (when.time() == QTime(0, 0)) return day;
  return day + u' ' + when.time().toString(QStringLiteral("HH:mm:ss"));
}

QString formatDate(const QDateTime& when, const QString& pattern, const RegionalFormat& regional) {
  // The four named formats are matched ignoring case and spaces at the ends. Any other text is
  // read as a letter pattern.
  const QString named = pattern.trimmed().toLower();
  if (named == QStringLiteral("short date")) return formatDate(when, regional.fullDatePattern(), regional);
  if (named == QStringLiteral("long time")) return formatDate(when, QStringLiteral("hh:nn:ss"), regional);
  if (named == QStringLiteral("short time")) return formatDate(when, QStringLiteral("hh:nn"), regional);
  if (named == QStringLiteral("general date")) {
    const QString day = formatDate(when, regional.fullDatePattern(), regional);
    return when.time() == QTime(0, 0) ? day : day + u' ' + formatDate(when, QStringLiteral("hh:nn:ss"), regional);
  }
  const QDate d = when.date();
  const QTime t = when.time();
  QString out;
  bool afterHour = false;
  for (int i = 0; i < pattern.size();) {
    const QChar c = pattern.at(i).toLower();
    int run = 1;
    while (i + run < pattern.size() && pattern.at(i + run).toLower() == c) ++run;
    switch (c.unicode()) {
      case 'y':
        out += run >= 3 ? QString::number(d.year()) : twoDigits(d.year() % 100);
        break;
      // In "dd/mm/yyyy hh:mm" the first mm is the month and the second is minutes. Separators
      // between letters keep afterHour as it was.
      case 'm': {
        // "mm" right after an hour, or right before seconds, is minutes.
        int next = i + run;
        while (next < pattern.size() && !pattern.at(next).isLetter()) ++next;
        const bool minutes = afterHour || (next < pattern.size() && pattern.at(next).toLower() == u's');
        const int n = minutes ? t.minute() : d.month();
        out += run >= 2 ? twoDigits(n) : QString::number(n);
        break;
      }
      case 'd': out += run >= 2 ? twoDigits(d.day()) : QString::number(d.day()); break;
      case 'h': out += run >= 2 ? twoDigits(t.hour()) : QString::number(t.hour()); break;
      case 'n': out += run >= 2 ? twoDigits(t.minute()) : QString::number(t.minute()); break;
      case 's': out += run >= 2 ? twoDigits(t.second()) : QString::number(t.second()); break;
      // Any other character, unknown letters included, passes through unchanged.
      default: out += pattern.mid(i, run); break;
    }
    if (pattern.at(i).isLetter()) afterHour = c == u'h';
    i += run;
  }
  return out;
}

int weekDay(const QDate& date, int firstDay) {
  // Turns Qt's Monday-based number into a Sunday-based one, then shifts it so that firstDay
  // becomes 1. An out-of-range firstDay means Sunday. A Monday with firstDay 2 gives 1.
  const int sundayBased = date.dayOfWeek() % 7 + 1;  // Qt: Monday 1 … Sunday 7
  if (firstDay < 1 || firstDay > 7) firstDay = 1;
  return (sundayBased - firstDay + 7) % 7 + 1;
}

std::optional<qint64> dateDiff(const QString& interval, const QDateTime& from, const QDateTime& to, int firstDay) {
  const QString i = interval.trimmed().toLower();
  const QDate a = from.date(), b = to.date();
  // Calendar intervals count boundaries crossed, not time elapsed: 31 December to 1 January counts
  // one year.
  if (i == QStringLiteral("yyyy")) return b.year() - a.year();
  if (i == QStringLiteral("q")) return (b.year() * 4 + (b.month() - 1) / 3) - (a.year() * 4 + (a.month() - 1) / 3);
  if (i == QStringLiteral("m")) return (b.year() * 12 + b.month()) - (a.year() * 12 + a.month());
  if (i == QStringLiteral("d") || i == QStringLiteral("y")) return a.daysTo(b);
  // "w" counts whole 7-day spans, truncated toward zero. "ww" counts week starts crossed.
  if (i == QStringLiteral("w")) return a.daysTo(b) / 7;
  if (i == QStringLiteral("ww")) {
    const QDate weekA = a.addDays(1 - weekDay(a, firstDay));
    const QDate weekB = b.addDays(1 - weekDay(b, firstDay));
    return weekA.daysTo(weekB) / 7;
  }
  // Hour, minute and second intervals use seconds since day zero floored to the unit, so 10:59 to
  // 11:00 counts one hour.
  const qint64 s1 = secondsOf(from), s2 = secondsOf(to);
  if (i == QStringLiteral("h")) return floorDiv(s2, 3600) - floorDiv(s1, 3600);
  if (i == QStringLiteral("n")) return floorDiv(s2, 60) - floorDiv(s1, 60);
  if (i == QStringLiteral("s")) return s2 - s1;
  // Any other interval name yields nothing.
  return std::nullopt;
}

}  // namespace jet
