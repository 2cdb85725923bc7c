#pragma once

#include <QHash>
#include <QString>
#include <functional>

class Clock;

// The customers' discounts (group + mileage tier) for a question asked every tick (the forecast
// of tab_terminando), so the database is not asked for them anew each time. A discount is read
// again once it is half a minute to a minute old, and put() stores one just read (a release
// reads it afresh): a change of group, of a group's discount, of the mileage tiers or of the time
// a customer accumulated shows in the forecast within a minute. The age depends on the name, so
// that the discounts read in one tick are not all read again in one later tick.
class DiscountCache {
 public:
  static constexpr qint64 kMaxAgeMs = 60 * 1000;

  DiscountCache(std::function<double(const QString& name)> read, const Clock& clock)
      : read_(std::move(read)), clock_(clock) {}

  double of(const QString& name);
  void put(const QString& name, double discount);

 private:
  static qint64 maxAgeMs(const QString& name);
  struct Known {
    double discount;
    qint64 readMs;
  };
  std::function<double(const QString&)> read_;
  const Clock& clock_;
  QHash<QString, Known> known_;
};
