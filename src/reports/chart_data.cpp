/*
 * Gathers the figures the history charts draw. Each builder first calls date_key_indexes::ensure
 * for the period's date order, binds the period's values and adds the period's condition on its
 * date column; only rows with Codigo above 0 count. figures runs the one builder for the chart's
 * Kind and leaves the other fields empty.
 */
#include "reports/chart_data.h"

#include <QDate>

#include "reports/date_key_indexes.h"
#include "store/database/database.h"
#include "store/database/jet_dates.h"

namespace chart_data {
namespace {

std::optional<int> hourOf(const QString& time) {
  const auto seconds = jet::durationSeconds(time);
  // A time that does not read, or reaches 24 hours, has no hour; e.g. 13:45:00, 49500 seconds,
  // lands in hour 13.
  if (!seconds || *seconds >= 24 * 3600) return std::nullopt;
  return *seconds / 3600;
}

}  // namespace

std::vector<std::pair<QString, double>> sessionsPerTerminal(Database& db, const PeriodFilter& period) {
  date_key_indexes::ensure(db, period.dayFirst);
  Params params;
  period.bind(params);
  std::vector<std::pair<QString, double>> out;
  // Ties in session count are ordered by terminal name, so the order is stable.
  for (const Row& r : db.query(QStringLiteral("SELECT Origem, Count(*) AS n FROM Log WHERE Codigo > 0%1"
                                              " AND Origem IS NOT NULL GROUP BY Origem ORDER BY n DESC, Origem")
                                   .arg(period.sql(QStringLiteral("data"))),
                               params))
    out.emplace_back(r.at(0).toString(), r.at(1).toDouble());
  return out;
}

WeekHours byWeekdayAndHour(Database& db, const PeriodFilter& period, bool revenue) {
  date_key_indexes::ensure(db, period.dayFirst);
  Params params;
  period.bind(params);
  WeekHours cells{};
  // The integer arg fills %1 with the date-order flag, then the string args fill %2 with the
  // period condition and %3 with the revenue filter.
  db.forEach(QStringLiteral("SELECT DateKey(data, %1), hora_i, Cdbl(valor_total) FROM Log WHERE Codigo > 0%2%3")
                 .arg(period.dayFirst ? 1 : 0)
                 .arg(period.sql(QStringLiteral("data")),
                      revenue ? QStringLiteral(" AND tipo_codigo = 'I'") : QString()),
             params, [&](const Row& r) {
               const auto hour = hourOf(r.at(1).toString());
               // Rows without a date key or a usable start hour are skipped, and in revenue mode
               // so are rows without a value.
               if (r.at(0).isNull() || !hour || (revenue && r.at(2).isNull())) return;
               const int key = r.at(0).toInt();
               // DateKey gives yyyymmdd as one integer: key / 10000 is the year, key / 100 % 100
               // the month, key % 100 the day.
               const QDate day(key / 10000, key / 100 % 100, key % 100);
               if (!day.isValid()) return;
               // The row is jet::weekDay(day) - 1; counts add 1 per session, revenue adds the
               // session's value.
               cells[jet::weekDay(day) - 1][*hour] += revenue ? r.at(2).toDouble() : 1;
             });
  return cells;
}

std::vector<double> revenuePerDay(Database& db, int year, int month, bool dayFirst) {
  const QDate first(year, month, 1);
  PeriodFilter period;
  period.dayFirst = dayFirst;
  // The period spans keys day 1 to the month's last day, e.g. for a 30-day month M of year Y,
  // Y*10000+M*100+1 to Y*10000+M*100+30.
  period.days = std::make_pair(year * 10000 + month * 100 + 1, year * 10000 + month * 100 + first.daysInMonth());
  date_key_indexes::ensure(db, dayFirst);
  std::vector<double> days(std::size_t(first.daysInMonth()), 0.0);
  struct Source {
    const char* table;
    const char* date;
    const char* value;
    const char* condition;
  };
  const Source sources[] = {{"Log", "data", "valor_total", " AND tipo_codigo = 'I'"},
                            {"Venda_Produtos", "Data_Pag", "Valor_Total", ""},
                            {"Venda_Codigos", "Data", "Valor", ""}};
  for (const Source& s : sources) {
    // Each query binds its own copy of the period's values.
    Params params;
    period.bind(params);
    const QString date = QString::fromLatin1(s.date);
    for (const Row& r : db.query(QStringLiteral("SELECT DateKey(%1, %2) AS k, Sum(Cdbl(%3)) FROM %4 WHERE Codigo > 0%5%6"
                                                " GROUP BY k")
                                     .arg(date)
                                     .arg(dayFirst ? 1 : 0)
                                     .arg(QString::fromLatin1(s.value), QString::fromLatin1(s.table), period.sql(date),
                                          QString::fromLatin1(s.condition)),
                                 params))
      days[std::size_t(r.at(0).toInt() % 100 - 1)] += r.at(1).toDouble();
  }
  return days;
}

Figures figures(Database& db, Kind kind, const PeriodFilter& period, std::pair<int, int> month) {
  Figures f;
  switch (kind) {
    case Kind::SessionsPerTerminal: f.terminals = sessionsPerTerminal(db, period); break;
    case Kind::SessionsByWeekdayHour:
    // Both weekday-hour kinds share one query; the kind alone chooses counts or revenue.
    case Kind::RevenueByWeekdayHour: f.weekHours = byWeekdayAndHour(db, period, kind == Kind::RevenueByWeekdayHour); break;
    case Kind::RevenuePerDay: f.days = revenuePerDay(db, month.first, month.second, period.dayFirst); break;
  }
  return f;
}

}  // namespace chart_data
