#include <QProcess>
#include <QRegularExpression>
#include <csignal>

#include "station_link_fixture.h"
#include "store/database/database.h"
#include "store/operators/operator_files.h"

namespace {

// The real program on a scratch shop folder: started, read, signalled, and never left running.
class ServerProcess {
 public:
  ServerProcess(const ShopFolder& shop, QStringList args, bool windowed = false) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process_.setProcessEnvironment(env);
    if (!windowed) args.prepend(QStringLiteral("--headless"));
    process_.start(QStringLiteral(CRONOLETA_BINARY), args << QStringLiteral("--dir") << shop.root());
  }
  ~ServerProcess() {
    if (process_.state() == QProcess::NotRunning) return;
    process_.kill();
    process_.waitForFinished(5000);
  }
  const QString& out() { return out_ += QString::fromUtf8(process_.readAllStandardOutput()); }
  const QString& err() { return err_ += QString::fromUtf8(process_.readAllStandardError()); }
  bool says(const QString& text) { return waitUntil([&] { return out().contains(text) || err().contains(text); }, 20000); }
  bool ends() { return waitUntil([&] { return process_.state() == QProcess::NotRunning; }, 20000); }
  int exitCode() const { return process_.exitStatus() == QProcess::NormalExit ? process_.exitCode() : -1; }
  qint64 pid() const { return process_.processId(); }
  void signal(int number) { ::kill(pid_t(process_.processId()), number); }

 private:
  QProcess process_;
  QString out_, err_;
};

void defineStations(const TempShop& shop, int count, quint16 port) {
  ServerProcess setup(shop.shop(), {QStringLiteral("stations"), QStringLiteral("SALA"), QStringLiteral("127.0.0.10"),
                                    QString::number(count)});
  ASSERT_TRUE(setup.ends());
  ASSERT_EQ(setup.exitCode(), 0) << setup.err().toStdString();
  GravarINI(shop.shop().serverInf(), QStringLiteral("Servidor"), QStringLiteral("Porta"), QString::number(port));
}

// One server per shop folder: the second one (server or one-shot command) names the process that
// holds the folder and leaves with exit code 2; a lock left by a killed server is taken over.
TEST(ServerProcess, ASecondServerOnTheSameShopFolderIsRefused) {
  ensureApplication();
  TempShop shop;
  defineStations(shop, 2, freePort());
  ServerProcess first(shop.shop(), {});
  ASSERT_TRUE(first.says(QStringLiteral("running headless"))) << first.err().toStdString();

  for (const QStringList& args : {QStringList{}, QStringList{QStringLiteral("stations"), QStringLiteral("X"),
                                                             QStringLiteral("127.0.0.20"), QStringLiteral("1")}}) {
    ServerProcess second(shop.shop(), args);
    ASSERT_TRUE(second.ends());
    EXPECT_EQ(second.exitCode(), 2);
    EXPECT_TRUE(second.err().contains(QStringLiteral("process id %1").arg(first.pid()))) << second.err().toStdString();
    EXPECT_FALSE(second.out().contains(QStringLiteral("running headless")));
  }

  first.signal(SIGKILL);
  ASSERT_TRUE(first.ends());
  ServerProcess after(shop.shop(), {});
  EXPECT_TRUE(after.says(QStringLiteral("running headless"))) << after.err().toStdString();
}

// A port another program holds: the headless server says so and leaves with exit code 3 instead
// of running on nothing; a new shop (no server row) says that nothing listens.
TEST(ServerProcess, ATakenPortIsReportedAndANewShopSaysNothingListens) {
  ensureApplication();
  QTcpServer holder;
  ASSERT_TRUE(holder.listen(QHostAddress::AnyIPv4, 0));
  TempShop shop;
  defineStations(shop, 1, holder.serverPort());
  ServerProcess server(shop.shop(), {});
  ASSERT_TRUE(server.ends());
  EXPECT_EQ(server.exitCode(), 3);
  EXPECT_TRUE(server.err().contains(QStringLiteral("port %1 cannot be opened").arg(holder.serverPort())))
      << server.err().toStdString();
  EXPECT_FALSE(server.out().contains(QStringLiteral("running headless")));

  TempShop fresh;
  ServerProcess idle(fresh.shop(), {});
  ASSERT_TRUE(idle.says(QStringLiteral("running headless")));
  EXPECT_TRUE(idle.out().contains(QStringLiteral("not listening: no server is defined yet")));
}

// Preparing the stations opens no cash register: the first real start asks for the opening
// amount (headless, it opens register 1 and logs it).
TEST(ServerProcess, DefiningStationsOpensNoRegister) {
  ensureApplication();
  TempShop shop;
  defineStations(shop, 2, freePort());
  {
    Database db(shop.shop().file(QStringLiteral("Cronoleta.db")));
    EXPECT_EQ(db.scalar(QStringLiteral("Select Count(*) from Registro_Caixa")).toLongLong(), 0);
  }
  ServerProcess server(shop.shop(), {});
  EXPECT_TRUE(server.says(QStringLiteral("cash register 1 opened")));
}

