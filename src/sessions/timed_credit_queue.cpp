/*
 * A one-second timer compares the clock with the waiting entries, each holding an owner, a time of
 * day, its scheduling minute and the work to run. collectDue moves due work into ready_, and a
 * zero-interval single-shot timer runs one ready item per turn of the event loop. When the date
 * changes, the daily jobs are queued ahead of a collection step. cancel drops an owner's waiting
 * entries, and runReady drains ready_ at once.
 */
#include "sessions/timed_credit_queue.h"

#include "store/config/clock.h"

TimedCreditQueue::TimedCreditQueue(const Clock& clock, QObject* parent) : QObject(parent), clock_(clock) {
  timer_.setObjectName(QStringLiteral("Temp_Terminal"));
  timer_.setInterval(kIntervalMs);
  connect(&timer_, &QTimer::timeout, this, &TimedCreditQueue::check);
  next_.setSingleShot(true);
  next_.setInterval(0);
  connect(&next_, &QTimer::timeout, this, &TimedCreditQueue::runNext);
}

QDateTime TimedCreditQueue::minuteOf(const QDateTime& moment) {
  const QTime t = moment.time();
  // Seconds and milliseconds are dropped so that every comparison works on whole minutes.
  return QDateTime(moment.date(), QTime(t.hour(), t.minute()));
}

void TimedCreditQueue::start() {
  // The start date is recorded at the first start, so that the first check on that day does not
  // count as a new day.
  if (!checkedDate_.isValid()) checkedDate_ = clock_.today();
  timer_.start();
}

void TimedCreditQueue::stop() {
  timer_.stop();
  next_.stop();
}

void TimedCreditQueue::schedule(const QString& owner, const QString& time, std::function<void()> run) {
  // "8:05" and "08:05" alike; a time that is no time of day never comes.
  const QTime at = QTime::fromString(time.trimmed().left(5), QStringLiteral("H:mm"));
  if (!at.isValid() || !run) return;
  // from is the minute of scheduling. An entry scheduled at 08:05 for 08:05 is due in that same
  // minute, because collectDue accepts at >= from.
  waiting_.push_back({owner, at, minuteOf(clock_.now()), std::move(run)});
}

void TimedCreditQueue::cancel(const QString& owner) {
  // Every waiting entry of the owner goes; work already moved to ready_ still runs.
  std::erase_if(waiting_, [&owner](const Entry& e) { return e.owner == owner; });
}

void TimedCreditQueue::daily(std::function<void()> job) {
  if (job) daily_.push_back(std::move(job));
}

void TimedCreditQueue::check() {
  const QDate today = clock_.today();
  if (!checkedDate_.isValid()) checkedDate_ = today;
  if (today > checkedDate_) {
    // The daily jobs first: they may queue work for this very minute, which the collection
    // after them then finds.
    checkedDate_ = today;
    for (const auto& job : daily_) ready_.push_back(job);
    // The collection is queued as work rather than called here, so it runs after the daily jobs
    // and finds what they scheduled.
    ready_.push_back([this] { collectDue(); });
  } else {
    // When the clock goes back, the recorded date follows it, so stepping forward again counts as
    // a new day.
    if (today < checkedDate_) checkedDate_ = today;  // the clock was set back
    collectDue();
  }
  // A timer that is already pending is not restarted; runNext keeps the chain going itself.
  if (!ready_.empty() && !next_.isActive()) next_.start();
}

void TimedCreditQueue::collectDue() {
  const QDateTime now = minuteOf(clock_.now());
  for (auto it = waiting_.begin(); it != waiting_.end();) {
    // The latest moment up to now at which the clock showed the entry's time.
    QDateTime at(now.date(), it->time);
    // For example, at 00:10 an entry for 23:50 gets yesterday 23:50. It is due if it was scheduled
    // at or before that minute; one scheduled at 23:55 yesterday waits for tonight.
    if (at > now) at = at.addDays(-1);
    if (at >= it->from) {
      // The work is moved out before the entry is erased, so it runs only once.
      ready_.push_back(std::move(it->run));
      it = waiting_.erase(it);
    } else {
      ++it;
    }
  }
}

void TimedCreditQueue::runNext() {
  if (ready_.empty()) return;
  // The item is taken off the queue before it runs, so work it queues lands behind the rest, and
  // runNext restarts the timer if anything remains.
  const std::function<void()> run = std::move(ready_.front());
  ready_.pop_front();
  run();
  if (!ready_.empty()) next_.start();
}

void TimedCreditQueue::runReady() {
  // The timer is stopped because this loop empties the queue itself, including any work that the
  // items queue as they run.
  next_.stop();
  while (!ready_.empty()) {
    const std::function<void()> run = std::move(ready_.front());
    ready_.pop_front();
    run();
  }
}
