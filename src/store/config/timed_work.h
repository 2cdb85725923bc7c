#pragma once

#include <QString>
#include <functional>

// Work that waits for a time of day: the one-second terminal timer (Temp_Terminal) runs it.
// Whoever fills the queue knows only this; the sessions own the timer.
class TimedWork {
 public:
  virtual ~TimedWork() = default;
  // `run` runs once, when the clock next shows `time` ("hh:mm"), the minute of scheduling
  // included. Operations of one `owner` are withdrawn together with cancel().
  virtual void schedule(const QString& owner, const QString& time, std::function<void()> run) = 0;
  virtual void cancel(const QString& owner) = 0;
  // `job` runs every day when the date turns ("00:00"), before that minute's operations.
  virtual void daily(std::function<void()> job) = 0;
};
