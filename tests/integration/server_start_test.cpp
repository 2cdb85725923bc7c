/*
 * Starts a server on a prepared shop folder and checks the state that each start-up step leaves
 * behind. It then runs the built program as a separate headless process and stops it with
 * termination signals. The first test writes config.ini and Log_ADM.dat before the fixture starts
 * the server, so every value read back comes from those files. The second test reads standard
 * output until the banner appears before it sends a signal, so the signal reaches a program that
 * has finished starting.
 */
#include <gtest/gtest.h>

#include <QProcess>
#include <csignal>

#include "station_link/station_link.h"
#include "store/config/ini_file.h"
#include "support/qt_app.h"
#include "support/server_fixture.h"

TEST(ServerStart, StepsOfTheStartUpOrderLeaveTheirState) {
  ServerFixture f;
  f.shop.writeFile("config.ini", "[Tempo Rede]\nNivel=1\n[Log_Info]\nAtivo=1\n[Som]\nMsg=0\n");
  f.shop.writeFile("Log_ADM.dat", "a line from the last run\r\n");
  Server& server = f.start(QLocale(QLocale::English, QLocale::UnitedStates));
  EXPECT_FALSE(server.cache().messageSound);                 // 1. the cache
  EXPECT_FALSE(server.regional().dayFirst);                  // 1. the regional watch
  // With an English, United States locale, the start-up is expected to write the month-first date
  // format back into config.ini, which agrees with dayFirst being false.
  EXPECT_EQ(LerINI(f.shop.path("config.ini"), "FormatoData", "Completo"), "mm/dd/yyyy");
  EXPECT_EQ(server.language().fileName(), "Portuguese.tcl"); // 1. the languages
  EXPECT_TRUE(QFile::exists(f.shop.path("Languages/English1.tcl")));
  EXPECT_EQ(server.timers().pingMs, 5000);                   // 3. timers
  EXPECT_EQ(server.timers().answerLimit, 15);
  EXPECT_TRUE(server.stationLink().infoLog().active());      // 4. the log switch
  // The line left from an earlier run is expected to be gone from Log_ADM.dat once the info log is
  // switched on.
  EXPECT_EQ(f.shop.readFile("Log_ADM.dat"), "");
  EXPECT_TRUE(QFile::exists(f.shop.path("Cronoleta.db")));   // 7. the database
  EXPECT_TRUE(server.running());
}

TEST(ServerStart, HeadlessProgramStopsCleanlyOnTerminationSignals) {
  ensureApplication();
  for (const int signal : {SIGTERM, SIGINT}) {
    TempShop shop;
    QProcess server;
    server.start(QStringLiteral(CRONOLETA_BINARY), {"--dir", shop.shop().root(), "--headless"});
    ASSERT_TRUE(server.waitForStarted(10'000));
    QString banner;  // start-up lines come first
    while (!banner.contains("running headless") && server.waitForReadyRead(10'000))
      banner += QString::fromUtf8(server.readAllStandardOutput());
    EXPECT_TRUE(banner.contains("running headless; shop folder: " + shop.shop().root())) << banner.toStdString();
    ::kill(pid_t(server.processId()), signal);
    ASSERT_TRUE(server.waitForFinished(10'000));
    EXPECT_EQ(server.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(server.exitCode(), 0);
  }
}
