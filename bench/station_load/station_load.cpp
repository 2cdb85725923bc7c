// station_load: the headless server on a shop database with years of history (a million Log
// rows by default) and N reference stations, each on its own 127.0.1.x address and terminal.
// Two modes, run one after the other on the same server:
//   burst  — every station connects in the same instant, and every second all stations send
//            their session report and an RDados request in the same instant;
//   spread — connections and the per-second traffic are staggered evenly over the second.
//   viewers — spread, with the owner's web page open in 50 browsers that ask the page's data
//            (/api/state, signed in as an administrator) every second.
// For each mode it prints how many stations were greeted with p50/p99 of the greeting time, the
// RDados round trip p50/p90/p99/max, the server's CPU as a percentage of one core and the load
// average of the machine (wall-clock figures on a busy machine are inflated); with viewers also
// the page data's response time and the RDados p99 beside the one without viewers. At the end
// the server's peak resident memory. The client waits on its event loop (no spinning).
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <unistd.h>
#include <vector>

#include "../support/bench_process.h"
#include "station_link/event_loop/epoll_dispatcher.h"
#include "page_viewers.h"
#include "station/station_client.h"
#include "station/station_script.h"
#include "station_link/data_requests/request_text.h"
#include "store/config/ini_file.h"
#include "store/config/settings_cache.h"
#include "store/database/database.h"
#include "store/operators/operator_files.h"
#include "web/web_settings.h"

namespace {

using namespace bench;


QByteArray code(int i) { return QByteArray::number(100000 + i).rightJustified(12, '0'); }

// A shop with years of history: `rows` uses of `Log`, spread over 20,000 codes (the stations'
// own codes among them), most of them closed and paid, taken in closed registers of 500 uses
// each (a register a day), so the server opens a register of its own as a shop would.
constexpr qint64 kUsesPerRegister = 500;

void fillLog(const QString& path, qint64 rows) {
  Database db(path, std::make_shared<RegionalFormat>());
  Transaction t(db);
  for (qint64 r = 1; r <= (rows + kUsesPerRegister - 1) / kUsesPerRegister; ++r)
    db.exec(QStringLiteral("Insert into Registro_Caixa (Id_Caixa, Data_I, Hora_I, Caixa_Aberto, Caixa_Inicial)"
                           " values (?, '01/01/2020', '08:00:00', 0, '0')"),
            {r});
  for (qint64 i = 0; i < rows; ++i) {
    const int c = int(i % 20000);
    const bool open = i % 50 == 0;
    db.exec(QStringLiteral("Insert into Log (Codigo_Acesso, data, status, hora_i, hora_f, tempo_total, valor_total, origem,"
                           " URL, Tipo_Codigo, Nome, Pagamento, Grupo, Nick, Serviço, Desconto, Motivo_Desconto, Data_Pag,"
                           " Hora_Pag, ID_Caixa, ID_Caixa_Pago, Milhagem) values"
                           " (?,?,?,'10:00:00','11:00:00','01:00:00','2,00','127.0.1.1','-','E',?,?,'Geral',?,'Internet','0',"
                           "'-----------','-','-',?,?,'00:00:00')"),
            {QString::fromLatin1(code(c)), QStringLiteral("%1/%2/20%3").arg(1 + i % 28, 2, 10, QLatin1Char('0'))
                                                .arg(1 + (i / 28) % 12, 2, 10, QLatin1Char('0'))
                                                .arg(20 + (i / 336) % 6),
             open ? QStringLiteral("S") : QStringLiteral("N"), QStringLiteral("Cliente %1").arg(c), open ? 0 : 1,
             QStringLiteral("c%1").arg(c), 1 + i / kUsesPerRegister, 1 + i / kUsesPerRegister});
  }
  t.commit();
}

struct Figures {
  int greeted = 0;
  std::vector<double> greetMs, roundTripMs;
  double cpuPercent = 0;
  double clientCpuPercent = 0;  // this program's own, to tell its queueing from the server's
  qint64 requests = 0;
  QString loadAverage;  // of the machine, at the end of the mode
  std::vector<double> pageMs;  // the page data's response times, with viewers
  int pageFailures = 0, pageSkipped = 0, viewers = 0;
};

QString loadAverage() {
  QFile f(QStringLiteral("/proc/loadavg"));
  return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll().split(' ').mid(0, 3).join(' ')) : QString();
}

