#pragma once

#include <QDate>
#include <QString>
#include <QTime>
#include <optional>
#include <utility>

#include "store/config/regional.h"

// The text forms the cash tables store: dates in the configured day/month order, times
// "hh:mm:ss" (movements "hh:mm").
namespace stored {

QString date(const QDate& d, const RegionalFormat& regional);
// A stored or typed date ("14/03/2026"); empty for "-", "" or anything that is not a date.
std::optional<QDate> parseDate(const QString& text, const RegionalFormat& regional);
QString time(const QTime& t);                 // "hh:mm:ss"
std::optional<QTime> parseTime(const QString& text);  // "hh:mm:ss" or "hh:mm"

// A year typed as "2026"; a month typed as "03/2026" (month, year).
std::optional<int> parseYear(const QString& text);
std::optional<std::pair<int, int>> parseMonth(const QString& text);

// The bound value of a prefix match "Field LIKE ? ESCAPE '\\'": the operator's text matched
// literally, followed by anything.
QString likePrefix(const QString& text);

}  // namespace stored
