#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

#include "store/config/regional.h"

// Dates and times as the stored texts hold them, read and written the way the query functions
// Cdate, IsDate, Format, WeekDay and DateDiff do. A time without a date lies on 30/12/1899, the
// engine's day zero; a date without a time at midnight.
// The values carry no time zone (Qt::UTC): converting them never consults the zone database.
namespace jet {

// Reads "dd/mm/yyyy" (or "mm/dd/yyyy", after the regional order; "/", "-" or "." between the
// parts; a two-digit year 00-29 is 20xx, 30-99 19xx), the sortable form "yyyy-mm-dd", either
// followed by a time, or a time "hh:mm[:ss]" alone. Empty when the text is no valid date.
std::optional<QDateTime> parseDate(const QString& text, const RegionalFormat& regional);

// The day of a stored date as the number yyyymmdd, read as parseDate reads it (a time alone lies
// on day zero, 18991230); empty when the text is no valid date. It needs no time zone, so it is
// cheap enough for every row of a report and deterministic for an index.
std::optional<int> dateKey(const QString& text, bool dayFirst);

// Seconds of a duration "hh:mm:ss" (hours 0-99, minutes and seconds below 60); empty otherwise.
std::optional<int> durationSeconds(const QString& text);

// A day count as the engine keeps dates (days since 30/12/1899, the fraction the time of day).
QDateTime fromSerial(double serial);

// The sortable text Cdate returns: "yyyy-mm-dd", or "yyyy-mm-dd hh:mm:ss" when the time of day
// is not midnight.
QString sortableText(const QDateTime& when);

// Formats with a date pattern: "yyyy", "yy", "mm" (minutes right after an hour), "m", "dd", "d",
// "hh", "h", "nn", "n", "ss", "s"; other characters are copied. The named patterns
// "Short Date", "Long Time", "Short Time" and "General Date" are understood too.
QString formatDate(const QDateTime& when, const QString& pattern, const RegionalFormat& regional);

// 1 = Sunday … 7 = Saturday when `firstDay` is 1 (Sunday), shifted for another first day.
int weekDay(const QDate& date, int firstDay = 1);

// Boundaries of `interval` ("yyyy", "q", "m", "y", "d", "w", "ww", "h", "n", "s") crossed going
// from `from` to `to`; empty for an unknown interval.
std::optional<qint64> dateDiff(const QString& interval, const QDateTime& from, const QDateTime& to, int firstDay = 1);

}  // namespace jet
