#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <vector>

// What the print scheduler (CUPS) tells of a job waiting or printing in one of its queues.
struct SpoolerJob {
  int id = 0;              // job-id
  QString printer;         // the queue's name
  QString host;            // job-originating-host-name: the computer the job came from
  QString user;            // job-originating-user-name
  QString document;        // job-name
  int pages = 0;           // job-impressions as the client declared it, or as printed so far; 0 unknown
  qint64 bytes = 0;        // job-k-octets x 1024
  QDateTime submitted;     // time-at-creation (UTC)
};

namespace spooler {

// At most this many jobs are read from one queue in one scan.
inline constexpr int kJobsPerQueue = 100;

// The queues of the scheduler at `server` ("host:port"; "" is the system's default scheduler).
// Blocking: call it off the interface thread. Empty when the scheduler cannot be reached.
QStringList Listar_Impressoras(const QString& server);

// Listar_Trabalhos: the jobs not yet completed of one queue, at most kJobsPerQueue. A queue that
// cannot be asked yields no jobs. Blocking.
std::vector<SpoolerJob> Listar_Trabalhos(const QString& server, const QString& printer);

// Every queue's jobs. Blocking.
std::vector<SpoolerJob> scan(const QString& server);

}  // namespace spooler
