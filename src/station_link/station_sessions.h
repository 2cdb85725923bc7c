#pragma once

#include <QObject>
#include <memory>

#include "sessions/session_link.h"

class ActivityLog;
class Clock;
class CreditSnapshotWriter;
class Database;
class FinishedConnections;
class Language;
class LinkSupervision;
class OperatorPrompt;
class Permissions;
class SessionClock;
class SessionControl;
class SessionEnds;
class SessionPricing;
class SessionTransfer;
class ShopFolder;
class StationLink;
class TimedCreditQueue;
struct TimerSettings;

// The sessions of the shop over the station link: the operator's control, the session clock,
// the finished connections, the transfer, the supervision of the links and the timed credit
// operations (Temp_Terminal), wired together.
class StationSessions : public QObject, public SessionLink {
  Q_OBJECT

 public:
  struct Services {
    Database& db;
    const Clock& clock;
    OperatorPrompt& prompt;
    Permissions& permissions;
    ActivityLog& activity;
    const Language& language;
    const ShopFolder& shop;
  };
  StationSessions(StationLink& link, Services services, QObject* parent = nullptr);
  ~StationSessions() override;

  // The tariffs' prices; until they are handed in, NoTariffPricing.
  void setPricing(std::unique_ptr<SessionPricing> pricing);
  // Timer intervals from the settings; the finished list rebuilt; the timers started.
  void start(const TimerSettings& timers);
  void stop();

  SessionControl& control() { return *control_; }
  SessionClock& sessionClock() { return *clock_; }
  FinishedConnections& finished() { return *finished_; }
  SessionTransfer& transfer() { return *transfer_; }
  LinkSupervision& supervision() { return *supervision_; }
  SessionEnds& ends() { return *ends_; }
  CreditSnapshotWriter& snapshotWriter() { return *snapshotWriter_; }
  TimedCreditQueue& timedCredits() { return *timed_; }

  // SessionLink
  TerminalTable& terminals() override;
  TerminalGridModel& grid() override;
  TerminalFiles& terminalFiles() override;
  const RegionalFormat& regional() const override;
  bool canSend(int terminal) const override;
  void send(int terminal, const QString& message) override;
  QString identityHeader() const override;
  QString currency() const override;
  QString datePattern() const override;
  bool sendCompleted(int terminal) const override;

 private:
  StationLink& link_;
  Services services_;
  std::unique_ptr<SessionPricing> pricing_;
  std::unique_ptr<SessionPricing> currentPricing_;  // forwards to pricing_
  std::unique_ptr<FinishedConnections> finished_;
  std::unique_ptr<SessionControl> control_;
  std::unique_ptr<SessionEnds> ends_;
  std::unique_ptr<SessionTransfer> transfer_;
  std::unique_ptr<SessionClock> clock_;
  std::unique_ptr<LinkSupervision> supervision_;
  std::unique_ptr<TimedCreditQueue> timed_;
  std::unique_ptr<CreditSnapshotWriter> snapshotWriter_;
};
