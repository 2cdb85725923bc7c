/*
 * Runs a private cupsd for one test. The constructor writes its two configuration files into a
 * temporary folder, starts it in the foreground on a free loopback port, and polls until it
 * accepts a connection before setting the ready flag. Administration tools then run with
 * CUPS_SERVER aimed at it to add file-backed queues, disabled when jobs must stay queued. submit
 * sends IPP print jobs carrying a generated PDF. The destructor stops the process, and log reads
 * its error log.
 */
#include "support/cups_scheduler.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPdfWriter>
#include <QStandardPaths>
#include <QPainter>
#include <QTcpServer>
#include <QThread>
#include <cups/cups.h>

namespace {

// An open failure is ignored and leaves the file unwritten.
void write(const QString& path, const QByteArray& text) {
  QFile f(path);
  if (f.open(QIODevice::WriteOnly)) f.write(text);
}

// Listening on port 0 lets the system pick a free port. The probe closes when it goes out of
// scope, leaving the port for cupsd to bind.
int freePort() {
  QTcpServer probe;
  probe.listen(QHostAddress::LocalHost, 0);
  return probe.serverPort();
}

}  // namespace

CupsScheduler::CupsScheduler() {
  const QString root = dir_.path();
  // cups-files.conf below points every directory cupsd writes at these subfolders; "out" holds the
  // queue device files and the submitted PDFs.
  for (const char* sub : {"conf", "spool", "cache", "state", "log", "out"}) QDir(root).mkpath(QString::fromLatin1(sub));
  port_ = freePort();
  // Job names, users and hosts are shown to anyone who asks: the monitor reads other users' jobs.
  write(root + QStringLiteral("/conf/cupsd.conf"),
        QStringLiteral("Listen 127.0.0.1:%1\nLogLevel warn\nWebInterface No\nBrowsing No\n"
                       "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                       "<Policy default>\n  JobPrivateAccess all\n  JobPrivateValues none\n"
                       "  SubscriptionPrivateAccess all\n  SubscriptionPrivateValues none\n"
                       "  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n")
            .arg(port_)
            .toUtf8());
  write(root + QStringLiteral("/conf/cups-files.conf"),
        QStringLiteral("ServerRoot %1/conf\nRequestRoot %1/spool\nCacheDir %1/cache\nStateDir %1/state\nTempDir %1/spool\n"
                       "ErrorLog %1/log/error_log\nAccessLog %1/log/access_log\nPageLog %1/log/page_log\n"
                       "FileDevice Yes\nServerBin /usr/lib/cups\nDataDir /usr/share/cups\n")
            .arg(root)
            .toUtf8());
  cupsd_.setProcessChannelMode(QProcess::MergedChannels);
  // -f keeps cupsd in the foreground so QProcess owns it and the destructor can stop it; -c and -s
  // name the two files written above.
  cupsd_.start(QStringLiteral("/usr/sbin/cupsd"),
               {QStringLiteral("-f"), QStringLiteral("-c"), root + QStringLiteral("/conf/cupsd.conf"), QStringLiteral("-s"),
                root + QStringLiteral("/conf/cups-files.conf")});
  // If the process never starts, ready_ stays false and running() reports that.
  if (!cupsd_.waitForStarted(5000)) return;
  QElapsedTimer waited;
  waited.start();
  // Polls every 100 ms for up to 15 s and gives up early if cupsd exits; the first TCP connection
  // that succeeds is taken as readiness.
  while (waited.elapsed() < 15000 && cupsd_.state() == QProcess::Running) {
    if (http_t* http = httpConnect2("127.0.0.1", port_, nullptr, AF_INET, HTTP_ENCRYPTION_NEVER, 1, 500, nullptr)) {
      httpClose(http);
      ready_ = true;
      return;
    }
    QThread::msleep(100);
  }
}

