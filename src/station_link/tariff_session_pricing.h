#pragma once

#include <functional>

#include "charging/tariffs/tariff_folder.h"
#include "sessions/session_pricing.h"

// The sessions' prices from the shop's tariff files: the minimum credit of a pre-paid release is
// the price of the block that starts now, and the forecast is the time the credit buys from now,
// both with the customer's discount (group and mileage). The folder is asked anew each time, so
// an edited tariff or a change of language applies to the next question.
class TariffSessionPricing final : public SessionPricing {
 public:
  TariffSessionPricing(std::function<TariffFolder()> folder, std::function<double(const QString&)> discount)
      : folder_(std::move(folder)), discount_(std::move(discount)) {}

  std::optional<double> firstStepPrice(const QString& service, const QString& customer,
                                       const QDateTime& now) const override;
  std::optional<qint64> secondsFor(double credit, const QString& service, const QString& customer,
                                   const QDateTime& now) const override;

 private:
  std::function<TariffFolder()> folder_;
  std::function<double(const QString&)> discount_;
};
