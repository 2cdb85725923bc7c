#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

class QTimer;
class StationClient;
class StationTariffs;

// A customer's use at the station: the code typed (login) is validated by the server, the use
// starts with its Log row (InserirLog), is reported every second, charged at a flat rate per
// hour, and its row is completed (Atualizar) when it ends — by logout or when a pre-paid
// credit runs out. docs/protocol.md, "Session rows", gives every message.
class StationSession : public QObject {
  Q_OBJECT

 public:
  using Print = std::function<void(const QString&)>;
  StationSession(StationClient& client, Print print, QObject* parent = nullptr);
  // The tariff files the use is charged by: checked (and fetched) before each use starts;
  // without a tariff for the service at the start the flat rate applies.
  void setTariffs(StationTariffs* tariffs) { tariffs_ = tariffs; }

  void login(const QString& code, const QString& service);
  void logout();
  // Money per hour of use (default 2.00).
  void setRate(double perHour) { ratePerHour_ = perHour; }
  bool running() const { return state_ == Running; }

 private:
  enum State { Idle, Validating, Running, Ending };
  void onChunk(const QByteArray& chunk);
  void onValidation(const QByteArray& result);
  void start();
  void report();
  void end(const QString& reason);
  qint64 elapsedSeconds() const;
  double amount(qint64 seconds) const;
  // The price walk over the station's tariff files, or nothing when they do not cover the use.
  std::optional<double> tariffAmount(qint64 seconds) const;
  bool creditUsedUp() const;
  QString money(double value) const;

  StationClient& client_;
  Print print_;
  QTimer* timer_;
  State state_ = Idle;
  double ratePerHour_ = 2.0;
  QString code_, service_, name_, nick_, group_, type_, url_;
  double credit_ = 0;  // pre-paid credit when the use started
  double discount_ = 0;  // the customer's discount (<Des>)
  StationTariffs* tariffs_ = nullptr;
  QDateTime started_;
  qint64 rowKey_ = -1;
};
