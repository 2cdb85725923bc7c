// tariff_storm: the headless server with N reference stations (default 255), each on its own
// 127.0.1.x address. Every station first fetches its four tariff files of today; then the
// server's files change (new prices) and every station asks and fetches its four files at
// once, as after a revocation. Prints the time until the last station holds current files, the
// server's CPU time over the storm, and the cost of the price walk (µs per 24-hour
// money-to-time walk over a ten-entry day).
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <unistd.h>
#include <vector>

#include "../support/bench_process.h"
#include "charging/pricing/price_walk.h"
#include "charging/tariffs/tariff_file.h"
#include "charging/tariffs/tariff_names.h"
#include "station/station_client.h"
#include "station/station_tariffs.h"
#include "store/config/ini_file.h"
#include "store/language/language_file.h"

namespace {

using namespace bench;


// Ten entries over the day, alternating block lengths, the later ones with a discount step.
TariffSet tenEntries(double base) {
  TariffSet set;
  for (int i = 0; i < 10; ++i) {
    TariffEntry e;
    // Ten blocks of 144 minutes cover the 1440 minutes of a day, and the last block ends at minute
    // 1439; for example, i = 3 gives from 432 and to 575, written as "07:12" to "09:35".
    const int from = i * 144, to = i == 9 ? 1439 : (i + 1) * 144 - 1;  // minutes of the day
    e.inicio = QStringLiteral("%1:%2").arg(from / 60, 2, 10, QLatin1Char('0')).arg(from % 60, 2, 10, QLatin1Char('0'));
    e.fim = QStringLiteral("%1:%2").arg(to / 60, 2, 10, QLatin1Char('0')).arg(to % 60, 2, 10, QLatin1Char('0'));
    e.segundos = i % 2 ? 30 : 60;
    // The value rises one cent per entry, so base 0.05 gives 0.05 through 0.14, and the storm's
    // base 0.07 moves every entry by two cents.
    e.valor = base + 0.01 * i;
    if (i >= 5) e.steps[0] = TariffStep{3600, 10};
    set.entries.push_back(e);
  }
  return set;
}

// Every service and day pair in names gets a file with the same ten entries at this base, written
// with a comma separator.
void writeTariffs(const QString& shop, const TariffNames& names, double base) {
  for (const QString& service : names.services)
    for (const QString& day : names.days)
      tariff_file::write(shop + u'/' + TariffNames::weekdayFile(service, day), tenEntries(base), u',');
}

}  // namespace

