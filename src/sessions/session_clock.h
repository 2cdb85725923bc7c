#pragma once

#include <QObject>
#include <QSet>
#include <QTimer>
#include <functional>
#include <vector>

#include "sessions/terminal_table.h"
#include "sessions/terminating_model.h"

class Clock;
class Database;
class SessionControl;
class SessionEnds;
class SessionLink;
class SessionPricing;

// The session clock temp_conexao. The stations count time and money and the link keeps the grid
// in step with their reports; each tick then does what needs the whole room: the waiting count,
// the sessions about to end, duplicate sessions, the counters, the credit snapshots and every
// 900 ticks the freeing of codes left in use. A test calls tick() directly.
class SessionClock : public QObject {
  Q_OBJECT

 public:
  static constexpr int kDefaultIntervalMs = 2000;
  static constexpr int kHousekeepingTicks = 900;
  // Each running code's credit reaches the database every this many ticks (30 s at the default
  // interval), a fifteenth of the room on each tick.
  static constexpr int kSnapshotTicks = 15;

  SessionClock(Database& db, SessionLink& link, SessionControl& control, SessionEnds& ends, const SessionPricing& pricing,
               const Clock& clock, QObject* parent = nullptr);

  void setInterval(int ms) { timer_.setInterval(ms > 0 ? ms : kDefaultIntervalMs); }
  void start() { timer_.start(); }
  void stop() { timer_.stop(); }
  // Whether a transfer moves a session now (duplicates are then left alone).
  void setTransferRunning(std::function<bool()> running) { transferRunning_ = std::move(running); }
  // The number of rows of tab_terminando (txtmicros).
  void setTerminatingRows(int rows) { terminatingRows_ = std::max(0, rows); }
  int terminatingRows() const { return terminatingRows_; }
  // Whether the customer's group discount is 100 % (Cliente_Especial).
  void setSpecialCustomer(std::function<bool(const QString& name)> special) { special_ = std::move(special); }
  // Played when a station shows its first special screen (String52): Beep.wav.
  void setSpecialScreenSound(std::function<void()> play) { specialScreenSound_ = std::move(play); }
  // The text shown when the price walk gives no time (String5).
  void setNoForecastText(const QString& text) { noForecast_ = text; }

  TerminatingModel& terminating() { return terminating_; }
  int housekeepingCount() const { return housekeeping_; }

  void tick();
  // What the last ticks cost (the latest 10000), for the server's own report.
  struct TickCost {
    qint64 wallUs;  // how long the event loop waited for the tick
    qint64 cpuUs;   // the processor time it used
  };
  const std::vector<TickCost>& tickCosts() const { return costs_; }

 Q_SIGNALS:
  void countersChanged(int running, int idle, int down);
  void waitingCountChanged(int count);
  void releasedCustomersChanged();  // an entry of Lista_Autorizados left the list

 private:
  void Atualizar_Tabela_Terminando();
  void Desconectar_Codigos_Duplos();
  void noticeSpecialScreens();

  Database& db_;
  SessionLink& link_;
  SessionControl& control_;
  SessionEnds& ends_;
  const SessionPricing& pricing_;
  const Clock& clock_;
  QTimer timer_;
  TerminatingModel terminating_;
  std::function<bool()> transferRunning_;
  std::function<bool(const QString&)> special_;
  std::function<void()> specialScreenSound_;
  QSet<int> onSpecialScreen_;
  QString noForecast_;
  int terminatingRows_ = 5;
  std::vector<TickCost> costs_;
  size_t nextCost_ = 0;
  int housekeeping_ = 0;
  int snapshotShare_ = 0;  // the terminals whose index modulo kSnapshotTicks it is write now
  int waiting_ = -1;
  TerminalCounts counts_{-1, -1, -1};
  std::vector<std::pair<QString, bool>> roomWithoutDuplicates_;  // each terminal's code, and whether it runs
};
