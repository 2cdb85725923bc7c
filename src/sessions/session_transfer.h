#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>

#include "store/prompt/operator_prompt.h"

class Clock;
class SessionControl;
class SessionLink;

// A session moved from one terminal to another, as asynchronous steps that never hold the
// window: the source is asked for its session time (3 s at most), disconnected with <DTrans>
// 1, and once its row is free (15 s at most) the same code is released on the target with the
// source's start, duration, credit and amount. The session's Log row stays open throughout; a
// transfer that cannot finish tells the operator and leaves the session to be reconnected. The
// release's checks and questions come first, before the source lets its session go; the release
// on the timer replays those answers and asks nothing.
class SessionTransfer : public QObject {
  Q_OBJECT

 public:
  static constexpr int kDurationLimitMs = 3000;
  static constexpr int kReleaseLimitMs = 15000;
  static constexpr int kPollMs = 50;

  SessionTransfer(SessionLink& link, SessionControl& control, const Clock& clock, OperatorPrompt& prompt,
                  QObject* parent = nullptr);

  // Where the outcome of the later steps is told (they run on timers: the window shows it
  // without blocking); by default the operator prompt.
  void setNotice(std::function<void(const PromptMessage&)> notice) { notice_ = std::move(notice); }

  // Starts moving the session of `source` to `target`; false when refused at once. The
  // operator at the counter is asked the release's questions; a transfer a station asked for
  // (atCounter false) asks nobody: its questions take their unattended answer, refusals are
  // told without blocking.
  bool start(int source, int target, bool atCounter = true);
  bool running() const { return step_ != Step::Idle; }
  // The terminal whose session is being handed over; -1 when none.
  int source() const { return running() ? source_ : -1; }

 Q_SIGNALS:
  void finished(bool moved);

 private:
  enum class Step { Idle, WaitingDuration, WaitingRelease };
  void poll();
  void disconnectSource();
  void releaseOnTarget();
  void fail(const QString& key);
  void tell(PromptMessage message);
  void done(bool moved);
  QString sourceFile() const;

  SessionLink& link_;
  SessionControl& control_;
  const Clock& clock_;
  OperatorPrompt& prompt_;
  std::function<void(const PromptMessage&)> notice_;
  QTimer poll_;
  Step step_ = Step::Idle;
  int source_ = -1, target_ = -1;
  qint64 deadline_ = 0;
  QString fallbackDuration_;  // the duration the source last reported, in seconds
  QString duration_;          // the duration the release carries, in seconds
  QHash<QString, bool> answers_;  // the operator's answers to the release's questions
};