CupsScheduler::~CupsScheduler() {
  if (cupsd_.state() == QProcess::Running) {
    cupsd_.terminate();
    // Escalates to kill when a graceful stop takes longer than 5 seconds.
    if (!cupsd_.waitForFinished(5000)) cupsd_.kill(), cupsd_.waitForFinished(2000);
  }
}

// Empty when the error log cannot be opened.
QString CupsScheduler::log() const {
  QFile f(dir_.path() + QStringLiteral("/log/error_log"));
  return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

bool CupsScheduler::run(const QString& name, const QStringList& args) {
  // The administration tools live in sbin, which a user's PATH may leave out.
  QString program = QStandardPaths::findExecutable(name);
  // If both lookups fail the program is empty, start fails, and run returns false.
  if (program.isEmpty()) program = QStandardPaths::findExecutable(name, {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")});
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  // CUPS_SERVER sends the tool to this scheduler instead of the system one.
  env.insert(QStringLiteral("CUPS_SERVER"), server());
  p.setProcessEnvironment(env);
  p.start(program, args);
  // True only for a normal exit with code 0 within 15 seconds.
  return p.waitForFinished(15000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

bool CupsScheduler::addQueue(const QString& name, bool held) {
  // Each queue prints into out/<name>.prn inside the temporary folder.
  const QString device = QStringLiteral("file://") + dir_.path() + QStringLiteral("/out/") + name + QStringLiteral(".prn");
  if (!run(QStringLiteral("lpadmin"), {QStringLiteral("-p"), name, QStringLiteral("-E"), QStringLiteral("-v"), device}))
    return false;
  // -E above left the queue enabled and accepting; when held, cupsdisable stops printing so jobs
  // pile up. With held false the second call is skipped.
  return !held || run(QStringLiteral("cupsdisable"), {name});
}

int CupsScheduler::submit(const QString& queue, const QString& document, const QString& user, const QString& host,
                          int pages) {
  // submitted_ numbers the files, so two submissions to queue "q" write q-0.pdf and then q-1.pdf
  // instead of overwriting each other.
  const QString pdf = dir_.path() + QStringLiteral("/out/%1-%2.pdf").arg(queue).arg(submitted_++);
  {
    // The block ends painter and writer so the PDF is finished on disk before it is sent.
    QPdfWriter writer(pdf);
    QPainter painter(&writer);
    for (int i = 0; i < pages; ++i) {
      if (i) writer.newPage();
      // Each page shows the document name and its 1-based number, so a three-page document "a"
      // reads "a 1", "a 2", "a 3".
      painter.drawText(100, 100, QStringLiteral("%1 %2").arg(document).arg(i + 1));
    }
  }
  http_t* http = httpConnect2("127.0.0.1", port_, nullptr, AF_INET, HTTP_ENCRYPTION_NEVER, 1, 5000, nullptr);
  // 0 stands for "no job", the same value returned when the reply lacks a job id.
  if (!http) return 0;
  char uri[HTTP_MAX_URI];
  httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", port_, "/printers/%s",
                   queue.toUtf8().constData());
  ipp_t* request = ippNewRequest(IPP_OP_PRINT_JOB);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, user.toUtf8().constData());
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr, document.toUtf8().constData());
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_MIMETYPE, "document-format", nullptr, "application/pdf");
  // job-impressions declares the page count up front, as a client would.
  ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-impressions", pages);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "job-originating-host-name", nullptr, host.toUtf8().constData());
  // cupsDoFileRequest sends the PDF as the document data and frees the request itself; only the
  // response is deleted here.
  ipp_t* response = cupsDoFileRequest(http, request, "/", pdf.toUtf8().constData());
  int id = 0;
  if (response) {
    // The id stays 0 when the response has no integer job-id, for example when the job was
    // rejected.
    if (ipp_attribute_t* a = ippFindAttribute(response, "job-id", IPP_TAG_INTEGER)) id = ippGetInteger(a, 0);
    ippDelete(response);
  }
  httpClose(http);
  return id;
}
