#pragma once

#include <QAbstractEventDispatcher>
#include <QHash>
#include <QSet>
#include <atomic>
#include <vector>

class QSocketNotifier;

// The headless server's event dispatcher, over Linux's epoll. Qt's own dispatchers (GLib's main
// loop and the UNIX one) hand the system every watched socket again at every pass of the loop:
// with a room of 255 stations that is poll() over 258 descriptors, and a walk over all of them
// after it, at every one of the hundreds of wake-ups a second. epoll is told of a socket once and
// answers with the ready ones only, so a wake-up costs the same for 3 stations or 255.
//
// It delivers exactly what Qt's dispatchers deliver: posted events at the start of each pass,
// socket activations (QEvent::SockAct) and timer events (QTimerEvent) through the application's
// notify(). Changes of what a socket is watched for are handed to the system once, just before the
// loop waits, so a write notification switched on and off again within one pass (a reply written
// at once) costs no system call. Timers fire at their due time; none is coalesced.
class EpollEventDispatcher final : public QAbstractEventDispatcher {
  Q_OBJECT

 public:
  explicit EpollEventDispatcher(QObject* parent = nullptr);
  ~EpollEventDispatcher() override;

  bool processEvents(QEventLoop::ProcessEventsFlags flags) override;
  void registerSocketNotifier(QSocketNotifier* notifier) override;
  void unregisterSocketNotifier(QSocketNotifier* notifier) override;
  void registerTimer(int timerId, qint64 interval, Qt::TimerType timerType, QObject* object) override;
  bool unregisterTimer(int timerId) override;
  bool unregisterTimers(QObject* object) override;
  QList<TimerInfo> registeredTimers(QObject* object) const override;
  int remainingTime(int timerId) override;
  void wakeUp() override;
  void interrupt() override;

 private:
  // The notifiers of one descriptor and what the system was last told to watch it for.
  struct Watched {
    QSocketNotifier* read = nullptr;
    QSocketNotifier* write = nullptr;
    QSocketNotifier* exception = nullptr;
    quint32 told = 0;  // the epoll events registered; 0: not in the epoll set
  };
  struct Timer {
    int id;
    qint64 intervalMs;
    Qt::TimerType type;
    QObject* object;
    qint64 dueNs;
  };

  static qint64 nowNs();
  QSocketNotifier*& slotOf(Watched& w, const QSocketNotifier* notifier) const;
  void tellSystem();
  int waitMs(bool mayWait) const;
  int activateSockets(int fd, quint32 events);
  int activateTimers();

  int epoll_ = -1;
  int wakeFd_ = -1;  // an eventfd: wakeUp() from any thread
  std::atomic<bool> wakePending_{false};
  std::atomic<bool> interrupted_{false};
  QHash<int, Watched> watched_;
  QSet<int> changed_;  // descriptors whose notifiers changed since the system was last told
  std::vector<Timer> timers_;
};
