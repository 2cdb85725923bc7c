#include <QProcess>

#include "station_link/bounded_lines.h"
#include "station_link_fixture.h"

namespace {

// `cronoleta --headless` on a temporary shop whose stations connect to `port`.
class HeadlessServer : public ::testing::Test {
 protected:
  void SetUp() override { ensureApplication(); }
  // Defines a room of `stations` terminals and starts the server; returns once it runs.
  void start(int stations) {
    ASSERT_NO_FATAL_FAILURE(defineRoomWithTheProgram(shop, stations));
    GravarINI(shop.shop().serverInf(), QStringLiteral("Servidor"), QStringLiteral("Porta"), QString::number(port));
    server.start(QStringLiteral(CRONOLETA_BINARY), {QStringLiteral("--headless"), QStringLiteral("--dir"), shop.shop().root()});
    ASSERT_TRUE(waitUntil([&] { return said().contains(QStringLiteral("running headless")); }));
  }
  // Everything the server printed so far.
  const QString& said() { return out += QString::fromUtf8(server.readAllStandardOutput()); }

  TempShop shop;
  const quint16 port = freePort();
  QProcess server;
  QString out;
};

// The acceptance with the real program: `cronoleta --headless` with a server row and three
// terminals greets three stations on 127.0.0.11-13, shows their sessions and resets a terminal
// whose station leaves; SIGTERM shuts it down after closing every link.
TEST_F(HeadlessServer, GreetsThreeStationsShowsTheirSessionsAndResetsOneThatLeaves) {
  ASSERT_NO_FATAL_FAILURE(start(3));

  std::vector<std::unique_ptr<StationProcess>> stations;
  for (int i = 1; i <= 3; ++i) {
    stations.push_back(std::make_unique<StationProcess>(port, QStringLiteral("127.0.0.1%1").arg(i)));
    ASSERT_TRUE(stations.back()->waitFor(QStringLiteral("station=0%1").arg(i))) << stations.back()->output().toStdString();
    stations.back()->command(QStringLiteral("report cod=00000000000%1 tcod=I hini=09:00:00 hdur=00:10:00 nome=\"Cliente %1\" stus=C").arg(i));
  }
  for (int i = 1; i <= 3; ++i)
    ASSERT_TRUE(waitUntil([&] {
      return said().contains(QStringLiteral("terminal Terminal00%1: Online, Conectado, code 00000000000%1, customer Cliente %1, "
                                            "started 09:00:00, duration 00:10:00").arg(i));
    })) << out.toStdString();

  stations[1]->command(QStringLiteral("quit"));
  ASSERT_TRUE(waitUntil([&] {
    return said().contains(QStringLiteral("terminal Terminal002: Offline, Livre, code -, customer -, started -, duration -"));
  })) << out.toStdString();

  server.terminate();
  ASSERT_TRUE(waitUntil([&] { return server.state() == QProcess::NotRunning; }));
  EXPECT_EQ(server.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(server.exitCode(), 0);
  EXPECT_TRUE(stations[0]->waitFor(QStringLiteral("link closed")));
  EXPECT_TRUE(stations[2]->waitFor(QStringLiteral("link closed")));
}

// What stations report reaches the headless output bounded as the information log is: a station
// alternating long codes gets each of its lines cut, not mirrored.
TEST_F(HeadlessServer, LinesOfWhatStationsReportAreCut) {
  ASSERT_NO_FATAL_FAILURE(start(1));

  StationProcess station(port, QStringLiteral("127.0.0.11"));
  ASSERT_TRUE(station.waitFor(QStringLiteral("station=01"))) << station.output().toStdString();
  constexpr int kLong = 6000;
  for (int i = 0; i < 4; ++i) {
    station.command(QStringLiteral("report cod=%1 tcod=I hini=09:00:00 hdur=00:10:00 stus=C").arg(QString(kLong, i % 2 ? u'7' : u'8')));
    ASSERT_TRUE(waitUntil([&] { return said().count(QStringLiteral(" caracteres)")) == i + 1; }))
        << i << " " << out.right(300).toStdString() << "\nstation: " << station.output().right(500).toStdString();
  }
  for (const QString& line : out.split(u'\n'))
    EXPECT_LE(line.size(), BoundedLines::kMaxLineChars + 40) << line.left(100).toStdString();
  EXPECT_LT(out.size(), 4 * (BoundedLines::kMaxLineChars + 40) + 2000);
  server.terminate();
  ASSERT_TRUE(waitUntil([&] { return server.state() == QProcess::NotRunning; }));
}

}  // namespace
