/*
 * Converts dates, times, years and months between QDate or QTime and the texts stored in the cash
 * tables or typed by the operator. It also escapes text for a LIKE prefix match. Date order
 * follows RegionalFormat::dayFirst in both directions, so `parseDate` reads back what `date`
 * writes.
 */
#include "store/cash/stored_text.h"

#include <QStringList>


namespace stored {

QString date(const QDate& d, const RegionalFormat& regional) {
  return d.toString(regional.dayFirst ? QStringLiteral("dd/MM/yyyy") : QStringLiteral("MM/dd/yyyy"));
}

std::optional<QDate> parseDate(const QString& text, const RegionalFormat& regional) {
  const QStringList parts = text.trimmed().split(u'/');
  // Only three parts pass, so "-", "" and "14-03-2026" are refused here.
  if (parts.size() != 3) return std::nullopt;
  bool okA = false, okB = false, okY = false;
  const int a = parts[0].trimmed().toInt(&okA);
  const int b = parts[1].trimmed().toInt(&okB);
  const int y = parts[2].trimmed().toInt(&okY);
  // The year needs four digits, so "14/03/26" is refused.
  if (!okA || !okB || !okY || parts[2].trimmed().size() != 4) return std::nullopt;
  // With dayFirst, "14/03/2026" is 14 March. Otherwise the first part is the month, and QDate
  // rejects month 14.
  const QDate d = regional.dayFirst ? QDate(y, b, a) : QDate(y, a, b);
  if (!d.isValid()) return std::nullopt;
  return d;
}

QString time(const QTime& t) { return t.toString(QStringLiteral("HH:mm:ss")); }

std::optional<QTime> parseTime(const QString& text) {
  const QString t = text.trimmed();
  QTime parsed = QTime::fromString(t, QStringLiteral("HH:mm:ss"));
  // Falls back to hours and minutes, the form that movements store.
  if (!parsed.isValid()) parsed = QTime::fromString(t, QStringLiteral("HH:mm"));
  if (!parsed.isValid()) return std::nullopt;
  return parsed;
}

std::optional<int> parseYear(const QString& text) {
  const QString t = text.trimmed();
  bool ok = false;
  const int year = t.toInt(&ok);
  // A year needs exactly four digits and must be 1900 or later, so "1899" and "26" are refused.
  if (!ok || t.size() != 4 || year < 1900) return std::nullopt;
  return year;
}

std::optional<std::pair<int, int>> parseMonth(const QString& text) {
  const QStringList parts = text.trimmed().split(u'/');
  if (parts.size() != 2) return std::nullopt;
  bool ok = false;
  const int month = parts[0].trimmed().toInt(&ok);
  const auto year = parseYear(parts[1]);
  // "3/2026" is accepted because only the year's length is checked. "13/2026" is refused.
  if (!ok || month < 1 || month > 12 || !year) return std::nullopt;
  return std::make_pair(month, *year);
}

QString likePrefix(const QString& text) {
  QString escaped = text;
  // The backslash is escaped first, so the backslashes added for % and _ are not doubled again.
  // "50%_a" becomes "50\%\_a%".
  escaped.replace(u'\\', QStringLiteral("\\\\")).replace(u'%', QStringLiteral("\\%")).replace(u'_', QStringLiteral("\\_"));
  return escaped + u'%';
}

}  // namespace stored
