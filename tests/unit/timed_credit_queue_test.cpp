/*
 * Tests TimedCreditQueue, which holds work keyed by an owner name and a time of day and checks it
 * against a FakeClock. check() only hands due work over, and the work runs on a later pass of the
 * Qt event loop, so events must be processed after each check. An entry runs once. A minute that
 * no check saw still runs at the next check, and the daily job runs before that minute's entries
 * when the date changes.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "sessions/timed_credit_queue.h"
#include "support/fake_clock.h"
#include "support/qt_app.h"

namespace {

class TimedCreditQueueTest : public ::testing::Test {
 protected:
  void SetUp() override { ensureApplication(); }
  // The clock shows `when`, the timer fires, the loop runs what was handed over.
  void at(const QDateTime& when) {
    clock.set(when);
    queue.check();
    // The event loop is turned until nothing is ready, capped at 100 passes so a queue that never
    // drains cannot hang the test.
    for (int turn = 0; turn < 100 && queue.ready() > 0; ++turn) QCoreApplication::processEvents();
  }
  QDateTime today(int h, int m, int s = 0) const { return QDateTime(QDate(2026, 3, 14), QTime(h, m, s)); }
  std::function<void()> note(const QString& what) {
    return [this, what] { ran << what; };
  }

  FakeClock clock{QDateTime(QDate(2026, 3, 14), QTime(9, 58, 10))};
  TimedCreditQueue queue{clock};
  QStringList ran;
};

TEST_F(TimedCreditQueueTest, AnOperationRunsOnceAtItsMinuteOnTheEventLoop) {
  // Entries under the same key coexist. 25:00 is not a time of day, so waiting() counts three, and
  // the cancel of b below keeps b 10:00 from running.
  queue.schedule("a", "9:59", note("09:59"));
  queue.schedule("a", "10:00", note("10:00"));
  queue.schedule("a", "25:00", note("never"));  // no time of day: not queued
  queue.schedule("b", "10:00", note("b 10:00"));
  EXPECT_EQ(queue.waiting(), 3);
  at(today(9, 58, 59));
  EXPECT_TRUE(ran.isEmpty());
  clock.set(today(9, 59, 0));
  queue.check();
  EXPECT_TRUE(ran.isEmpty()) << "the check only hands the work over";
  EXPECT_EQ(queue.ready(), 1);
  QCoreApplication::processEvents();
  EXPECT_EQ(ran, QStringList({"09:59"}));
  at(today(9, 59, 30));
  queue.cancel("b");
  at(today(10, 0, 1));
  at(today(10, 0, 2));
  EXPECT_EQ(ran, QStringList({"09:59", "10:00"}));
  EXPECT_EQ(queue.waiting(), 0);
}

TEST_F(TimedCreditQueueTest, AMinuteTheTimerMissedStillCountsAndAClockSetBackRunsNothing) {
  queue.schedule("a", "10:05", note("10:05"));
  queue.schedule("a", "09:00", note("09:00"));  // already past today: tomorrow
  // At 10:07 the 10:05 entry still runs although no check came at its minute. The 09:00 entry
  // waits for the next day.
  at(today(10, 7));
  EXPECT_EQ(ran, QStringList({"10:05"}));
  queue.schedule("a", "10:06", note("10:06"));
  at(today(10, 6));  // set back over 10:06: the entry was queued after it and waits for tomorrow
  at(today(10, 5, 59));
  EXPECT_EQ(ran, QStringList({"10:05"}));
  at(QDateTime(QDate(2026, 3, 15), QTime(9, 0)));
  EXPECT_EQ(ran, QStringList({"10:05", "09:00"}));
  at(QDateTime(QDate(2026, 3, 15), QTime(10, 6)));
  EXPECT_EQ(ran, QStringList({"10:05", "09:00", "10:06"}));
}

TEST_F(TimedCreditQueueTest, TheDailyJobRunsWhenTheDateTurnsBeforeThatMinutesWork) {
  queue.daily([this] {
    ran << "daily";
    queue.schedule("rules", "00:00", note("midnight rule"));
  });
  // This entry was queued on the previous day for midnight. The daily job runs first, so the
  // midnight rule it schedules still fires in the same check, after the older entry.
  queue.schedule("a", "00:00", note("queued yesterday"));
  at(today(23, 59, 59));
  EXPECT_TRUE(ran.isEmpty());
  at(QDateTime(QDate(2026, 3, 15), QTime(0, 0, 0)));
  EXPECT_EQ(ran, QStringList({"daily", "queued yesterday", "midnight rule"}));
  // Later checks on the same date do not repeat the daily job.
  at(QDateTime(QDate(2026, 3, 15), QTime(0, 0, 1)));
  at(QDateTime(QDate(2026, 3, 15), QTime(12, 0)));
  EXPECT_EQ(ran.count("daily"), 1);
  // A server that slept through midnight runs the daily job once when it wakes.
  at(QDateTime(QDate(2026, 3, 17), QTime(8, 0)));
  EXPECT_EQ(ran.count("daily"), 2);
}

}  // namespace
