#include "station_link/tariff_session_pricing.h"

#include "charging/pricing/price_walk.h"

namespace {
int secondOfDay(const QDateTime& now) { return now.time().msecsSinceStartOfDay() / 1000; }
}  // namespace

std::optional<double> TariffSessionPricing::firstStepPrice(const QString& service, const QString& customer,
                                                           const QDateTime& now) const {
  const pricing::DaySource days = pricing::daysFrom(folder_(), service, now.date());
  const double price = pricing::currentBlockPrice(days(0), secondOfDay(now), discount_(customer));
  if (price < 0) return std::nullopt;
  return price;
}

std::optional<qint64> TariffSessionPricing::secondsFor(double credit, const QString& service,
                                                      const QString& customer, const QDateTime& now) const {
  const pricing::DaySource days = pricing::daysFrom(folder_(), service, now.date());
  const pricing::Walk walk = pricing::timeFor(days, secondOfDay(now), credit, discount_(customer));
  if (!walk.covered) return std::nullopt;
  return walk.seconds;
}
