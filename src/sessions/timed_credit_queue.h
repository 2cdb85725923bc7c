#pragma once

#include <QDateTime>
#include <QObject>
#include <QTimer>
#include <deque>
#include <functional>
#include <vector>

#include "store/config/timed_work.h"

class Clock;

// Temp_Terminal: the one-second timer of the timed credit operations (automatic recharges at
// their time of day) and of the daily job at midnight. The timer only notices what is due; each
// due operation then runs in its own turn of the event loop, so a long list never holds station
// replies. A minute the timer could not see (a busy loop, a clock moved forward) still counts:
// an operation runs when its time lies between its scheduling and now. A test moves the clock,
// calls check() and lets the loop run (or calls runReady()).
class TimedCreditQueue final : public QObject, public TimedWork {
  Q_OBJECT

 public:
  static constexpr int kIntervalMs = 1000;

  explicit TimedCreditQueue(const Clock& clock, QObject* parent = nullptr);

  void start();
  void stop();

  void schedule(const QString& owner, const QString& time, std::function<void()> run) override;
  void cancel(const QString& owner) override;
  void daily(std::function<void()> job) override;

  // One second of the timer: due work is handed to the event loop.
  void check();
  // Runs everything handed over so far, now (tests, and the server's stop).
  void runReady();

  int waiting() const { return int(waiting_.size()); }
  int ready() const { return int(ready_.size()); }

 private:
  struct Entry {
    QString owner;
    QTime time;
    QDateTime from;  // the minute of scheduling: the first moment the entry may run
    std::function<void()> run;
  };
  static QDateTime minuteOf(const QDateTime& moment);
  void collectDue();
  void runNext();

  const Clock& clock_;
  QTimer timer_;
  QTimer next_;  // zero interval: one ready operation per turn of the loop
  QDate checkedDate_;
  std::vector<Entry> waiting_;
  std::deque<std::function<void()>> ready_;
  std::vector<std::function<void()>> daily_;
};
