#include "sessions/credit_snapshot_writer.h"
#include "sessions/session_clock.h"
#include "sessions/session_ends.h"
#include "station_link/station_sessions.h"
#include "station_link_fixture.h"
#include "store/database/database.h"

namespace {

// The credit of running pre-paid codes reaches the database a share of the room at a time: every
// code within the snapshot period, no tick writing the whole room, and the last credit of a use
// in the transaction that frees its code.
class CreditSnapshotsTest : public StationLinkFixture {
 protected:
  static constexpr int kRoom = 20;  // more terminals than ticks in a period: some shares hold two

  void SetUp() override {
    StationLinkFixture::SetUp();
    startServer(kRoom);
    sessions().sessionClock().stop();  // the test ticks it
  }
  Database& db() { return server->database(); }
  StationSessions& sessions() { return server->sessions(); }
  static QString code(int t) { return QStringLiteral("0000000001%1").arg(t, 2, 10, QLatin1Char('0')); }
  QString stored(int t) {
    return db().scalar("Select Valor_Disponivel From Codigo_Acesso Where Codigo_Acesso=?", {code(t)}).toString();
  }
  // Terminal t runs its pre-paid code, which held 5,00 when the use started.
  void run(int t) {
    db().exec("Insert into Codigo_Acesso (Codigo_Acesso,status,Valor_Disponivel,Tipo_Codigo,URL,Data_Criacao,Vendido,"
              "Vinculado) values (?,'N','5,00','E','http://cafe','14/03/2026',1,0)",
              {code(t)});
    const StateTexts& s = link().terminals().texts();
    TerminalRecord& r = record(t);
    r.Estado_Link = s.linkUp;
    r.Status_Texto = s.sessionRunning;
    r.Tipo_Codigo = s.prepaidType;
    r.Codigo = code(t);
    r.Creditos = QStringLiteral("5,00");
    sessions().ends().codeChanged(t, QStringLiteral("-"), {}, {});
  }
  int written() {
    int n = 0;
    for (int t = 0; t < kRoom; ++t) n += stored(t) != QStringLiteral("5,00");
    return n;
  }
};

TEST_F(CreditSnapshotsTest, EveryRunningCreditIsWrittenWithinThePeriodAShareATick) {
  for (int t = 0; t < kRoom; ++t) run(t);
  // Each station reported a credit of its own.
  for (int t = 0; t < kRoom; ++t) record(t).Creditos = QStringLiteral("4,%1").arg(t, 2, 10, QLatin1Char('0'));
  SessionClock& clock = sessions().sessionClock();
  const int share = (kRoom + SessionClock::kSnapshotTicks - 1) / SessionClock::kSnapshotTicks;
  int before = 0;
  for (int tick = 0; tick < SessionClock::kSnapshotTicks; ++tick) {
    clock.tick();
    ASSERT_TRUE(sessions().snapshotWriter().waitForDone(10000));
    const int now = written();
    EXPECT_LE(now - before, share) << "tick " << tick;
    before = now;
  }
  EXPECT_EQ(written(), kRoom);
  for (int t = 0; t < kRoom; ++t) EXPECT_EQ(stored(t), QStringLiteral("4,%1").arg(t, 2, 10, QLatin1Char('0'))) << t;

  // The next period writes what was spent since; a credit that did not move is not written again.
  record(3).Creditos = QStringLiteral("2,50");
  for (int tick = 0; tick < SessionClock::kSnapshotTicks; ++tick) clock.tick();
  ASSERT_TRUE(sessions().snapshotWriter().waitForDone(10000));
  EXPECT_EQ(stored(3), "2,50");
  EXPECT_EQ(stored(4), "4,04");
}

TEST_F(CreditSnapshotsTest, AFinishedUseWritesItsLastCreditAsItFreesTheCode) {
  run(0);
  record(0).Creditos = QStringLiteral("3,20");  // reported after the last snapshot
  record(0).Codigo = QStringLiteral("-");
  sessions().ends().codeChanged(0, code(0), {}, {});
  // Written at once, on the server's connection, with the code freed.
  EXPECT_EQ(stored(0), "3,20");
  EXPECT_EQ(db().scalar("Select status From Codigo_Acesso Where Codigo_Acesso=?", {code(0)}).toString(), "N");
}

}  // namespace
