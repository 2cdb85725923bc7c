#pragma once

#include <QObject>
#include <array>
#include <optional>
#include <vector>

#include "web/shop_readings.h"

class Server;

// The shop's readings taken from the running server core. It keeps the few figures the core
// only announces (the waiting count, the sessions started) by listening to its signals, and the
// register's takings until something they are summed from may have changed.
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

  // What the takings kept were read after: the current register, the server connection's row
  // writes to each table they are read from, and the commits of every other connection.
  struct RegisterStamp {
    qint64 current = 0;
    std::array<quint64, 4> writes{};
    qint64 othersCommits = 0;
    bool operator==(const RegisterStamp&) const = default;
  };
  RegisterStamp registerStamp() const;
  mutable std::optional<std::pair<RegisterStamp, Register>> register_;
};
