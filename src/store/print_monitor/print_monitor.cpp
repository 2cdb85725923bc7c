#include "store/print_monitor/print_monitor.h"

#include <QElapsedTimer>
#include <QThread>

#include "store/config/settings.h"
#include "store/database/database.h"

PrintMonitor::PrintMonitor(PrintJobContext context, const Settings& settings, QString server, QObject* parent)
    : QObject(parent), context_(context), settings_(settings), server_(std::move(server)) {
  timer_.setObjectName(QStringLiteral("temp_monitor_impre_Timer"));
  connect(&timer_, &QTimer::timeout, this, &PrintMonitor::scan);
}

PrintMonitor::~PrintMonitor() {
  // The scheduler's calls time out after a few seconds: the worker ends before the monitor goes.
  if (worker_) worker_->wait();
}

void PrintMonitor::start(int intervalMs) { timer_.start(intervalMs); }

bool PrintMonitor::scan() {
  if (worker_ || !settings_.printMonitorOn()) return false;
  const QString server = server_;
  worker_ = QThread::create([this, server] { found_ = spooler::scan(server); });
  connect(worker_, &QThread::finished, this, &PrintMonitor::apply);
  worker_->start();
  return true;
}

void PrintMonitor::apply() {
  QElapsedTimer blocked;
  blocked.start();
  worker_->deleteLater();
  worker_ = nullptr;
  const std::vector<SpoolerJob> jobs = std::move(found_);
  found_.clear();
  std::vector<print_jobs::RecordedJob> recorded;
  try {
    recorded = print_jobs::Registrar_Trabalhos(context_, jobs);
  } catch (const DatabaseError&) {
    // The database could not be read at all: the jobs are recorded at a later scan.
  }
  const qint64 ms = blocked.elapsed();
  for (const print_jobs::RecordedJob& r : recorded) Q_EMIT jobRecorded(r);
  Q_EMIT scanFinished(int(jobs.size()), ms);
}
