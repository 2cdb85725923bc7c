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

// A customer's use at the station: the code typed (login) or released by the operator is
// validated by the server, the use starts with its Log row (InserirLog), is reported every
// second, charged at a flat rate per hour, and its row is completed (Atualizar) when it ends —
// by logout, by the operator's disconnect or when a pre-paid credit runs out. The operator may
// pause it, ask for its duration, and move it here from another terminal (the row, start,
// duration and credit continue). docs/protocol.md, "Session rows" and "Sessions", gives every
// message.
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
  // What a release with <Transf> carries from the source terminal.
  struct Carried {
    qint64 rowKey = -1;
    qint64 seconds = 0;
    double credit = 0;
    QString start;  // hh:mm:ss
  };
  void onChunk(const QByteArray& chunk);
  void onOperatorMessage(const QByteArray& chunk);
  void setPaused(bool paused);
  void onValidation(const QByteArray& result);
  void start();
  void report();
  void end(const QString& reason, bool completeRow = true);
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
  QString startText_;       // the start the station reports (<hini>)
  QDateTime runningSince_;  // when the clock last started counting
  qint64 countedSeconds_ = 0;  // counted before runningSince_
  bool paused_ = false;
  std::optional<Carried> carried_;
  qint64 rowKey_ = -1;
};
