/*
 * Replaces Qt's event dispatcher with one epoll instance and an eventfd for wake-ups. Socket
 * notifiers are kept per descriptor in watched_, where told holds the event mask last given to
 * epoll. Registering and unregistering only mark the descriptor in changed_, and tellSystem sends
 * the differences to epoll before each wait. Timers live in a plain vector with monotonic due
 * times, and the nearest one sets the wait. Each processEvents pass sends posted events, syncs
 * epoll, waits, drains the wake-up, then activates sockets and due timers.
 */
#include "station_link/event_loop/epoll_dispatcher.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTimerEvent>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <ctime>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace {

constexpr int kEventsPerWait = 256;
constexpr qint64 kNsPerMs = 1000000;

quint32 wanted(QSocketNotifier* read, QSocketNotifier* write, QSocketNotifier* exception) {
  // A mask of 0 means no notifier is left on the descriptor.
  return (read ? EPOLLIN : 0u) | (write ? EPOLLOUT : 0u) | (exception ? EPOLLPRI : 0u);
}

}  // namespace

EpollEventDispatcher::EpollEventDispatcher(QObject* parent) : QAbstractEventDispatcher(parent) {
  epoll_ = epoll_create1(EPOLL_CLOEXEC);
  wakeFd_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (epoll_ < 0 || wakeFd_ < 0) qFatal("epoll or eventfd unavailable: %s", strerror(errno));
  epoll_event e{};
  e.events = EPOLLIN;
  e.data.fd = wakeFd_;
  // The eventfd is watched level-triggered, so it stays readable until its counter is read.
  epoll_ctl(epoll_, EPOLL_CTL_ADD, wakeFd_, &e);
}

EpollEventDispatcher::~EpollEventDispatcher() {
  ::close(wakeFd_);
  ::close(epoll_);
}

qint64 EpollEventDispatcher::nowNs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  // 1000 * kNsPerMs is 1e9, so 2 s and 5 ns give 2000000005.
  return qint64(t.tv_sec) * 1000 * kNsPerMs + t.tv_nsec;
}

QSocketNotifier*& EpollEventDispatcher::slotOf(Watched& w, const QSocketNotifier* notifier) const {
  // Exception, and any type not listed, use the exception slot.
  switch (notifier->type()) {
    case QSocketNotifier::Read: return w.read;
    case QSocketNotifier::Write: return w.write;
    case QSocketNotifier::Exception: break;
  }
  return w.exception;
}

void EpollEventDispatcher::registerSocketNotifier(QSocketNotifier* notifier) {
  const int fd = int(notifier->socket());
  Watched& w = watched_[fd];
  QSocketNotifier*& slot = slotOf(w, notifier);
  // told being non-zero means epoll currently knows this descriptor.
  if (slot && slot != notifier && w.told) {
    // Another notifier still held the number: its socket was closed without a word, and the
    // system forgot it then. The new socket is added afresh.
    epoll_ctl(epoll_, EPOLL_CTL_DEL, fd, nullptr);
    w.told = 0;
  }
  slot = notifier;
  // The actual epoll call is deferred to tellSystem at the next pass.
  changed_.insert(fd);
}

void EpollEventDispatcher::unregisterSocketNotifier(QSocketNotifier* notifier) {
  const int fd = int(notifier->socket());
  const auto w = watched_.find(fd);
  if (w == watched_.end()) return;
  QSocketNotifier*& slot = slotOf(*w, notifier);
  if (slot == notifier) slot = nullptr;
  // While other notifiers remain, only the mask changes, and that change is also deferred.
  if (wanted(w->read, w->write, w->exception)) {
    changed_.insert(fd);
    return;
  }
  // The last notifier of a descriptor goes just before the descriptor is closed, and its number
  // may come back within this same pass for a new socket: the system forgets it now, so that the
  // new socket is added afresh, never taken for the old one still watched.
  if (w->told) epoll_ctl(epoll_, EPOLL_CTL_DEL, fd, nullptr);
  watched_.erase(w);
  changed_.remove(fd);
}

void EpollEventDispatcher::tellSystem() {
  for (const int fd : std::as_const(changed_)) {
    const auto w = watched_.find(fd);
    if (w == watched_.end()) continue;
    const quint32 events = wanted(w->read, w->write, w->exception);
    // An unchanged mask costs no system call. A told of 0 means the descriptor is added; otherwise
    // it is modified.
    if (events == w->told) continue;
    epoll_event e{};
    e.events = events;
    e.data.fd = fd;
    if (epoll_ctl(epoll_, w->told ? EPOLL_CTL_MOD : EPOLL_CTL_ADD, fd, &e) != 0)
      qWarning("epoll cannot watch descriptor %d: %s", fd, strerror(errno));
    w->told = events;
  }
  changed_.clear();
}

int EpollEventDispatcher::waitMs(bool mayWait) const {
  // -1 makes epoll_wait block until an event when there are no timers.
  if (!mayWait) return 0;
  qint64 nearest = -1;
  for (const Timer& t : timers_)
    if (nearest < 0 || t.dueNs < nearest) nearest = t.dueNs;
  if (nearest < 0) return -1;
  const qint64 left = nearest - nowNs();
  // Rounding up keeps the wake-up from coming early: 1.2 ms left waits 2 ms, and the result is
  // capped at INT_MAX.
  return left <= 0 ? 0 : int(std::min<qint64>((left + kNsPerMs - 1) / kNsPerMs, INT_MAX));
}

