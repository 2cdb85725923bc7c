/*
 * Asks a CUPS scheduler over IPP for its queues and for the unfinished jobs in each, and turns the
 * answers into SpoolerJob values. scan lists the queues with Listar_Impressoras, then calls
 * Listar_Trabalhos once per queue. Each call opens its own connection through connect, and the
 * Connection closes it when it goes out of scope. Every call blocks on the network, and the
 * connection attempt waits at most kTimeoutMs. A scheduler that cannot be reached, or a request
 * that gets no response, yields an empty list rather than an error.
 */
#include "store/print_monitor/spooler_jobs.h"

#include <cups/cups.h>
#include <memory>

namespace spooler {
namespace {

// Passed to httpConnect2 as the number of milliseconds the connection attempt may wait.
constexpr int kTimeoutMs = 5000;  // a scheduler that stops answering does not hold a scan for long

// Deleter for Connection, so early returns close the link too; unique_ptr never calls it with the
// null pointer that a failed connect returns.
struct HttpClose {
  void operator()(http_t* h) const { httpClose(h); }
};
using Connection = std::unique_ptr<http_t, HttpClose>;

// An empty server falls back to cupsServer(). A colon after the first character splits off the
// port, so "srv:631" gives host "srv" and port 631. A host starting with '/' is a socket path and
// keeps ippPort(). A failed connect gives a null Connection, which the callers treat as "no
// answer".
Connection connect(const QString& server) {
  QString host = server.isEmpty() ? QString::fromUtf8(cupsServer()) : server;
  int port = ippPort();
  const int colon = host.lastIndexOf(u':');
  if (colon > 0 && !host.startsWith(u'/')) {
    port = host.mid(colon + 1).toInt();
    host = host.left(colon);
  }
  return Connection(httpConnect2(host.toUtf8().constData(), port, nullptr, AF_UNSPEC, HTTP_ENCRYPTION_IF_REQUESTED, 1,
                                 kTimeoutMs, nullptr));
}

// Only the attribute's first value is read, as UTF-8.
QString text(ipp_attribute_t* a) { return QString::fromUtf8(ippGetString(a, 0, nullptr)); }

}  // namespace

// Destinations that carry an instance are variants of a queue that is already listed, so they are
// skipped and each queue name appears once. The names are copied into QStrings before
// cupsFreeDests releases the array.
QStringList Listar_Impressoras(const QString& server) {
  const Connection http = connect(server);
  if (!http) return {};
  cups_dest_t* dests = nullptr;
  const int n = cupsGetDests2(http.get(), &dests);
  QStringList names;
  for (int i = 0; i < n; ++i)
    if (!dests[i].instance) names << QString::fromUtf8(dests[i].name);
  cupsFreeDests(n, dests);
  return names;
}

std::vector<SpoolerJob> Listar_Trabalhos(const QString& server, const QString& printer) {
  const Connection http = connect(server);
  if (!http) return {};
  // The URI selects the queue by the path /printers/<name>, escaped by HTTP_URI_CODING_ALL; the
  // request itself travels over `http`.
  char uri[HTTP_MAX_URI];
  httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0, "/printers/%s",
                   printer.toUtf8().constData());
  ipp_t* request = ippNewRequest(IPP_OP_GET_JOBS);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
  // "not-completed" leaves out finished, cancelled and aborted jobs, so a job is seen only while
  // it waits or prints.
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "which-jobs", nullptr, "not-completed");
  // The scheduler is asked for at most kJobsPerQueue jobs, and finish enforces the same cap on the
  // answer it receives.
  ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "limit", kJobsPerQueue);
  static const char* const wanted[] = {"job-id", "job-name", "job-originating-host-name", "job-originating-user-name",
                                       "job-impressions", "job-impressions-completed", "job-k-octets",
                                       "time-at-creation"};
  ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", int(std::size(wanted)), nullptr,
                wanted);
  // A null response (a lost connection or a scheduler error) ends the call with no jobs.
  ipp_t* response = cupsDoRequest(http.get(), request, "/");  // takes the request
  std::vector<SpoolerJob> jobs;
  if (!response) return jobs;
  // `job`, `declared` and `printed` gather one job group's attributes until finish emits them.
  SpoolerJob job;
  int declared = 0, printed = 0;
  // A group is kept only if it had a job-id above 0 and the cap has not been reached. The declared
  // impressions win over the completed ones: declared 0 and printed 3 give 3 pages, and declared 5
  // and printed 2 give 5. The values are then reset for the next group.
  auto finish = [&] {
    if (job.id > 0 && int(jobs.size()) < kJobsPerQueue) {
      job.printer = printer;
      job.pages = declared > 0 ? declared : printed;
      jobs.push_back(job);
    }
    job = SpoolerJob{};
    declared = printed = 0;
  };
  for (ipp_attribute_t* a = ippFirstAttribute(response); a; a = ippNextAttribute(response)) {
    const char* name = ippGetName(a);
    if (!name) {  // the end of one job's group
      finish();
      continue;
    }
    // The operation-attributes group comes before the job groups, and this test keeps its
    // attributes out of `job`.
    if (ippGetGroupTag(a) != IPP_TAG_JOB) continue;
    const QByteArray n(name);
    if (n == "job-id") job.id = ippGetInteger(a, 0);
    else if (n == "job-name") job.document = text(a);
    else if (n == "job-originating-host-name") job.host = text(a);
    else if (n == "job-originating-user-name") job.user = text(a);
    else if (n == "job-impressions") declared = ippGetInteger(a, 0);
    else if (n == "job-impressions-completed") printed = ippGetInteger(a, 0);
    else if (n == "job-k-octets") job.bytes = qint64(ippGetInteger(a, 0)) * 1024;
    else if (n == "time-at-creation") job.submitted = QDateTime::fromSecsSinceEpoch(ippGetInteger(a, 0), Qt::UTC);
  }
  // The last group has no separator after it, so finish runs once more; if the group was already
  // closed, `job` has id 0 and nothing is added.
  finish();
  // The strings have already been copied into QStrings, so the response can be freed here.
  ippDelete(response);
  return jobs;
}

// The jobs come out in queue order. A queue whose request fails adds nothing, and the other queues
// are still asked.
std::vector<SpoolerJob> scan(const QString& server) {
  std::vector<SpoolerJob> all;
  for (const QString& printer : Listar_Impressoras(server)) {
    std::vector<SpoolerJob> jobs = Listar_Trabalhos(server, printer);
    all.insert(all.end(), jobs.begin(), jobs.end());
  }
  return all;
}

}  // namespace spooler
