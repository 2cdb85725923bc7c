/*
 * Sums dated sessions and sales into a grid of 7 weekdays by 4 six-hour periods. secondsOfDay()
 * reads times, and periodOf() places a session by its start. add() decodes the yyyymmdd key, drops
 * rows it cannot place and counts the ones it keeps.
 */
#include "reports/weekly_analysis.h"

#include <QDate>

#include "store/cash/stored_text.h"
#include "store/database/jet_dates.h"

namespace {

constexpr int kPeriodSeconds = 6 * 3600;

std::optional<int> secondsOfDay(const QString& text) {
  // A duration of 24 hours or more is no time of day; texts in other forms fall back to the
  // general time parser.
  if (const auto fast = jet::durationSeconds(text)) {  // the usual "hh:mm:ss"
    if (*fast < 24 * 3600) return fast;
    return std::nullopt;
  }
  const auto t = stored::parseTime(text);
  if (!t) return std::nullopt;
  return t->msecsSinceStartOfDay() / 1000;
}

}  // namespace

int WeeklyAnalysis::periodOf(const QString& start, const QString& end) {
  const auto from = secondsOfDay(start);
  const auto to = secondsOfDay(end);
  if (!from || !to) return -1;
  if (*from > *to) return kPeriods - 1;  // crosses midnight
  // A start of 13:30 is 48600 s, and 48600 / 21600 gives period 2.
  return *from / kPeriodSeconds;
}

void WeeklyAnalysis::addSession(const QVariant& dateKey, const QString& start, const QString& end,
                                const QVariant& value) {
  add(dateKey, periodOf(start, end), value);
}

void WeeklyAnalysis::addSale(const QVariant& dateKey, const QString& time, const QVariant& value) {
  const auto at = secondsOfDay(time);
  add(dateKey, at ? *at / kPeriodSeconds : -1, value);
}

void WeeklyAnalysis::add(const QVariant& dateKey, int period, const QVariant& value) {
  if (period < 0 || dateKey.isNull() || value.isNull()) return;
  const int key = dateKey.toInt();
  const QDate day(key / 10000, key / 100 % 100, key % 100);
  if (!day.isValid()) return;
  cells_[jet::weekDay(day) - 1][period] += value.toDouble();
  ++rows_;
}

double WeeklyAnalysis::total() const {
  double sum = 0;
  for (const auto& day : cells_)
    for (double v : day) sum += v;
  return sum;
}
