#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// A real CUPS scheduler for one test: its own configuration, spool and logs in a temporary
// folder, listening on a free loopback port, with queues whose device is a file. Stopped with
// the object.
class CupsScheduler {
 public:
  CupsScheduler();
  ~CupsScheduler();

  bool running() const { return ready_; }
  QString server() const { return QStringLiteral("127.0.0.1:%1").arg(port_); }
  QString log() const;

  // A queue printing into a file of the folder; `held` keeps its jobs in the queue (the queue
  // accepts jobs but does not print them), as a busy printer does.
  bool addQueue(const QString& name, bool held = true);

  // Submits a PDF of `pages` pages as the given user and document name, from `host` (the
  // computer the job came from, as a print server forwarding the job reports it), declaring its
  // pages as a client does. The job's number, or 0.
  int submit(const QString& queue, const QString& document, const QString& user, const QString& host, int pages);

 private:
  bool run(const QString& name, const QStringList& args);

  QTemporaryDir dir_;
  QProcess cupsd_;
  int port_ = 0;
  bool ready_ = false;
  int submitted_ = 0;
};
