#pragma once

#include <QString>

// The time texts of the whole program: "hh:mm:ss" for times of day and durations (hours may pass
// 24 in a duration), "hh:mm" for the bounds of a tariff window.
namespace time_text {

// Total seconds of "h:mm:ss" (hours of any width) or "hh:mm"; what is not such a time counts as 0.
double seconds(const QString& text);

// The number before the first ":".
QString hoursPart(const QString& text);
// Characters 4-5 and 7-8 of an "hh:mm:ss" text.
QString minutesPart(const QString& text);
QString secondsPart(const QString& text);

// "HH:MM:SS": hours with at least two digits and no wrap at 24, minutes and seconds with two.
// The seconds are rounded to the nearest whole second first, so a 59.6 is carried on as a
// whole minute rather than written as "60". Negative values are written as zero.
QString of(double seconds);

// The words of the long form, from the language in use.
struct LongFormWords {
  QString hour, hours, minute, minutes, second, seconds;
  QString separator = QStringLiteral(", ");
  QString lastSeparator = QStringLiteral(" and ");
};

// "2 hours, 1 minute and 5 seconds": the parts that are not zero ("0 seconds" for none).
QString longForm(qint64 seconds, const LongFormWords& words);

// True when the date pattern has the day before the month ("dd/mm/yyyy").
bool dayBeforeMonth(const QString& datePattern);

}  // namespace time_text
