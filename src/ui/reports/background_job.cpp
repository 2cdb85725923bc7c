/*
 * Runs `work` on a new QThread while a 100 ms timer on the owner's thread passes the shared
 * percent to `progress`. When the thread ends, the timer and the thread are scheduled for
 * deletion, the handle is marked not running, `progress` gets the final percent, and then
 * `finished` runs. The returned Handle is shared by the worker, the timer callback and the caller.
 */
#include "ui/reports/background_job.h"

#include <QThread>
#include <QTimer>

namespace background_job {

std::shared_ptr<Handle> start(QObject* owner, std::function<void(std::atomic<int>& percent)> work,
                              std::function<void(int percent)> progress, std::function<void()> finished) {
  auto handle = std::make_shared<Handle>();
  QThread* thread = QThread::create([handle, work = std::move(work)] { work(handle->percent); });
  auto* poll = new QTimer(owner);
  poll->setInterval(100);
  // The owner is the context of both connections, so `progress` and `finished` run on the owner's
  // thread.
  QObject::connect(poll, &QTimer::timeout, owner, [handle, progress] {
    if (progress) progress(handle->percent);
  });
  QObject::connect(thread, &QThread::finished, owner, [handle, thread, poll, progress, finished] {
    poll->deleteLater();
    thread->deleteLater();
    handle->running = false;
    // A last report ensures `progress` sees the final value even if the worker ended between two
    // polls.
    if (progress) progress(handle->percent);
    if (finished) finished();
  });
  poll->start();
  thread->start();
  return handle;
}

}  // namespace background_job
