#pragma once

#include <QString>
#include <array>
#include <utility>
#include <vector>

#include "reports/report_request.h"

class Database;

// The figures the charts draw, over the period of the history window.
namespace chart_data {

// Sessions per terminal, most used first.
std::vector<std::pair<QString, double>> sessionsPerTerminal(Database& db, const PeriodFilter& period);

// Sessions (or their revenue, 'I' sessions) by weekday (0 = Sunday) and hour of the start time.
using WeekHours = std::array<std::array<double, 24>, 7>;
WeekHours byWeekdayAndHour(Database& db, const PeriodFilter& period, bool revenue);

// Revenue of each day of a month (index 0 = day 1): sessions of type 'I' by their date, paid
// product sales by their payment date, code sales by their date.
std::vector<double> revenuePerDay(Database& db, int year, int month, bool dayFirst);

enum class Kind { SessionsPerTerminal, SessionsByWeekdayHour, RevenueByWeekdayHour, RevenuePerDay };

// What one chart draws: the figures of its kind (the others stay empty).
struct Figures {
  std::vector<std::pair<QString, double>> terminals;
  WeekHours weekHours{};
  std::vector<double> days;
};
// `month` (year, month) is the one the revenue per day shows. May run on a worker thread with a
// connection of its own.
Figures figures(Database& db, Kind kind, const PeriodFilter& period, std::pair<int, int> month);

}  // namespace chart_data
