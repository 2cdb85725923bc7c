// The headless server killed (SIGKILL) at random moments while stations insert and close their
// session rows: after a restart the database is intact, every row the server acknowledged is
// there as acknowledged, and no row is half-written. CRONOLETA_CRASH_ROUNDS sets the number of
// kills (3 by default; the documented longer run uses 50).
#include <QProcess>
#include <QRandomGenerator>
#include <map>

#include "station_link/wire/elements.h"
#include "station_link_fixture.h"
#include "store/database/database.h"

namespace {

class CrashSafetyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ensureApplication();
    ASSERT_NO_FATAL_FAILURE(defineRoomWithTheProgram(shop, 3));
    port = freePort();
    GravarINI(shop.shop().serverInf(), QStringLiteral("Servidor"), QStringLiteral("Porta"), QString::number(port));
  }

  bool startServer() {
    server = std::make_unique<QProcess>();
    QByteArray out;
    server->start(QStringLiteral(CRONOLETA_BINARY), {QStringLiteral("--headless"), QStringLiteral("--dir"), shop.shop().root()});
    return waitUntil([&] { return (out += server->readAllStandardOutput()).contains("running headless"); }, 20000);
  }

  // A request and its reply; "" when the link broke or no reply came.
  static QByteArray ask(QTcpSocket& s, const QByteArray& script, const QByteArray& parameters) {
    if (s.state() != QAbstractSocket::ConnectedState) return {};
    s.write(data_request::request(script, parameters));
    QByteArray got;
    waitUntil([&] { return (got += s.readAll()).contains("</resppd>") || s.state() != QAbstractSocket::ConnectedState; }, 3000);
    return got.contains("</resppd>") ? got : QByteArray();
  }

  TempShop shop;
  quint16 port = 0;
  std::unique_ptr<QProcess> server;
};

TEST_F(CrashSafetyTest, EveryAcknowledgedRowSurvivesAKill) {
  const int rounds = qEnvironmentVariableIsSet("CRONOLETA_CRASH_ROUNDS") ? qEnvironmentVariableIntValue("CRONOLETA_CRASH_ROUNDS") : 3;
  std::map<qint64, QByteArray> acknowledged;  // row key -> "S" (inserted) or "N" (closed)
  int counter = 0;
  for (int round = 0; round < rounds; ++round) {
    ASSERT_TRUE(startServer()) << "round " << round;
    std::vector<std::unique_ptr<QTcpSocket>> stations;
    for (int i = 1; i <= 3; ++i) {
      auto s = std::make_unique<QTcpSocket>();
      ASSERT_TRUE(s->bind(QHostAddress(QStringLiteral("127.0.0.1%1").arg(i))));
      s->connectToHost(QHostAddress::LocalHost, port);
      QByteArray got;
      ASSERT_TRUE(waitUntil([&] { return (got += s->readAll()).contains("</numid>"); }));
      stations.push_back(std::move(s));
    }
    // The kill comes at a random moment of the traffic.
    const int killAfterMs = 300 + int(QRandomGenerator::global()->bounded(900));
    QTimer::singleShot(killAfterMs, server.get(), [this] { server->kill(); });
    bool alive = true;
    while (alive) {
      for (auto& s : stations) {
        const QByteArray code = QByteArray::number(++counter).rightJustified(12, '0');
        const QByteArray inserted = ask(*s, "InserirLog", "<Insert><Codigo_Acesso>" + code + "</Codigo_Acesso><Nome>Cliente " +
                                                              code + "</Nome><Tipo_Codigo>E</Tipo_Codigo></Insert>");
        const QByteArray key = wire::element(inserted, "ACod").value_or(QByteArray());
        if (inserted.contains("<Insert>1</Insert>")) acknowledged[key.toLongLong()] = "S";
        const QByteArray closed = ask(*s, "Atualizar", "<Update>UPDATE Log SET hora_f='10:30:00', tempo_total='00:30:00', "
                                                       "valor_total='1,00', status='N' WHERE codigo=" + key + "</Update>");
        if (closed.contains("<Update>1</Update>")) acknowledged[key.toLongLong()] = "N";
        if (inserted.isEmpty() || closed.isEmpty()) alive = false;
      }
    }
    ASSERT_TRUE(waitUntil([&] { return server->state() == QProcess::NotRunning; }));
    EXPECT_EQ(server->exitStatus(), QProcess::CrashExit) << "round " << round;
  }
  ASSERT_FALSE(acknowledged.empty());

  ASSERT_TRUE(startServer());  // the start after the last kill opens and upgrades the database
  server->terminate();
  ASSERT_TRUE(waitUntil([&] { return server->state() == QProcess::NotRunning; }));

  Database db(shop.shop().file(QStringLiteral("Cronoleta.db")), std::make_shared<RegionalFormat>());
  EXPECT_EQ(db.scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
  for (const auto& [key, status] : acknowledged) {
    const auto rows = db.query(QStringLiteral("Select * from Log Where codigo=?"), {key});
    ASSERT_EQ(rows.size(), 1u) << "row " << key;
    // A close that was written but not acknowledged before the kill may have happened too.
    if (status == "N") {
      EXPECT_EQ(rows.front().text(QStringLiteral("status")), QStringLiteral("N")) << "row " << key;
    }
  }
  // No row half-written: every row is a whole open row or a whole closed one.
  EXPECT_EQ(db.scalar(QStringLiteral("Select Count(*) from Log Where Codigo_Acesso Is Null Or Nome Is Null Or data Is Null "
                                     "Or (status='N' And (hora_f<>'10:30:00' Or valor_total<>'1,00')) "
                                     "Or (status='S' And hora_f<>'00:00:00') Or status Not In ('S','N')"))
                .toInt(),
            0);
}

}  // namespace
