#pragma once

#include <QObject>
#include <vector>

#include "web/shop_readings.h"

class Server;

// The shop's readings taken from the running server core. It keeps the few figures the core
// only announces (the waiting count, the sessions started) by listening to its signals.
class ServerReadings final : public QObject, public ShopReadings {
  Q_OBJECT

 public:
  explicit ServerReadings(Server& server, QObject* parent = nullptr);

  std::vector<Terminal> terminals() const override;
  Register cashRegister() const override;
  std::vector<FinishedConnection> finishedConnections() const override;
  int waitingCount() const override { return waiting_; }
  qint64 sessionsStarted() const override { return started_; }
  QString moneyText(double amount) const override;
  RoundTripHistogram dataRequestRoundTrips() const override;
  std::optional<QByteArray> administratorHash(const QString& name) const override;
  QString text(const QString& section, const QString& key) const override;

 private:
  void terminalChanged(int t);

  Server& server_;
  int waiting_ = 0;
  qint64 started_ = 0;
  struct Seen {
    bool running = false;   // a session ran at the terminal's last change
    bool lostLink = false;  // its link dropped while a session ran
  };
  std::vector<Seen> seen_;  // per terminal
};
