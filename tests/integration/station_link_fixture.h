#pragma once

#include <QEventLoop>
#include <QProcess>
#include <QTemporaryDir>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

#include "station_link/data_requests/request_text.h"
#include "station_link/server.h"
#include "station_link/station_link.h"
#include "station_link/station_setup.h"
#include "support/recording_sound_player.h"
#include "support/server_fixture.h"
#include "store/config/ini_file.h"
#include "support/recording_sound_player.h"
#include "support/server_fixture.h"
#include "support/fake_clock.h"
#include "support/qt_app.h"
#include "support/scripted_prompt.h"
#include "support/temp_shop.h"

// Runs the event loop until `done` holds or `ms` passed; the result of `done`.
inline bool waitUntil(const std::function<bool()>& done, int ms = 10000) {
  QElapsedTimer elapsed;
  elapsed.start();
  while (!done()) {
    if (elapsed.elapsed() > ms) return false;
    QEventLoop loop;
    QTimer::singleShot(10, &loop, &QEventLoop::quit);
    loop.exec();
  }
  return true;
}

// A port nobody listens on right now.
inline quint16 freePort() {
  QTcpServer probe;
  probe.listen(QHostAddress::AnyIPv4, 0);
  return probe.serverPort();
}

// `cronoleta --headless stations SALA 127.0.0.10 COUNT` on the shop: the room of the tests that
// run the real program (server row 127.0.0.10, terminals from 127.0.0.11).
inline void defineRoomWithTheProgram(const TempShop& shop, int count) {
  QProcess setup;
  setup.start(QStringLiteral(CRONOLETA_BINARY), {QStringLiteral("--headless"), QStringLiteral("--dir"), shop.shop().root(),
                                                  QStringLiteral("stations"), QStringLiteral("SALA"), QStringLiteral("127.0.0.10"),
                                                  QString::number(count)});
  ASSERT_TRUE(setup.waitForFinished(20000));
  ASSERT_EQ(setup.exitCode(), 0);
}

// A reference station as a child process, driven line by line through its standard input. It
// keeps its tariff files in a folder of its own, removed afterwards.
class StationProcess {
 public:
  // `extra`: further options (e.g. "--reconnect", "300").
  StationProcess(quint16 port, const QString& bind, const QStringList& extra = {}) {
    process_.setProgram(QStringLiteral(CRONOLETA_STATION_BINARY));
    process_.setArguments(QStringList{QStringLiteral("--server"), QStringLiteral("127.0.0.1:%1").arg(port),
                                      QStringLiteral("--bind"), bind, QStringLiteral("--dir"), folder_.path()} +
                          extra);
    process_.start();
  }
  ~StationProcess() {
    process_.closeWriteChannel();
    if (!process_.waitForFinished(3000)) process_.kill();
    process_.waitForFinished(1000);
  }
  void command(const QString& line) { process_.write((line + u'\n').toUtf8()); }
  // Everything the station printed so far.
  const QString& output() {
    output_ += QString::fromUtf8(process_.readAllStandardOutput());
    return output_;
  }
  bool waitFor(const QString& text, int ms = 10000) {
    return waitUntil([&] { return output().contains(text); }, ms);
  }
  bool finished() const { return process_.state() == QProcess::NotRunning; }
  QString folder() const { return folder_.path(); }

 private:
  QTemporaryDir folder_;
  QProcess process_;
  QString output_;
};

// The real server core in a scratch shop, listening on a free loopback port, with the room
// SALA: server row 127.0.0.10 and three terminals on 127.0.0.11 .. 13.
class StationLinkFixture : public ::testing::Test {
 protected:
  void SetUp() override { ensureApplication(); }

  void config(const QString& section, const QString& key, const QString& value) {
    GravarINI(shop.shop().configIni(), section, key, value);
  }

  void startServer(int stations = 3) {
    server = std::make_unique<Server>(shop.shop(), clock, prompt, testServerOptions());
    QString why;
    ASSERT_TRUE(server->start(&why)) << why.toStdString();
    port = freePort();
    GravarINI(shop.shop().serverInf(), QStringLiteral("Servidor"), QStringLiteral("Porta"), QString::number(port));
    StationSetup setup(server->database(), server->shop(), server->language(), prompt, link());
    ASSERT_EQ(setup.defineStations(QStringLiteral("SALA"), QStringLiteral("127.  0.  0. 10"), stations),
              StationSetup::Outcome::Done);
    ASSERT_EQ(link().pool().listeningPort(), port);
  }

  StationLink& link() { return server->stationLink(); }
  // A station speaking raw bytes from `address`: connected and greeted.
  std::unique_ptr<QTcpSocket> rawStation(const QString& address) {
    auto s = std::make_unique<QTcpSocket>();
    EXPECT_TRUE(s->bind(QHostAddress(address)));
    s->connectToHost(QHostAddress::LocalHost, port);
    QByteArray got;
    EXPECT_TRUE(waitUntil([&] { return (got += s->readAll()).contains("</numid>"); }));
    return s;
  }
  // Sends a request and returns everything received up to the end of its reply ("" when none
  // came within `ms`).
  QByteArray ask(QTcpSocket& s, const QByteArray& script, const QByteArray& parameters, int ms = 5000) {
    s.write(data_request::request(script, parameters));
    QByteArray got;
    if (!waitUntil([&] { return (got += s.readAll()).contains("</resppd>"); }, ms)) return {};
    return got;
  }
  TerminalRecord& record(int t) { return link().terminals().record(t); }
  QString logFile() { return QString::fromUtf8(shop.readFile(QStringLiteral("Log_ADM.dat"))); }

  TempShop shop;
  FakeClock clock;
  ScriptedPrompt prompt;
  std::unique_ptr<Server> server;
  quint16 port = 0;
};
