#pragma once

#include <QString>

#include "store/config/regional.h"

// How report figures are shown.
namespace report_format {

enum class Unit { Count, Money, Time };

QString count(double n, const RegionalFormat& regional);   // "###,###,##0"
QString money(double v, const RegionalFormat& regional);   // "###,##0.00"
QString duration(qint64 seconds);                          // "hh:mm:ss", hours past 24 kept
QString value(double v, Unit unit, const RegionalFormat& regional);
// The share of `total` as "##0.00%"; "0.00%" when the total is zero.
QString share(double part, double total, const RegionalFormat& regional);
QString position(int n);  // "1º"

}  // namespace report_format
