#pragma once

#include <QObject>
#include <QTimer>
#include <vector>

#include "store/print_monitor/print_jobs.h"

class QThread;
class Settings;

// The scan of the print queues (temp_monitor_impre_Timer): on each tick, unless
// [Monitor Impressao] Desativar is "1" or a scan is still running, the scheduler is asked on a
// worker thread and its answer is recorded on the event loop, so that a slow or absent
// scheduler never holds the windows. Jobs stay in their queues: the monitor only reads them.
class PrintMonitor : public QObject {
  Q_OBJECT

 public:
  static constexpr int kScanIntervalMs = 3000;

  // `server` is the scheduler's "host:port" ("" for the system's default one).
  PrintMonitor(PrintJobContext context, const Settings& settings, QString server, QObject* parent = nullptr);
  ~PrintMonitor() override;

  void start(int intervalMs);
  // One scan now (what a tick does); false when skipped.
  bool scan();
  bool scanning() const { return worker_ != nullptr; }

 Q_SIGNALS:
  // A job was recorded and charged: the notice window shows it.
  void jobRecorded(const print_jobs::RecordedJob& job);
  // A scan's answer was recorded; `blockedMs` is the time it took on the event loop.
  void scanFinished(int jobsSeen, qint64 blockedMs);

 private:
  void apply();

  PrintJobContext context_;
  const Settings& settings_;
  QString server_;
  QTimer timer_;
  QThread* worker_ = nullptr;
  std::vector<SpoolerJob> found_;  // written by the worker, read on the loop once it finished
};
