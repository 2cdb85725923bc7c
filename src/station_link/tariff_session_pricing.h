#pragma once

#include <functional>

#include "charging/discounts/discount_cache.h"
#include "charging/pricing/price_walk.h"
#include "charging/tariffs/tariff_folder.h"
#include "sessions/session_pricing.h"

class Clock;

// The sessions' prices from the shop's tariff files: the minimum credit of a pre-paid release is
// the price of the block that starts now, and the forecast is the time the credit buys from now,
// both with the customer's discount (group and mileage). A release reads the files and the
// discount afresh; the forecast, asked for every row of tab_terminando every tick, reads them
// through caches (docs/pricing.md, "Caches of the forecast").
class TariffSessionPricing final : public SessionPricing {
 public:
  struct Sources {
    std::function<TariffFolder()> folder;  // the files under the names in use
    // The days of a walk from the kept tariff sets (Server::tariffDays).
    std::function<pricing::DaySource(const QString& service, const QDate& start)> keptDays;
    std::function<double(const QString&)> discount;  // read from the database
  };
  TariffSessionPricing(Sources sources, const Clock& clock)
      : sources_(std::move(sources)), discounts_(sources_.discount, clock) {}

  std::optional<double> firstStepPrice(const QString& service, const QString& customer,
                                       const QDateTime& now) const override;
  std::optional<qint64> secondsFor(double credit, const QString& service, const QString& customer,
                                   const QDateTime& now) const override;

 private:
  Sources sources_;
  mutable DiscountCache discounts_;
};
