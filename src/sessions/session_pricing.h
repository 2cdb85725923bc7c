#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

// The prices the sessions need from the tariffs: the minimum credit a pre-paid release asks
// for, and the time the remaining credit buys (the forecast of tab_terminando).
class SessionPricing {
 public:
  virtual ~SessionPricing() = default;
  // The price of the first charge step of the band of `service` that holds `now` for this
  // customer; empty when the tariff gives none (no minimum beyond a positive credit).
  virtual std::optional<double> firstStepPrice(const QString& service, const QString& customer,
                                               const QDateTime& now) const = 0;
  // The seconds `credit` buys from `now`; empty when the price walk cannot give a time.
  virtual std::optional<qint64> secondsFor(double credit, const QString& service, const QString& customer,
                                           const QDateTime& now) const = 0;
};

// Used until the tariffs take over (docs/STYLE.md, "Hooks"): no minimum credit beyond a
// positive one, and no forecast (String5 is shown).
class NoTariffPricing final : public SessionPricing {
 public:
  std::optional<double> firstStepPrice(const QString&, const QString&, const QDateTime&) const override { return {}; }
  std::optional<qint64> secondsFor(double, const QString&, const QString&, const QDateTime&) const override { return {}; }
};
