// station_load: the headless server with N reference stations, each on its own 127.0.1.x
// address and terminal, all connecting at once and then sending a full session report every
// second, and an RDados data request every second beside it. Prints the time until the stations
// are greeted (p50, p99, max), the request-to-reply round trip of RDados (p50, p99, max), the
// server's CPU time per minute of load, its peak resident memory and what the session clock's
// ticks cost (the server prints it when it stops). Every station's session runs on the clock,
// with the supervision's pings answered.
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <unistd.h>
#include <vector>

#include "station/station_client.h"
#include "station/station_script.h"
#include "station_link/data_requests/request_text.h"
#include "store/config/ini_file.h"

namespace {

double cpuSeconds(qint64 pid) {
  QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
  if (!f.open(QIODevice::ReadOnly)) return 0;
  const QByteArray stat = f.readAll();
  const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
  return (fields.value(11).toDouble() + fields.value(12).toDouble()) / double(sysconf(_SC_CLK_TCK));  // utime + stime
}

QString statusValue(qint64 pid, const char* key) {
  QFile f(QStringLiteral("/proc/%1/status").arg(pid));
  if (!f.open(QIODevice::ReadOnly)) return {};
  for (const QByteArray& line : f.readAll().split('\n'))
    if (line.startsWith(key)) return QString::fromLatin1(line.mid(qsizetype(strlen(key)))).trimmed();
  return {};
}

double percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, size_t(p * double(v.size() - 1) + 0.5))];
}

bool waitFor(const std::function<bool()>& done, int ms) {
  QElapsedTimer t;
  t.start();
  while (!done() && t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  return done();
}

}  // namespace

