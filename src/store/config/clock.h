#pragma once

#include <QDateTime>
#include <QElapsedTimer>

// The one source of time: the date and time of day, and monotonic ticks for time limits.
// Tests hand in a clock they move by hand.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual QDateTime now() const = 0;
  virtual qint64 monotonicMs() const = 0;

  QDate today() const { return now().date(); }
  QTime timeOfDay() const { return now().time(); }
};

class SystemClock final : public Clock {
 public:
  SystemClock() { started_.start(); }
  QDateTime now() const override { return QDateTime::currentDateTime(); }
  qint64 monotonicMs() const override { return started_.elapsed(); }

 private:
  QElapsedTimer started_;
};