bool EpollEventDispatcher::processEvents(QEventLoop::ProcessEventsFlags flags) {
  // An interrupt() arriving while posted events are being sent ends this pass before any wait.
  interrupted_.store(false);
  Q_EMIT awake();
  QCoreApplication::sendPostedEvents();
  if (interrupted_.load()) return false;
  tellSystem();
  const bool mayWait = flags.testFlag(QEventLoop::WaitForMoreEvents);
  if (mayWait) Q_EMIT aboutToBlock();
  epoll_event events[kEventsPerWait];
  int n = epoll_wait(epoll_, events, kEventsPerWait, waitMs(mayWait));
  if (n < 0) n = 0;  // EINTR: a signal came; the next pass looks again
  int delivered = 0;
  // The wake-up first: whatever was posted meanwhile is sent at the next pass.
  for (int i = 0; i < n; ++i)
    if (events[i].data.fd == wakeFd_) {
      // The flag is cleared so the next wakeUp writes again. Reading the eventfd resets its
      // counter, so it stops being reported.
      wakePending_.store(false);
      eventfd_t ignored;
      eventfd_read(wakeFd_, &ignored);
    }
  if (!flags.testFlag(QEventLoop::ExcludeSocketNotifiers))
    for (int i = 0; i < n; ++i)
      if (events[i].data.fd != wakeFd_) delivered += activateSockets(events[i].data.fd, events[i].events);
  // Due timers are checked after every wait, whatever ended it, unless X11ExcludeTimers is set.
  if (!flags.testFlag(QEventLoop::X11ExcludeTimers)) delivered += activateTimers();
  return delivered > 0;
}

int EpollEventDispatcher::activateSockets(int fd, quint32 events) {
  // Each notifier is looked up again before it is activated: the one before may have closed
  // or replaced the socket.
  const bool failed = events & (EPOLLERR | EPOLLHUP);
  int delivered = 0;
  auto activate = [&](QSocketNotifier* Watched::*which, bool ready) {
    const auto w = watched_.constFind(fd);
    if (!ready || w == watched_.constEnd() || !(w.value().*which)) return false;
    QEvent event(QEvent::SockAct);
    QCoreApplication::sendEvent(w.value().*which, &event);
    ++delivered;
    return true;
  };
  const bool read = activate(&Watched::read, (events & EPOLLIN) || failed);
  const bool write = activate(&Watched::write, (events & EPOLLOUT) || (failed && !read));
  activate(&Watched::exception, (events & EPOLLPRI) || (failed && !read && !write));
  return delivered;
}

int EpollEventDispatcher::activateTimers() {
  const qint64 now = nowNs();
  std::vector<int> due;
  for (const Timer& t : timers_)
    if (t.dueNs <= now) due.push_back(t.id);
  int delivered = 0;
  for (const int id : due) {
    // A handler may have stopped or restarted any timer, this one included.
    const auto t = std::find_if(timers_.begin(), timers_.end(), [id](const Timer& x) { return x.id == id; });
    // A timer restarted by an earlier handler now has a later due time and is skipped.
    if (t == timers_.end() || t->dueNs > now) continue;
    const qint64 interval = t->intervalMs * kNsPerMs;
    t->dueNs += interval;
    // With a 100 ms interval due at 0 and now at 250, the due time becomes 100, still past, so it
    // becomes 350 and no burst follows. A zero interval fires on every pass.
    if (t->dueNs <= now) t->dueNs = now + interval;  // behind: the next one a whole interval on
    QObject* object = t->object;
    QTimerEvent event(id);
    QCoreApplication::sendEvent(object, &event);
    ++delivered;
  }
  return delivered;
}

void EpollEventDispatcher::registerTimer(int timerId, qint64 interval, Qt::TimerType timerType, QObject* object) {
  // A negative interval is treated as 0, so the timer is due at once.
  timers_.push_back({timerId, std::max<qint64>(interval, 0), timerType, object, nowNs() + std::max<qint64>(interval, 0) * kNsPerMs});
}

bool EpollEventDispatcher::unregisterTimer(int timerId) {
  const auto t = std::find_if(timers_.begin(), timers_.end(), [timerId](const Timer& x) { return x.id == timerId; });
  if (t == timers_.end()) return false;
  timers_.erase(t);
  return true;
}

bool EpollEventDispatcher::unregisterTimers(QObject* object) {
  const auto from = std::remove_if(timers_.begin(), timers_.end(), [object](const Timer& x) { return x.object == object; });
  const bool any = from != timers_.end();
  timers_.erase(from, timers_.end());
  return any;
}

QList<QAbstractEventDispatcher::TimerInfo> EpollEventDispatcher::registeredTimers(QObject* object) const {
  QList<TimerInfo> list;
  for (const Timer& t : timers_)
    if (t.object == object) list.append(TimerInfo(t.id, int(t.intervalMs), t.type));
  return list;
}

int EpollEventDispatcher::remainingTime(int timerId) {
  for (const Timer& t : timers_)
    if (t.id == timerId) return int(std::max<qint64>(0, (t.dueNs - nowNs()) / kNsPerMs));
  return -1;
}

void EpollEventDispatcher::wakeUp() {
  // Only the first wakeUp since the last drain writes to the eventfd; later ones cost nothing.
  if (!wakePending_.exchange(true)) eventfd_write(wakeFd_, 1);
}

void EpollEventDispatcher::interrupt() {
  interrupted_.store(true);
  wakeUp();
}
