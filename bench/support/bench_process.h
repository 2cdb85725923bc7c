#pragma once
// What the benchmarks that drive a headless server share: waiting on the event loop without
// spinning, the server's CPU time and memory from /proc, percentiles, and starting the server
// on a scratch shop at a free port.

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QHostAddress>
#include <QProcess>
#include <QTcpServer>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <unistd.h>
#include <vector>

#include "store/config/ini_file.h"

namespace bench {

// The CPU time (user + system) the process `pid` used so far, in seconds.
inline double cpuSeconds(qint64 pid) {
  QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
  if (!f.open(QIODevice::ReadOnly)) return 0;
  const QByteArray stat = f.readAll();
  const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
  return (fields.value(11).toDouble() + fields.value(12).toDouble()) / double(sysconf(_SC_CLK_TCK));
}

// A line of /proc/PID/status ("VmHWM:" is the peak resident memory).
inline QString statusValue(qint64 pid, const char* key) {
  QFile f(QStringLiteral("/proc/%1/status").arg(pid));
  if (!f.open(QIODevice::ReadOnly)) return {};
  for (const QByteArray& line : f.readAll().split('\n'))
    if (line.startsWith(key)) return QString::fromLatin1(line.mid(qsizetype(strlen(key)))).trimmed();
  return {};
}

inline double percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, size_t(p * double(v.size() - 1) + 0.5))];
}

// Runs the event loop until `done` holds or `ms` passed; the loop sleeps between events.
inline bool waitFor(const std::function<bool()>& done, int ms) {
  if (done()) return true;
  QEventLoop loop;
  QTimer check, limit;
  QObject::connect(&check, &QTimer::timeout, &loop, [&] {
    if (done()) loop.quit();
  });
  QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
  check.start(50);
  limit.setSingleShot(true);
  limit.start(ms);
  loop.exec();
  return done();
}

// Starts `program --headless --dir shopFolder` on a free port written into the shop's
// Server.inf, and waits until it says it runs. The port, or 0 (and a line on stderr naming
// `who`) when it did not start within `ms`.
inline quint16 startHeadlessServer(QProcess& server, const QString& program, const QString& shopFolder, int ms,
                                   const char* who) {
  quint16 port;
  {
    QTcpServer probe;
    probe.listen(QHostAddress::AnyIPv4, 0);
    port = probe.serverPort();
  }
  ini::write(shopFolder + QStringLiteral("/Server.inf"), QStringLiteral("Servidor"), QStringLiteral("Porta"),
             QString::number(port));
  server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  server.start(program, {QStringLiteral("--headless"), QStringLiteral("--dir"), shopFolder});
  QByteArray said;
  if (!waitFor([&] { return (said += server.readAllStandardOutput()).contains("running headless"); }, ms)) {
    std::fprintf(stderr, "%s: the server did not start: %s\n", who, said.constData());
    return 0;
  }
  return port;
}

}  // namespace bench