// The administrator the viewers sign in as; its password is hashed at the library's lowest cost
// so that fifty sign-ins do not weigh on the figures.
const QByteArray kOwner = "dono", kOwnerPassword = "painel-de-carga";
// The bearer token the benchmark reads the server's own round trips with (/metrics).
const QByteArray kMetricsToken = "carga-das-estacoes-metricas";

class Load {
 public:
  Load(int n, quint16 port, qint64 pid) : n_(n), port_(port), pid_(pid) {}

  Figures run(bool burst, int seconds, PageViewers* viewers = nullptr) {
    Figures f;
    std::vector<double> greetMs(size_t(n_), -1);
    std::vector<double> startedMs(size_t(n_), 0);  // when each station connected
    std::vector<qint64> askedNs(size_t(n_), -1);
    QElapsedTimer clock;
    clock.start();
    stations_.clear();
    for (int i = 0; i < n_; ++i) {
      stations_.push_back(std::make_unique<StationClient>(QStringLiteral("127.0.1.%1").arg(i + 1), QStringLiteral("127.0.0.1"), port_));
      StationClient* s = stations_.back().get();
      QObject::connect(s, &StationClient::greetingReceived, s, [&greetMs, &startedMs, &clock, i] {
        greetMs[size_t(i)] = double(clock.nsecsElapsed()) / 1e6 - startedMs[size_t(i)];
      });
      QObject::connect(s, &StationClient::chunkReceived, s, [&, i](const QByteArray& chunk) {
        if (askedNs[size_t(i)] < 0 || !chunk.contains("<Script>RDados</Script>")) return;
        f.roundTripMs.push_back(double(clock.nsecsElapsed() - askedNs[size_t(i)]) / 1e6);
        askedNs[size_t(i)] = -1;
      });
    }
    // Connections: all in one instant, or one every 1000/n ms.
    auto connectOne = [&](int i) {
      startedMs[size_t(i)] = double(clock.nsecsElapsed()) / 1e6;
      QString why;
      if (!stations_[size_t(i)]->start(&why)) std::fprintf(stderr, "station_load: %s\n", qPrintable(why));
    };
    if (burst) {
      for (int i = 0; i < n_; ++i) connectOne(i);
    } else {
      for (int i = 0; i < n_; ++i) QTimer::singleShot(i * 1000 / n_, stations_[size_t(i)].get(), [&, i] { connectOne(i); });
    }
    waitFor([&] { return std::none_of(greetMs.begin(), greetMs.end(), [](double v) { return v < 0; }); }, 15000);
    for (double v : greetMs)
      if (v >= 0) f.greetMs.push_back(v);
    f.greeted = int(f.greetMs.size());

    // Each second every station reports its session and asks RDados (one outstanding at most).
    // Every report is written before the traffic starts: building one costs the client about as
    // much as the server's handling of it, and in a burst the last station would otherwise send
    // a whole room's building time late — a station on its own machine has its message ready.
    const std::vector<QByteArray> reports = buildReports(seconds);
    std::vector<QByteArray> requests;
    for (int i = 0; i < n_; ++i) requests.push_back(data_request::request("RDados", "<Cod>1</Cod><CodAcesso>" + code(i) + "</CodAcesso>"));
    int second = 0;
    auto traffic = [&](int i) {
      // The report and the request in one write, as a station sends each message whole.
      QByteArray message = reports[size_t(std::min(second, seconds)) * size_t(n_) + size_t(i)];
      if (askedNs[size_t(i)] < 0) {
        message += requests[size_t(i)];
        ++f.requests;
        askedNs[size_t(i)] = clock.nsecsElapsed();
      }
      stations_[size_t(i)]->send(message);
    };
    if (viewers) viewers->start();
    const double cpuBefore = cpuSeconds(pid_);
    const double ownBefore = cpuSeconds(QCoreApplication::applicationPid());
    QElapsedTimer load;
    load.start();
    QTimer tick;
    qint64 next = 0;  // spread: how many sends are done
    if (burst) {
      QObject::connect(&tick, &QTimer::timeout, [&] {
        ++second;
        for (int i = 0; i < n_; ++i) traffic(i);
      });
      tick.start(1000);
    } else {
      // Station i sends at i/n of every second: whoever is due since the last tick.
      tick.setTimerType(Qt::PreciseTimer);
      QObject::connect(&tick, &QTimer::timeout, [&] {
        for (const qint64 due = load.elapsed() * n_ / 1000; next < due; ++next) {
          second = int(next / n_) + 1;
          traffic(int(next % n_));
        }
      });
      tick.start(4);
    }
    waitFor([&] { return load.elapsed() >= qint64(seconds) * 1000; }, seconds * 1000 + 5000);
    tick.stop();
    if (viewers) {
      viewers->stop();
      f.pageMs = viewers->responseMs();
      f.pageFailures = viewers->failures();
      f.pageSkipped = viewers->skipped();
      f.viewers = viewers->signedIn();
    }
    f.loadAverage = loadAverage();
    const double wall = double(load.elapsed()) / 1000.0;
    f.cpuPercent = 100.0 * (cpuSeconds(pid_) - cpuBefore) / wall;
    f.clientCpuPercent = 100.0 * (cpuSeconds(QCoreApplication::applicationPid()) - ownBefore) / wall;
    for (auto& s : stations_) s->close();
    waitFor([] { return false; }, 1500);  // the server handles the closes before the next mode
    return f;
  }

