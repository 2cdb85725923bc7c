#pragma once

#include <QString>
#include <QVariant>
#include <array>

// Use or revenue spread over the days of the week and four periods of the day: 00:00-05:59,
// 06:00-11:59, 12:00-17:59 and 18:00-23:59. A session belongs to the period it starts in,
// whether it ends inside it or later; a session that crosses midnight (starts later than it
// ends) belongs to the last period of its start date's weekday. Rows whose date, times or value
// cannot be read are left out entirely.
class WeeklyAnalysis {
 public:
  static constexpr int kPeriods = 4;

  // `dateKey` is DateKey's yyyymmdd (NULL for no date); times "hh:mm:ss" or "hh:mm".
  void addSession(const QVariant& dateKey, const QString& start, const QString& end, const QVariant& value);
  // A sale at a time of day.
  void addSale(const QVariant& dateKey, const QString& time, const QVariant& value);

  // Weekday 1 = Sunday … 7 = Saturday; period 0-3.
  double value(int weekDay, int period) const { return cells_[weekDay - 1][period]; }
  double total() const;
  qint64 rowsCounted() const { return rows_; }

  // The period a session falls in; -1 when a time cannot be read.
  static int periodOf(const QString& start, const QString& end);

 private:
  void add(const QVariant& dateKey, int period, const QVariant& value);

  std::array<std::array<double, kPeriods>, 7> cells_{};
  qint64 rows_ = 0;
};
