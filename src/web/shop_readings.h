#pragma once

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

#include "station_link/data_requests/round_trip_histogram.h"

// What the owner's web page may know about the shop: plain values copied out of the core. The
// web layer sees the shop only through this interface, which has no operation that changes
// anything, so the page cannot change the shop whatever a request asks.
class ShopReadings {
 public:
  // A terminal's row as the counter's grid shows it. The code is already masked when the shop
  // hides access codes; the texts are the ones stations reported (hostile input: shown as text).
  struct Terminal {
    enum class State { Down, Idle, Busy, CriticalCredit, SpecialScreen };
    QString name, code, firstName, start, duration, credit, amount, program;
    State state = State::Down;
    bool lostLink = false;  // the link dropped while a session ran, and is not back yet
    bool operator==(const Terminal&) const = default;
  };
  struct Register {
    bool open = false;
    qint64 id = 0;
    double connections = 0, products = 0, codes = 0;  // takings so far, by kind
    double total() const { return connections + products + codes; }
    bool operator==(const Register&) const = default;
  };
  struct FinishedConnection {
    QString terminal, identification;
    bool operator==(const FinishedConnection&) const = default;
  };

  virtual ~ShopReadings() = default;
  virtual std::vector<Terminal> terminals() const = 0;
  virtual Register cashRegister() const = 0;
  virtual std::vector<FinishedConnection> finishedConnections() const = 0;
  virtual int waitingCount() const = 0;            // customers on the waiting list
  virtual qint64 sessionsStarted() const = 0;      // since the server started
  // An amount as the counter writes it: the currency symbol and the shop's decimal and grouping
  // characters.
  virtual QString moneyText(double amount) const = 0;
  // A copy of the data requests' round trips so far.
  virtual RoundTripHistogram dataRequestRoundTrips() const = 0;
  // The stored password hash of an administrator; nothing for any other name.
  virtual std::optional<QByteArray> administratorHash(const QString& name) const = 0;
  // A text of the language in use.
  virtual QString text(const QString& section, const QString& key) const = 0;
};
