/*
 * Prices a session's start from freshly read tariff files and discount, and forecasts its duration
 * from the kept tariff days and the cached discount.
 */
#include "station_link/tariff_session_pricing.h"

namespace {
// Whole seconds since midnight with the fraction dropped: 13:30:15.500 gives 48615.
int secondOfDay(const QDateTime& now) { return now.time().msecsSinceStartOfDay() / 1000; }
}  // namespace

std::optional<double> TariffSessionPricing::firstStepPrice(const QString& service, const QString& customer,
                                                           const QDateTime& now) const {
  const pricing::DaySource days = pricing::daysFrom(sources_.folder(), service, now.date());
  const double discount = sources_.discount(customer);
  discounts_.put(customer, discount);  // a session starting refreshes the forecast's copy
  const double price = pricing::currentBlockPrice(days(0), secondOfDay(now), discount);
  // A negative price from currentBlockPrice becomes no price.
  if (price < 0) return std::nullopt;
  return price;
}

std::optional<qint64> TariffSessionPricing::secondsFor(double credit, const QString& service,
                                                      const QString& customer, const QDateTime& now) const {
  const pricing::Walk walk =
      pricing::timeFor(sources_.keptDays(service, now.date()), secondOfDay(now), credit, discounts_.of(customer));
  // A credit the walk does not cover gives no forecast.
  if (!walk.covered) return std::nullopt;
  return walk.seconds;
}
