#pragma once

#include <QDate>
#include <QString>
#include <QTime>
#include <optional>

#include "store/config/regional.h"

// The text forms the cash tables store: dates in the configured day/month order, times
// "hh:mm:ss" (movements "hh:mm"), and the regional conventions read from config.ini.
namespace stored {

QString date(const QDate& d, const RegionalFormat& regional);
// A stored or typed date ("14/03/2026"); empty for "-", "" or anything that is not a date.
std::optional<QDate> parseDate(const QString& text, const RegionalFormat& regional);
QString time(const QTime& t);                 // "hh:mm:ss"
std::optional<QTime> parseTime(const QString& text);  // "hh:mm:ss" or "hh:mm"

// [Digitos] Decimal, [Digitos] Agrupamento and [FormatoData] Completo of config.ini, with the
// built-in conventions for what is unset.
RegionalFormat regionalFromConfig(const QString& configIni);

}  // namespace stored