// SIGTERM stops the windowed server in order with exit code 0, whether it waits on a start-up
// window (a new shop's first-start wizard) or runs with its main window; a second signal changes
// nothing, and the stations see their links closed.
TEST(ServerProcess, SigtermStopsTheWindowedServerWithoutAsking) {
  ensureApplication();
  {
    TempShop fresh;
    ServerProcess server(fresh.shop(), {}, /*windowed=*/true);
    // The lock is taken just before the signals are handled and the security dialog opens.
    ASSERT_TRUE(waitUntil([&] { return QFile::exists(fresh.path(QStringLiteral("cronoleta.lock"))); }, 20000));
    waitUntil([] { return false; }, 1000);
    server.signal(SIGTERM);
    ASSERT_TRUE(server.ends()) << server.out().toStdString();
    EXPECT_EQ(server.exitCode(), 0) << server.err().toStdString();
    // Stopped at the first-start wizard: the start-up went no further, so no register was opened
    // with an amount nobody gave.
    const QString database = fresh.shop().file(QStringLiteral("Cronoleta.db"));
    if (QFile::exists(database)) {
      Database db(database);
      EXPECT_EQ(db.scalar(QStringLiteral("Select Count(*) from Registro_Caixa")).toLongLong(), 0);
    }
  }
  TempShop shop;
  const quint16 port = freePort();
  defineStations(shop, 2, port);
  OperatorFiles files(shop.shop().systemFolder(), password_hash::Cost::minimum());
  ASSERT_TRUE(files.save(QStringLiteral("Joana"), QStringLiteral("segredo"), true));
  ASSERT_TRUE(files.setPasswordFree(true));
  {
    ServerProcess opening(shop.shop(), {});  // opens the first register: no amount is asked below
    ASSERT_TRUE(opening.says(QStringLiteral("running headless")));
    opening.signal(SIGTERM);
    ASSERT_TRUE(opening.ends());
  }
  ServerProcess server(shop.shop(), {}, /*windowed=*/true);
  ASSERT_TRUE(server.says(QStringLiteral("running with its main window"))) << server.err().toStdString();
  StationProcess station(port, QStringLiteral("127.0.0.11"));
  ASSERT_TRUE(station.waitFor(QStringLiteral("station=01")));
  server.signal(SIGTERM);
  server.signal(SIGTERM);
  ASSERT_TRUE(server.ends()) << server.out().toStdString();
  EXPECT_EQ(server.exitCode(), 0) << server.err().toStdString();
  EXPECT_TRUE(station.waitFor(QStringLiteral("link closed")));
}

// The headless log carries texts, never language keys; with operators defined it says that it
// runs unattended and writes so in the activity log of the operator last at the counter.
TEST(ServerProcess, HeadlessWithOperatorsRunsUnattendedAndSaysSo) {
  ensureApplication();
  TempShop shop;
  defineStations(shop, 1, freePort());
  OperatorFiles files(shop.shop().systemFolder(), password_hash::Cost::minimum());
  ASSERT_TRUE(files.save(QStringLiteral("Joana"), QStringLiteral("segredo"), true));
  GravarINI(shop.shop().configIni(), QStringLiteral("Log"), QStringLiteral("Usuário"), QStringLiteral("Joana"));
  ServerProcess server(shop.shop(), {});
  ASSERT_TRUE(server.says(QStringLiteral("running headless")));
  EXPECT_TRUE(server.out().contains(QStringLiteral("running unattended")));
  QFile log(files.activityLogPath(QStringLiteral("Joana")));
  ASSERT_TRUE(log.open(QIODevice::ReadOnly));
  EXPECT_TRUE(QString::fromUtf8(log.readAll()).contains(QStringLiteral("funcionando sem operador")));
  server.signal(SIGTERM);
  ASSERT_TRUE(server.ends());
  EXPECT_EQ(server.exitCode(), 0);
  EXPECT_FALSE(server.out().contains(QRegularExpression(QStringLiteral("(frm|Frm)[a-z_]+/MsgBox"))))
      << server.out().toStdString();
}

// A station run from a script file leaves once the script ended.
TEST(ServerProcess, AStationScriptEndsTheStation) {
  ensureApplication();
  TempShop shop;
  const quint16 port = freePort();
  defineStations(shop, 1, port);
  ServerProcess server(shop.shop(), {});
  ASSERT_TRUE(server.says(QStringLiteral("running headless")));
  const QString script = shop.writeFile(QStringLiteral("station.txt"), "chat hello\n");
  QTemporaryDir folder;
  QProcess station;
  station.start(QStringLiteral(CRONOLETA_STATION_BINARY),
                {QStringLiteral("--server"), QStringLiteral("127.0.0.1:%1").arg(port), QStringLiteral("--bind"),
                 QStringLiteral("127.0.0.11"), QStringLiteral("--dir"), folder.path(), QStringLiteral("--script"), script});
  ASSERT_TRUE(waitUntil([&] { return station.state() == QProcess::NotRunning; }, 15000))
      << station.readAllStandardOutput().toStdString();
  EXPECT_EQ(station.exitCode(), 0);
}

}  // namespace
