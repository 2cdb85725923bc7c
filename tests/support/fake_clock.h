#pragma once

#include "store/config/clock.h"

// A clock that stands still until the test moves it.
class FakeClock final : public Clock {
 public:
  explicit FakeClock(QDateTime start = QDateTime(QDate(2026, 3, 14), QTime(10, 0, 0))) : now_(start) {}
  QDateTime now() const override { return now_; }
  qint64 monotonicMs() const override { return ticks_; }

  void set(const QDateTime& when) { now_ = when; }
  void advanceMs(qint64 ms) {
    ticks_ += ms;
    now_ = now_.addMSecs(ms);
  }

 private:
  QDateTime now_;
  qint64 ticks_ = 0;
};