 private:
  // The session report of each station for each second: its duration grows and its credit falls.
  std::vector<QByteArray> buildReports(int seconds) const {
    std::vector<QByteArray> reports;
    reports.reserve(size_t(seconds + 1) * size_t(n_));  // seconds 0 to `seconds`
    for (int second = 0; second <= seconds; ++second)
      for (int i = 0; i < n_; ++i) {
        const QString hdur = QStringLiteral("00:%1:%2").arg(second / 60, 2, 10, QLatin1Char('0')).arg(second % 60, 2, 10, QLatin1Char('0'));
        const QString line = QStringLiteral("cod=%1 tcod=E hini=10:00:00 hdur=%2 tpact=0 vala=0,00 cred=%3,50 pcri=False "
                                            "nome=\"Cliente %4\" nick=c%4 gpr=Geral stus=C prog=\"Navegador - pagina %2\" "
                                            "serv=Internet paus=Nao")
                                 .arg(QString::fromLatin1(code(i))).arg(hdur).arg(500 - second).arg(i + 1);
        reports.push_back(sessionReport(line, nullptr));
      }
    return reports;
  }

  int n_;
  quint16 port_;
  qint64 pid_;
  std::vector<std::unique_ptr<StationClient>> stations_;
};

void print(const char* mode, int n, const Figures& f) {
  const double max = f.roundTripMs.empty() ? 0.0 : *std::max_element(f.roundTripMs.begin(), f.roundTripMs.end());
  std::printf("[%s] greeted %d of %d; greeting ms p50 %.1f p99 %.1f\n", mode, f.greeted, n, percentile(f.greetMs, 0.5),
              percentile(f.greetMs, 0.99));
  std::printf("[%s] RDados ms p50 %.2f p90 %.2f p99 %.2f max %.2f (%lld requests, %zu replies)\n", mode,
              percentile(f.roundTripMs, 0.5), percentile(f.roundTripMs, 0.9), percentile(f.roundTripMs, 0.99), max,
              f.requests, f.roundTripMs.size());
  std::printf("[%s] server CPU %.1f %% of one core (load client: %.1f %%); load average %s\n", mode, f.cpuPercent,
              f.clientCpuPercent, qPrintable(f.loadAverage));
  if (f.viewers > 0)
    std::printf("[%s] page data ms p50 %.2f p99 %.2f max %.2f (%zu answers to %d viewers, %d failed, %d turns skipped)\n", mode,
                percentile(f.pageMs, 0.5), percentile(f.pageMs, 0.99),
                f.pageMs.empty() ? 0.0 : *std::max_element(f.pageMs.begin(), f.pageMs.end()), f.pageMs.size(), f.viewers,
                f.pageFailures, f.pageSkipped);
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char* argv[]) {
  // The load client watches its 255 stations the way the server does: on Qt's own dispatcher its
  // poll() over every socket at each reply of a burst would be counted in the server's times.
  QCoreApplication::setEventDispatcher(new EpollEventDispatcher);
  QCoreApplication app(argc, argv);
  QCommandLineParser parser;
  parser.addHelpOption();
  const QCommandLineOption stationsOpt(QStringLiteral("stations"), QStringLiteral("Number of stations (1-255)."), QStringLiteral("N"), QStringLiteral("255"));
  const QCommandLineOption durationOpt(QStringLiteral("duration"), QStringLiteral("Seconds of traffic per mode."), QStringLiteral("S"), QStringLiteral("30"));
  const QCommandLineOption modeOpt(QStringLiteral("mode"), QStringLiteral("burst, spread, viewers, both (burst and spread) or all."), QStringLiteral("MODE"), QStringLiteral("all"));
  const QCommandLineOption viewersOpt(QStringLiteral("viewers"), QStringLiteral("Browsers showing the owner's page in the viewers mode."), QStringLiteral("N"), QStringLiteral("50"));
  const QCommandLineOption rowsOpt(QStringLiteral("log-rows"), QStringLiteral("Log rows of the shop database built."), QStringLiteral("N"), QStringLiteral("1000000"));
  const QCommandLineOption databaseOpt(QStringLiteral("database"), QStringLiteral("A shop database to copy instead of building one."), QStringLiteral("PATH"));
  const QCommandLineOption saveOpt(QStringLiteral("save-database"), QStringLiteral("Also keep the shop database built at PATH, for later runs with --database."), QStringLiteral("PATH"));
  const QCommandLineOption clockOpt(QStringLiteral("clock-ms"),
                                    QStringLiteral("The session clock's interval (default the server's, 2000 ms): a short one gives many ticks to measure."),
                                    QStringLiteral("MS"));
  const QCommandLineOption serverOpt(QStringLiteral("server-binary"), QStringLiteral("The cronoleta program."), QStringLiteral("PATH"), QStringLiteral(CRONOLETA_BINARY));
  parser.addOptions({stationsOpt, durationOpt, modeOpt, viewersOpt, rowsOpt, databaseOpt, saveOpt, clockOpt, serverOpt});
  parser.process(app);
  const int n = std::clamp(parser.value(stationsOpt).toInt(), 1, 255);
  const int duration = std::max(1, parser.value(durationOpt).toInt());
  const QString mode = parser.value(modeOpt);

  QTemporaryDir shop;
  const QString dbPath = shop.filePath(QStringLiteral("Cronoleta.db"));
  if (parser.isSet(databaseOpt) && !QFile::copy(parser.value(databaseOpt), dbPath)) {
    std::fprintf(stderr, "station_load: %s could not be copied\n", qPrintable(parser.value(databaseOpt)));
    return 1;
  }
  QProcess setup;
  setup.start(parser.value(serverOpt), {QStringLiteral("--headless"), QStringLiteral("--dir"), shop.path(), QStringLiteral("stations"),
                                        QStringLiteral("BENCH"), QStringLiteral("127.0.1.0"), QString::number(n)});
  if (!setup.waitForFinished(120000) || setup.exitCode() != 0) {
    std::fprintf(stderr, "station_load: the stations could not be set up: %s\n", setup.readAllStandardError().constData());
    return 1;
  }
  if (!parser.isSet(databaseOpt)) {
    QElapsedTimer built;
    built.start();
    fillLog(dbPath, parser.value(rowsOpt).toLongLong());
    std::printf("shop database: %lld Log rows built in %.1f s\n", parser.value(rowsOpt).toLongLong(), double(built.elapsed()) / 1000.0);
    if (parser.isSet(saveOpt)) {
      QFile::remove(parser.value(saveOpt));
      if (!QFile::copy(dbPath, parser.value(saveOpt))) std::fprintf(stderr, "station_load: %s could not be written\n", qPrintable(parser.value(saveOpt)));
    }
  }
  auto wanted = [&mode](const char* m) {
    return mode == QLatin1String(m) || mode == QStringLiteral("all") || (mode == QStringLiteral("both") && QByteArray(m) != "viewers");
  };
  // The owner's page, on a free loopback port, in every mode: its /metrics tell the server's own
  // round trips, beside the ones the stations see. Only the viewers mode has viewers.
  quint16 webPort = 0;
  {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    webPort = probe.serverPort();
  }
  ini::writeMany(shop.filePath(QStringLiteral("config.ini")), QStringLiteral("Painel Web"),
                 {{QStringLiteral("Ativo"), QStringLiteral("1")}, {QStringLiteral("Endereco"), QStringLiteral("127.0.0.1")},
                  {QStringLiteral("Porta"), QString::number(webPort)},
                  {QStringLiteral("Token_Metricas"), QString::fromLatin1(metrics_token::hash(QString::fromLatin1(kMetricsToken)))}});
  if (wanted("viewers")) {
    OperatorFiles operators(shop.filePath(QStringLiteral("system")), password_hash::Cost::minimum());
    if (!operators.save(QString::fromLatin1(kOwner), QString::fromLatin1(kOwnerPassword), true)) {
      std::fprintf(stderr, "station_load: the administrator could not be written\n");
      return 1;
    }
  }
  if (parser.isSet(clockOpt))
    ini::writeMany(shop.filePath(QStringLiteral("config.ini")), QStringLiteral("Tempo Conexao"),
                   {{QStringLiteral("Tempo"), QString::number(std::max(1, parser.value(clockOpt).toInt()))},
                    {QStringLiteral("Tempo Resp"), QString::number(TimerSettings().answerLimit)}});
  QProcess server;
  const quint16 port = startHeadlessServer(server, parser.value(serverOpt), shop.path(), 120000, "station_load");
  if (!port) return 1;
  const qint64 pid = server.processId();
  // The server's own output is dropped, but for what its session clock's ticks cost (said when it stops).
  QObject::connect(&server, &QProcess::readyReadStandardOutput, &server, [&server] {
    while (server.canReadLine()) {
      const QByteArray line = server.readLine();
      if (line.startsWith("session clock ticks:")) std::printf("server %s", line.constData());
    }
  });
  std::printf("stations: %d, %d s of traffic per mode\n", n, duration);
  std::fflush(stdout);

  Load load(n, port, pid);
  bool all = true;
  double spreadP99 = -1;
  for (const char* m : {"burst", "spread", "viewers"}) {
    if (!wanted(m)) continue;
    std::unique_ptr<PageViewers> viewers;
    if (QByteArray(m) == "viewers") {
      viewers = std::make_unique<PageViewers>(webPort, parser.value(viewersOpt).toInt(), kOwner, kOwnerPassword);
      all = all && viewers->signedIn() == parser.value(viewersOpt).toInt();
    }
    const ServerRoundTrips before = serverRoundTrips(webPort, kMetricsToken);
    const Figures f = load.run(QByteArray(m) == "burst", duration, viewers.get());
    const ServerRoundTrips after = serverRoundTrips(webPort, kMetricsToken);
    print(m, n, f);
    std::printf("[%s] RDados inside the server (its histogram, %lld answers): over 1 ms %.2f %%, over 2.5 ms %.2f %%, over 5 ms %.2f %%\n",
                m, after.count - before.count, after.shareAbove(before, 0.001), after.shareAbove(before, 0.0025),
                after.shareAbove(before, 0.005));
    all = all && f.greeted == n;
    const double p99 = percentile(f.roundTripMs, 0.99);
    if (QByteArray(m) == "spread") spreadP99 = p99;
    if (viewers && spreadP99 >= 0)
      std::printf("[viewers] RDados p99 %.2f ms with %d viewers, %.2f ms without: %+.2f ms\n", p99, f.viewers, spreadP99,
                  p99 - spreadP99);
    std::fflush(stdout);
  }
  std::printf("server peak resident memory: %s\n", qPrintable(statusValue(pid, "VmHWM:")));
  std::fflush(stdout);
  server.terminate();
  if (!server.waitForFinished(10000)) server.kill();
  return all ? 0 : 1;
}