int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  QCommandLineParser parser;
  parser.addHelpOption();
  const QCommandLineOption stationsOpt(QStringLiteral("stations"), QStringLiteral("Number of stations (1-255)."), QStringLiteral("N"), QStringLiteral("255"));
  const QCommandLineOption serverOpt(QStringLiteral("server-binary"), QStringLiteral("The cronoleta program."), QStringLiteral("PATH"), QStringLiteral(CRONOLETA_BINARY));
  parser.addOptions({stationsOpt, serverOpt});
  parser.process(app);
  const int n = std::clamp(parser.value(stationsOpt).toInt(), 1, 255);

  // The price walk alone.
  {
    const auto days = pricing::fixedDays({tenEntries(0.05)});
    // The price of a whole day from second 0 becomes the money each walk spends, so every timeFor
    // call walks about 24 hours of entries.
    const double day = pricing::priceOf(days, 0, 86400).amount;
    constexpr int kWalks = 2000;
    QElapsedTimer t;
    t.start();
    qint64 check = 0;
    // Starts spread by 37-second steps vary where each walk begins, and check gives the loop a
    // printed result.
    for (int i = 0; i < kWalks; ++i) check += pricing::timeFor(days, (i * 37) % 86400, day).seconds;
    std::printf("price walk: %.2f us per 24-hour money-to-time walk over a ten-entry day (%lld)\n",
                double(t.nsecsElapsed()) / 1000.0 / kWalks, check / kWalks);
  }

  QTemporaryDir shop, stationsDir;
  QProcess setup;
  setup.start(parser.value(serverOpt), {QStringLiteral("--headless"), QStringLiteral("--dir"), shop.path(), QStringLiteral("stations"),
                                        QStringLiteral("BENCH"), QStringLiteral("127.0.1.0"), QString::number(n)});
  if (!setup.waitForFinished(60000) || setup.exitCode() != 0) {
    std::fprintf(stderr, "tariff_storm: the stations could not be set up: %s\n", setup.readAllStandardError().constData());
    return 1;
  }
  const TariffNames names =
      TariffNames::fromLanguage(Language(QStringLiteral(CRONOLETA_LANGUAGES_DIR), QStringLiteral("Portuguese.tcl")), true);
  // The files are written before the server starts, so the first fetch gets base 0.05.
  writeTariffs(shop.path(), names, 0.05);
  QProcess server;
  // A zero port means the headless server did not start.
  const quint16 port = startHeadlessServer(server, parser.value(serverOpt), shop.path(), 30000, "tariff_storm");
  if (!port) return 1;
  const qint64 pid = server.processId();

  std::vector<std::unique_ptr<StationClient>> clients;
  std::vector<std::unique_ptr<StationTariffs>> tariffs;
  // Each station counts its own "tariff file stored" log lines, and the storm compares that count
  // to 4.
  std::vector<int> stored(size_t(n), 0);
  int synced = 0;
  for (int i = 0; i < n; ++i) {
    const QString address = QStringLiteral("127.0.1.%1").arg(i + 1);
    // Each client has its own 127.0.1.x address and connects to the server on 127.0.0.1.
    clients.push_back(std::make_unique<StationClient>(address, QStringLiteral("127.0.0.1"), port));
    // Each station keeps its files in its own folder under stationsDir, named by its address.
    tariffs.push_back(std::make_unique<StationTariffs>(
        *clients.back(), stationsDir.filePath(address), QStringLiteral(CRONOLETA_LANGUAGES_DIR),
        [&stored, i](const QString& line) {
          if (line.startsWith(QStringLiteral("tariff file stored"))) ++stored[size_t(i)];
        }));
    QObject::connect(tariffs.back().get(), &StationTariffs::synced, [&synced] { ++synced; });
    StationTariffs* t = tariffs.back().get();
    // The first sync starts when a station's greeting arrives, not all at once.
    QObject::connect(clients.back().get(), &StationClient::greetingReceived, [t] { t->sync(); });
    QString why;
    if (!clients.back()->start(&why)) {
      std::fprintf(stderr, "tariff_storm: %s\n", qPrintable(why));
      return 1;
    }
  }
  QElapsedTimer first;
  first.start();
  // The wait is limited to 120 seconds; on a timeout, the partial count is reported and the run
  // fails.
  if (!waitFor([&] { return synced >= n; }, 120000)) {
    std::fprintf(stderr, "tariff_storm: only %d of %d stations fetched their first files\n", synced, n);
    return 1;
  }
  std::printf("stations: %d; first fetch of 4 files each: %.1f ms\n", n, double(first.nsecsElapsed()) / 1e6);

  // New prices; every station asks at once.
  writeTariffs(shop.path(), names, 0.07);
  // The counters are reset so that the storm counts only the fetches after the new prices.
  std::fill(stored.begin(), stored.end(), 0);
  synced = 0;
  const double cpuBefore = cpuSeconds(pid);
  QElapsedTimer storm;
  storm.start();
  // Every sync is issued in one pass before any reply is handled, which is what makes the requests
  // arrive together.
  for (auto& t : tariffs) t->sync();
  const bool all = waitFor([&] { return synced >= n; }, 120000);
  const double ms = double(storm.nsecsElapsed()) / 1e6;
  const double cpu = cpuSeconds(pid) - cpuBefore;
  // Only stations that stored exactly four files count as complete, so synced can reach n while
  // complete stays lower.
  const int complete = int(std::count(stored.begin(), stored.end(), 4));
  std::printf("storm: %d of %d stations hold current files after %.1f ms%s; %d fetched all four again\n", synced, n, ms,
              all ? "" : " (timed out)", complete);
  std::printf("server CPU time over the storm: %.3f s\n", cpu);
  std::fflush(stdout);

  for (auto& c : clients) c->close();
  server.terminate();
  if (!server.waitForFinished(5000)) server.kill();
  // The exit code reflects only whether every station synced within the storm's limit.
  return all ? 0 : 1;
}