int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  QCommandLineParser parser;
  parser.addHelpOption();
  const QCommandLineOption stationsOpt(QStringLiteral("stations"), QStringLiteral("Number of stations (1-255)."), QStringLiteral("N"), QStringLiteral("255"));
  const QCommandLineOption durationOpt(QStringLiteral("duration"), QStringLiteral("Seconds of reports."), QStringLiteral("S"), QStringLiteral("60"));
  const QCommandLineOption serverOpt(QStringLiteral("server-binary"), QStringLiteral("The cronoleta program."), QStringLiteral("PATH"), QStringLiteral(CRONOLETA_BINARY));
  parser.addOptions({stationsOpt, durationOpt, serverOpt});
  parser.process(app);
  const int n = std::clamp(parser.value(stationsOpt).toInt(), 1, 255);
  const int duration = std::max(1, parser.value(durationOpt).toInt());

  QTemporaryDir shop;
  QProcess setup;
  setup.start(parser.value(serverOpt), {QStringLiteral("--headless"), QStringLiteral("--dir"), shop.path(), QStringLiteral("stations"),
                                        QStringLiteral("BENCH"), QStringLiteral("127.0.1.0"), QString::number(n)});
  if (!setup.waitForFinished(60000) || setup.exitCode() != 0) {
    std::fprintf(stderr, "station_load: the stations could not be set up: %s\n", setup.readAllStandardError().constData());
    return 1;
  }
  quint16 port;
  {
    QTcpServer probe;
    probe.listen(QHostAddress::AnyIPv4, 0);
    port = probe.serverPort();
  }
  ini::write(shop.filePath(QStringLiteral("Server.inf")), QStringLiteral("Servidor"), QStringLiteral("Porta"), QString::number(port));

  QProcess server;
  server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  server.start(parser.value(serverOpt), {QStringLiteral("--headless"), QStringLiteral("--dir"), shop.path()});
  QByteArray said;
  if (!waitFor([&] { return (said += server.readAllStandardOutput()).contains("running headless"); }, 30000)) {
    std::fprintf(stderr, "station_load: the server did not start: %s\n", said.constData());
    return 1;
  }
  const qint64 pid = server.processId();

  // All stations connect at once.
  std::vector<std::unique_ptr<StationClient>> stations;
  std::vector<double> greetMs(size_t(n), -1);
  QElapsedTimer clock;
  clock.start();
  for (int i = 0; i < n; ++i) {
    stations.push_back(std::make_unique<StationClient>(QStringLiteral("127.0.1.%1").arg(i + 1), QStringLiteral("127.0.0.1"), port));
    QObject::connect(stations.back().get(), &StationClient::greetingReceived, [&greetMs, &clock, i] {
      greetMs[size_t(i)] = double(clock.nsecsElapsed()) / 1e6;
    });
    QString why;
    if (!stations.back()->start(&why)) {
      std::fprintf(stderr, "station_load: %s\n", qPrintable(why));
      return 1;
    }
  }
  const bool all = waitFor([&] { return std::none_of(greetMs.begin(), greetMs.end(), [](double v) { return v < 0; }); }, 60000);
  const int greeted = int(std::count_if(greetMs.begin(), greetMs.end(), [](double v) { return v >= 0; }));
  std::vector<double> done;
  for (double v : greetMs)
    if (v >= 0) done.push_back(v);

  // RDados round trips: the moment each station's request left, and the times measured.
  std::vector<qint64> askedNs(size_t(n), -1);
  std::vector<double> roundTripMs;
  QElapsedTimer since;
  since.start();
  for (int i = 0; i < n; ++i)
    QObject::connect(stations[size_t(i)].get(), &StationClient::chunkReceived, [&, i](const QByteArray& chunk) {
      if (askedNs[size_t(i)] < 0 || !chunk.contains("<Script>RDados</Script>")) return;
      roundTripMs.push_back(double(since.nsecsElapsed() - askedNs[size_t(i)]) / 1e6);
      askedNs[size_t(i)] = -1;
    });
  qint64 requests = 0;

  // A full session report from every station each second, and an RDados request.
  const double cpuBefore = cpuSeconds(pid);
  QElapsedTimer load;
  load.start();
  int second = 0;
  qint64 reports = 0;
  QTimer tick;
  QObject::connect(&tick, &QTimer::timeout, [&] {
    ++second;
    const QString hdur = QStringLiteral("00:%1:%2").arg(second / 60, 2, 10, QLatin1Char('0')).arg(second % 60, 2, 10, QLatin1Char('0'));
    for (int i = 0; i < n; ++i) {
      const QString line = QStringLiteral("cod=%1 tcod=E hini=10:00:00 hdur=%2 tpact=0 vala=0,00 cred=%3,50 pcri=False "
                                          "nome=\"Cliente %4\" nick=c%4 gpr=Geral stus=C prog=\"Navegador - pagina %2\" "
                                          "serv=Internet paus=Nao")
                               .arg(100000 + i, 12, 10, QLatin1Char('0')).arg(hdur).arg(500 - second).arg(i + 1);
      stations[size_t(i)]->send(sessionReport(line, nullptr));
      ++reports;
      if (askedNs[size_t(i)] < 0) {  // one request outstanding per station at most
        askedNs[size_t(i)] = since.nsecsElapsed();
        stations[size_t(i)]->send(data_request::request(
            "RDados", "<Cod>1</Cod><CodAcesso>" + QByteArray::number(100000 + i).rightJustified(12, '0') + "</CodAcesso>"));
        ++requests;
      }
    }
  });
  tick.start(1000);
  waitFor([&] { return load.elapsed() >= qint64(duration) * 1000; }, duration * 1000 + 5000);
  tick.stop();
  const double cpu = cpuSeconds(pid) - cpuBefore;
  const double seconds = double(load.elapsed()) / 1000.0;
  const QString peak = statusValue(pid, "VmHWM:");
  const int stillConnected = int(std::count_if(stations.begin(), stations.end(), [](const auto& s) { return s->connected(); }));

  std::printf("stations: %d, greeted: %d%s\n", n, greeted, all ? "" : " (not all within 60 s)");
  std::printf("greeting time ms: p50 %.1f  p99 %.1f  max %.1f\n", percentile(done, 0.5), percentile(done, 0.99),
              done.empty() ? 0.0 : *std::max_element(done.begin(), done.end()));
  std::printf("load: %.1f s, %lld reports sent, %d stations still connected\n", seconds, reports, stillConnected);
  const qint64 unanswered = std::count_if(askedNs.begin(), askedNs.end(), [](qint64 v) { return v >= 0; });
  std::printf("RDados round trip ms: p50 %.1f  p99 %.1f  max %.1f  (%lld requests, %zu replies, %lld still out when the load stopped)\n",
              percentile(roundTripMs, 0.5), percentile(roundTripMs, 0.99),
              roundTripMs.empty() ? 0.0 : *std::max_element(roundTripMs.begin(), roundTripMs.end()), requests,
              roundTripMs.size(), unanswered);
  std::printf("server CPU time: %.2f s over the load = %.2f s per minute of load\n", cpu, cpu * 60.0 / seconds);
  std::printf("server peak resident memory: %s\n", qPrintable(peak));
  std::fflush(stdout);

  for (auto& s : stations) s->close();
  server.terminate();
  if (!server.waitForFinished(5000)) server.kill();
  // The server reports what its session clock's ticks cost when it stops.
  const QByteArray last = server.readAllStandardOutput();
  const qsizetype at = last.indexOf("session clock ticks:");
  if (at >= 0) std::printf("%s\n", last.mid(at, last.indexOf('\n', at) - at).constData());
  return all ? 0 : 1;
}
