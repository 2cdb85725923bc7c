/*
 * Drives the server's session handling end to end against real station processes: releases,
 * pauses, disconnects, refusals, reconnects, transfers, freeing of codes left in use, link
 * supervision and sounds. Each test starts the server from the fixture and inserts rows straight
 * into Codigo_Acesso, Links, Log or Lista_Espera. It connects StationProcess instances on loopback
 * addresses and then waits on the station's output text or on the server's terminal records.
 * waitUntil waits up to a time for a condition, so the checks tolerate the delay between server,
 * stations and snapshot writer. The scripted prompt records the message keys shown and supplies
 * the answers given to questions.
 */
#include <QDir>

#include "sessions/credit_snapshot_writer.h"
#include "sessions/finished_connections.h"
#include "sessions/release_checks.h"
#include "sessions/terminal_grid_model.h"
#include "sessions/session_clock.h"
#include "sessions/session_control.h"
#include "sessions/session_ends.h"
#include "sessions/session_transfer.h"
#include "station_link/station_sessions.h"
#include "station_link/supervision/link_supervision.h"
#include "station_link_fixture.h"
#include "support/plan_recorder.h"
#include "store/database/database.h"

namespace {

// The condition never holds, so this waits the full time and lets pending traffic arrive before a
// check that something was not sent.
void idle(int ms) { waitUntil([] { return false; }, ms); }

// Sessions released, paused, disconnected and moved from the counter, with real reference
// stations on the fixture's room of three terminals.
class SessionsTest : public StationLinkFixture {
 protected:
  Database& db() { return server->database(); }
  StationSessions& sessions() { return server->sessions(); }
  SessionControl& control() { return sessions().control(); }

  // Inserts a code with Vendido 1 and Vinculado 0 and the given status, credit and type, with
  // status N by default. Credit uses a decimal comma, as in 5,00, which is also the form codeField
  // reads back.
  void addCode(const QString& code, const QString& type, const QString& credit, const QString& status = "N") {
    db().exec("Insert into Codigo_Acesso (Codigo_Acesso,status,Valor_Disponivel,Tipo_Codigo,URL,Data_Criacao,Vendido,"
              "Vinculado) values (?,?,?,?,'http://cafe','14/03/2026',1,0)",
              {code, status, credit, type});
  }
  // Ties a customer name to a code in Links, taking Codigo from the database's next key for that
  // table. The release test expects the station to receive this name at login.
  void linkCustomer(const QString& name, const QString& code) {
    db().exec("Insert into Links (Codigo,Nome,Codigo_Acesso) values (?,?,?)", {db().nextKey("Links"), name, code});
  }
  // Reads one column of a code's row as text. The field name is pasted into the SQL, so only fixed
  // column names are passed here.
  QString codeField(const QString& code, const QString& field) {
    return db().scalar("Select " + field + " From Codigo_Acesso Where Codigo_Acesso=?", {code}).toString();
  }
  // Releases a code on terminal t through Enviar_Codigo with the service Internet. A short code
  // such as 77 comes back padded to 000000000077 in the station output.
  SessionControl::Outcome release(int t, const QString& code) { return control().Enviar_Codigo({t, code, "Internet"}); }
  // Both helpers compare the record's state with the current language's texts, so they keep
  // working after a language change.
  bool linkUp(int t) { return record(t).linkIsUp(link().terminals().texts()); }
  bool runs(int t) { return record(t).sessionRuns(link().terminals().texts()); }
  // Flattens a query into one string, with rows joined by newlines and cells by |. For example,
  // rows (0,S) and (1,N) become 0|S\n1|N, which lets a whole table be compared at once.
  QString table(const QString& sql) {
    QStringList rows;
    for (const Row& r : db().query(sql)) {
      QStringList cells;
      for (int i = 0; i < r.size(); ++i) cells << r.at(i).toString();
      rows << cells.join(u'|');
    }
    return rows.join(u'\n');
  }
};

TEST_F(SessionsTest, AReleasedUseIsPausedDisconnectedListedAndPaysForItsCredit) {
  startServer();
  addCode("000000000077", "E", "5,00");
  linkCustomer("Ana Souza", "000000000077");
  StationProcess a(port, "127.0.0.11");
  ASSERT_TRUE(a.waitFor("station=01"));
  a.command("rate 3600");  // 1,00 a second
  ASSERT_TRUE(waitUntil([&] { return linkUp(0); }));

  // If the release is refused, the prompt keys shown are printed to explain the failure.
  ASSERT_EQ(release(0, "77"), SessionControl::Outcome::Sent) << prompt.shown().join(' ').toStdString();
  ASSERT_TRUE(a.waitFor("released 000000000077 transfer=0"));
  ASSERT_TRUE(a.waitFor("login accepted: name=Ana Souza")) << a.output().toStdString();
  // The station's report arrives after the release message, so the test waits until the record
  // both runs and carries the padded code.
  ASSERT_TRUE(waitUntil([&] { return runs(0) && record(0).Codigo == "000000000077"; }));
  EXPECT_TRUE(waitUntil([&] { return codeField("000000000077", "status") == "S"; }));
  // A plain release sends bloqid, LibDeb and Transf as 0.
  EXPECT_TRUE(a.output().contains("<acao>Conectar</acao><Cod>000000000077</Cod><serv>Internet</serv><bloqid>0</bloqid>"
                                  "<LibDeb>0</LibDeb><Transf>0</Transf>"));

  // As these calls show, pauseButton returns false when it pauses and true when it resumes.
  // Pausado reads 255 while the use is paused and 0 after it resumes.
  EXPECT_FALSE(control().pauseButton(0, false));
  ASSERT_TRUE(a.waitFor("paused"));
  EXPECT_TRUE(waitUntil([&] { return record(0).Pausado == 255; }));
  EXPECT_TRUE(control().pauseButton(0, false));
  ASSERT_TRUE(a.waitFor("resumed"));
  EXPECT_TRUE(waitUntil([&] { return record(0).Pausado == 0; }));

  // Waits up to 4000 ms for the station to report credit other than the starting 5,00 or -, so the
  // disconnect has spent credit to charge.
  ASSERT_TRUE(waitUntil([&] { return record(0).Creditos != "5,00" && record(0).Creditos != "-"; }, 4000));
  ASSERT_TRUE(control().disconnectButton(0));
  ASSERT_TRUE(a.waitFor("use ended: disconnected"));
  ASSERT_TRUE(waitUntil([&] { return sessions().finished().rowCount() == 1; }));
  EXPECT_EQ(sessions().finished().cell(0, FinishedConnections::Terminal), record(0).Identificacao);
  // The finished list shows the code wrapped in parentheses and spaces.
  EXPECT_EQ(sessions().finished().cell(0, FinishedConnections::Code), "( 000000000077 )");
  // The stored credit uses a decimal comma, so it is converted before comparing. It must lie below
  // the starting 5.0 and must not be negative.
  const double left = codeField("000000000077", "Valor_Disponivel").replace(',', '.').toDouble();
  EXPECT_LT(left, 5.0);
  EXPECT_GE(left, 0.0);
  EXPECT_EQ(codeField("000000000077", "status"), "N");
  EXPECT_TRUE(waitUntil([&] { return table("Select status From Log") == "N"; }));

  // A fresh FinishedConnections on the same shop folder reloads the list through
  // Recuperar_Log_Finalizadas. This shows the finished row was saved to the folder, not only held
  // in memory.
  FinishedConnections again(shop.shop(), clock);
  again.Recuperar_Log_Finalizadas();
  EXPECT_EQ(again.rowCount(), 1);
}

TEST_F(SessionsTest, OnlyWhatTheStationSpentIsTakenOffTheCodeAndARechargeStays) {
  startServer();
  addCode("000000000077", "E", "5,00");
  StationProcess a(port, "127.0.0.11");
  ASSERT_TRUE(a.waitFor("greeting"));
  // Sends a report with the given credit text and waits until the terminal record shows exactly
  // that text.
  auto report = [&](const char* credit) {
    a.command(QStringLiteral("report cod=000000000077 tcod=E cred=%1 nome=Ana stus=C").arg(QLatin1String(credit)));
    return waitUntil([&] { return record(0).Creditos == QLatin1String(credit); });
  };
  ASSERT_TRUE(report("5,00"));
  // The first report marks the code S even though the server sent no release.
  EXPECT_TRUE(waitUntil([&] { return codeField("000000000077", "status") == "S"; }));
  ASSERT_TRUE(report("4,00"));
  sessions().ends().snapshotCredits();  // written off the event loop
  EXPECT_TRUE(waitUntil([&] { return codeField("000000000077", "Valor_Disponivel") == "4,00"; }));
  // The operator recharges 5,00 while the use runs; the station reports the new credit.
  db().exec("UPDATE Codigo_Acesso SET Valor_Disponivel='9,00'");
  ASSERT_TRUE(report("9,00"));
  sessions().ends().snapshotCredits();
  // waitForDone lets the next check read the value after the background write instead of racing
  // it, so a late write of 4,00 would show here.
  ASSERT_TRUE(sessions().snapshotWriter().waitForDone(10000));
  EXPECT_EQ(codeField("000000000077", "Valor_Disponivel"), "9,00");
  ASSERT_TRUE(report("8,50"));
  // A report with every field set to - and stus=L ends the use and adds one finished row. The last
  // reported credit, 8,50, is what stays on the code.
  a.command("report cod=- tcod=- hini=- hdur=- vala=- nome=- nick=- gpr=- stus=L serv=-");
  ASSERT_TRUE(waitUntil([&] { return sessions().finished().rowCount() == 1; }));
  EXPECT_EQ(codeField("000000000077", "Valor_Disponivel"), "8,50");
  EXPECT_EQ(codeField("000000000077", "status"), "N");
}

TEST_F(SessionsTest, EveryRefusalLeavesCodesAndStationsAsTheyWere) {
  startServer();
  addCode("000000000011", "E", "5,00");
  addCode("000000000012", "E", "0,00");
  addCode("000000000013", "I", "0,00", "S");
  addCode("000000000014", "I", "0,00");
  linkCustomer("Ana Souza", "000000000011");
  StationProcess a(port, "127.0.0.11"), b(port, "127.0.0.12");
  ASSERT_TRUE(a.waitFor("station=01"));
  ASSERT_TRUE(b.waitFor("station=02"));
  b.command("report cod=000000000014 tcod=I nome=Bia stus=C");
  // Terminal index 1 already runs code 14, which makes releasing 14 on terminal index 0 one of the
  // refusals below.
  ASSERT_TRUE(waitUntil([&] { return linkUp(0) && record(1).Codigo == "000000000014"; }));
  // Snapshot of the whole code table, compared again after all the refusals.
  const QString codes = table("Select * From Codigo_Acesso Order By Codigo_Acesso");

  struct Case {
    int terminal;
    const char* code;
    const char* shown;
  };
  // The cases are an empty code, a code absent from the table, code 14 that another terminal runs,
  // code 13 stored with status S while no answer is scripted, code 12 of type E with 0,00 credit,
  // and code 11 on terminal index 2, which has no station.
  const Case cases[] = {
      {0, "", "frmprincipal_adm/MsgBox47"},   {0, "4711", "frmprincipal_adm/MsgBox39"},
      {0, "14", "frmprincipal_adm/MsgBox41"}, {0, "13", "frmprincipal_adm/MsgBox40"},
      {0, "12", "frmprincipal_adm/MsgBox42"}, {2, "11", "frmprincipal_adm/MsgBox44"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(release(c.terminal, c.code), SessionControl::Outcome::Refused) << c.code;
    EXPECT_EQ(prompt.shown().last(), c.shown) << c.code;
  }
  // A waiting-list row for an unrelated code is enough to refuse a release that would otherwise go
  // through.
  db().exec("Insert into Lista_Espera (Codigo,Nome,Nick,Codigo_Acesso) values (1,'Zé','ze','000000000099')");
  EXPECT_EQ(release(0, "11"), SessionControl::Outcome::Refused);
  EXPECT_EQ(prompt.shown().last(), "frmprincipal_adm/MsgBox36");
  EXPECT_EQ(table("Select * From Codigo_Acesso Order By Codigo_Acesso"), codes);
  idle(200);
  // Besides the unchanged table, the station must have received no action message at all.
  EXPECT_FALSE(a.output().contains("<acao>")) << a.output().toStdString();

  // A code left marked in use is freed once the operator agrees, then released.
  db().exec("Delete From Lista_Espera");
  prompt.answer(true);
  EXPECT_EQ(release(0, "13"), SessionControl::Outcome::Sent);
  EXPECT_TRUE(a.waitFor("released 000000000013"));
}

TEST_F(SessionsTest, ReconnectSendsTheCodeAfterTheChecksOfARelease) {
  startServer();
  addCode("000000000021", "I", "0,00");
  StationProcess a(port, "127.0.0.11");
  ASSERT_TRUE(a.waitFor("greeting"));
  ASSERT_TRUE(waitUntil([&] { return linkUp(0); }));
  // An empty code is refused with the same key a release uses.
  EXPECT_EQ(control().Reconectar_Codigo(0, ""), SessionControl::Outcome::Refused);
  EXPECT_EQ(prompt.shown().last(), "frmprincipal_adm/MsgBox47");
  EXPECT_EQ(control().Reconectar_Codigo(0, "21"), SessionControl::Outcome::Sent);
  // Unlike the release message, the Reconectar message has no serv element.
  ASSERT_TRUE(a.waitFor("<acao>Reconectar</acao><Cod>000000000021</Cod><bloqid>0</bloqid><LibDeb>0</LibDeb>"
                        "<Transf>0</Transf>"));
  ASSERT_TRUE(a.waitFor("reconnected 000000000021"));
  EXPECT_TRUE(waitUntil([&] { return runs(0) && record(0).Codigo == "000000000021"; }));
  // Now the code runs: a second reconnect elsewhere is refused.
  EXPECT_EQ(control().Reconectar_Codigo(1, "21"), SessionControl::Outcome::Refused);
  EXPECT_EQ(prompt.shown().last(), "frmprincipal_adm/MsgBox41");
}

TEST_F(SessionsTest, TheReconnectButtonRefusesAnAbsentStationAndAnotherCodeWhereAUseIsOpen) {
  startServer();
  addCode("000000000021", "I", "0,00");
  addCode("000000000077", "I", "0,00", "S");
  // An open Log row with status S for 77 is what makes that use count as still open.
  db().exec("Insert into Log (Codigo_Acesso,status) values ('000000000077','S')");
  StationProcess a(port, "127.0.0.11");
  ASSERT_TRUE(a.waitFor("greeting"));
  ASSERT_TRUE(waitUntil([&] { return linkUp(0); }));
  // Terminal 2 has no station.
  EXPECT_EQ(control().reconnectButton(1, "21"), SessionControl::Outcome::Refused);
  EXPECT_EQ(prompt.shown().last(), "frmprincipal_adm/MsgBox55_Reconectar");
  // Terminal 1 lost the use of 77, still open: another code is refused, its own goes.
  link().terminalFiles().writeInfo(record(0).Identificacao, "Codigo", "000000000077");
  EXPECT_EQ(control().reconnectButton(0, "21"), SessionControl::Outcome::Refused);
  EXPECT_EQ(prompt.shown().last(), "frmprincipal_adm/MsgBox54_Reconectar");
  idle(100);
  EXPECT_FALSE(a.output().contains("<acao>Reconectar</acao>"));
  prompt.answer(true);  // MsgBox40: the code left marked in use is freed
  // The scripted yes answers the question about the code left in use, so 77 is freed and sent.
  EXPECT_EQ(control().reconnectButton(0, "77"), SessionControl::Outcome::Sent) << prompt.shown().join(' ').toStdString();
  ASSERT_TRUE(a.waitFor("reconnected 000000000077"));
  ASSERT_TRUE(waitUntil([&] { return runs(0); }));
  // Once 77 runs on this terminal, a second press is refused with yet another key.
  EXPECT_EQ(control().reconnectButton(0, "77"), SessionControl::Outcome::Refused);
  EXPECT_EQ(prompt.shown().last(), "frmprincipal_adm/MsgBox56");
}

TEST_F(SessionsTest, AChangeOfLanguageSaysTheTerminalsStatesInTheNewTextsAtOnce) {
  startServer();
  StationProcess a(port, "127.0.0.11");
  ASSERT_TRUE(a.waitFor("greeting"));
  a.command("report cod=000000000001 tcod=I nome=Ana stus=C");
  ASSERT_TRUE(waitUntil([&] { return runs(0); }));
  // The expected strings are loaded from the English file on their own, not taken from the server.
  const Language english(server->shop().languagesFolder(), "English.tcl");
  auto en = [&](const char* key) { return english.text("frmprincipal_adm", key); };
  config("Config_Regional", "Idioma", "English.tcl");
  // No tick and no report happen between the change and the checks, so the records and the grid
  // must be re-expressed at once.
  server->changeLanguage("English.tcl");
  EXPECT_EQ(record(0).Status_Texto, en("String4"));
  EXPECT_EQ(record(0).Estado_Link, en("String49"));
  // Index 1 has no station, so its two texts differ from those of the running terminal at index 0.
  EXPECT_EQ(record(1).Estado_Link, en("String50"));
  EXPECT_EQ(record(1).Status_Texto, en("String53"));
  EXPECT_TRUE(runs(0));
  EXPECT_EQ(link().grid().cell(0, TerminalGridModel::Status), en("String4"));
  EXPECT_EQ(link().grid().cell(0, TerminalGridModel::Link), en("String49"));
  EXPECT_EQ(link().terminals().counts().running, 1);
}

// The clock ends a use whose code another terminal runs, also after ticks that found none.
TEST_F(SessionsTest, ATerminalRunningTheCodeAnotherRunsIsDisconnectedAfterQuietTicks) {
  startServer();
  addCode("000000000077", "E", "5,00");
  addCode("000000000078", "E", "5,00");
  StationProcess a(port, "127.0.0.11"), b(port, "127.0.0.12");
  ASSERT_TRUE(a.waitFor("station=01") && b.waitFor("station=02"));
  ASSERT_TRUE(waitUntil([&] { return linkUp(0) && linkUp(1); }));
  ASSERT_EQ(release(0, "77"), SessionControl::Outcome::Sent);
  ASSERT_EQ(release(1, "78"), SessionControl::Outcome::Sent);
  ASSERT_TRUE(waitUntil([&] { return runs(0) && runs(1) && record(1).Codigo == "000000000078"; }));
  // These two ticks see distinct codes on the two terminals, so they find nothing to end.
  sessions().sessionClock().tick();
  sessions().sessionClock().tick();
  record(1).Codigo = record(0).Codigo;  // as the second station would report the first one's code
  sessions().sessionClock().tick();
  ASSERT_TRUE(b.waitFor("use ended: disconnected")) << b.output().toStdString();
  // Only the terminal whose code was overwritten is disconnected; the first one keeps its use.
  EXPECT_FALSE(a.output().contains("use ended"));
}

TEST_F(SessionsTest, PauseAllTouchesOnlyBusyRunningTerminals) {
  startServer();
  StationProcess a(port, "127.0.0.11"), b(port, "127.0.0.12"), c(port, "127.0.0.13");
  for (auto* s : {&a, &b, &c}) ASSERT_TRUE(s->waitFor("greeting"));
  // Index 0 runs unpaused, index 2 runs paused and index 1 is only linked, with no use.
  a.command("report cod=000000000001 tcod=I nome=Ana stus=C paus=Nao");
  c.command("report cod=000000000003 tcod=I nome=Caio stus=C paus=Sim");
  ASSERT_TRUE(waitUntil([&] { return runs(0) && runs(2) && record(2).Pausado == 255 && linkUp(1); }));
  // Terminal -1 addresses them all. Pause-all reaches only index 0, so neither the idle nor the
  // already paused station gets a message.
  EXPECT_TRUE(control().pauseButton(-1, false));
  ASSERT_TRUE(a.waitFor("<paus>Sim</paus><todos>sim</todos>"));
  idle(200);
  EXPECT_FALSE(b.output().contains("<paus>"));
  EXPECT_FALSE(c.output().contains("<todos>"));
  // Resume-all goes to the paused ones only.
  EXPECT_FALSE(control().pauseButton(-1, true));
  ASSERT_TRUE(c.waitFor("<paus>N"));
  EXPECT_EQ(a.output().count("<todos>"), 1);
}

TEST_F(SessionsTest, CodesLeftInUseAreFreedExceptWhatRuns) {
  startServer();
  for (const char* code : {"0", "000000000001", "000000000002"}) {
    addCode(code, "I", "0,00", "S");
    db().exec("Insert into Log (Codigo_Acesso,status) values (?,'S')", {QString::fromLatin1(code)});
  }
  {
    // It runs every 900 ticks of the clock: it reads only the open rows, never the whole history.
    PlanRecorder recorder(db());
    control().Liberar_Codigos_Presos();
    const QStringList plans = recorder.plans("Log", true);
    ASSERT_FALSE(plans.empty());
    for (const QString& plan : plans) EXPECT_TRUE(plan.contains("Log_Aberto")) << plan.toStdString();
  }
  // After the first call, code 0 keeps S while the two long codes go to N, in both Codigo_Acesso
  // and Log.
  EXPECT_EQ(table("Select Codigo_Acesso, status From Codigo_Acesso Order By Codigo_Acesso"),
            "0|S\n000000000001|N\n000000000002|N");
  EXPECT_EQ(table("Select Codigo_Acesso, status From Log Order By Codigo_Acesso"), "0|S\n000000000001|N\n000000000002|N");

  db().exec("UPDATE Codigo_Acesso SET status='S'");
  db().exec("UPDATE Log SET status='S'");
  StationProcess a(port, "127.0.0.11");
  ASSERT_TRUE(a.waitFor("greeting"));
  a.command("report cod=000000000001 tcod=I nome=Ana stus=C");
  ASSERT_TRUE(waitUntil([&] { return record(0).Codigo == "000000000001"; }));
  // With 000000000001 reported running, code 0 goes to N this time, while the running code keeps
  // S.
  control().Liberar_Codigos_Presos();
  EXPECT_EQ(table("Select Codigo_Acesso, status From Codigo_Acesso Order By Codigo_Acesso"),
            "0|N\n000000000001|S\n000000000002|N");
}

TEST_F(SessionsTest, ATransferCarriesTheUseWithItsRowAndCredit) {
  startServer();
  addCode("000000000077", "E", "50,00");
  StationProcess a(port, "127.0.0.11"), b(port, "127.0.0.12");
  ASSERT_TRUE(a.waitFor("greeting"));
  ASSERT_TRUE(b.waitFor("greeting"));
  ASSERT_TRUE(waitUntil([&] { return linkUp(0) && linkUp(1); }));
  ASSERT_EQ(release(0, "77"), SessionControl::Outcome::Sent);
  ASSERT_TRUE(waitUntil([&] { return runs(0) && record(0).Hora_Inicial != "-"; }));
  ASSERT_TRUE(a.waitFor("log row"));
  // About a second of use passes before the terminal files are saved, so the start time copied to
  // the target comes from a session that is already running.
  idle(1200);
  link().saveTerminalFiles();
  const QString start = record(0).Hora_Inicial;

  bool finished = false, moved = false;
  // The comma operator sets both flags. The signal's argument tells whether the use moved.
  QObject::connect(&sessions().transfer(), &SessionTransfer::finished, [&](bool ok) { finished = true, moved = ok; });
  ASSERT_TRUE(sessions().transfer().start(0, 1)) << prompt.shown().join(' ').toStdString();
  ASSERT_TRUE(waitUntil([&] { return finished; }, 8000));
  EXPECT_TRUE(moved) << prompt.shown().join(' ').toStdString();
  EXPECT_TRUE(a.output().contains("use ended: transferred"));
  // The target is released with transfer=1 and continues the same Log row. The start time stays
  // the same, only one Log row exists, and no finished row is added.
  ASSERT_TRUE(b.waitFor("released 000000000077 transfer=1"));
  ASSERT_TRUE(b.waitFor("use continued: row ")) << b.output().toStdString();
  ASSERT_TRUE(waitUntil([&] { return runs(1) && record(1).Codigo == "000000000077"; }));
  EXPECT_EQ(record(1).Hora_Inicial, start);
  EXPECT_EQ(db().scalar("Select Count(*) From Log").toInt(), 1);
  EXPECT_EQ(sessions().finished().rowCount(), 0);
  idle(300);
  // After a pause, the single Log row still reads S, so the moved use stays open.
  EXPECT_EQ(table("Select status From Log"), "S");
}

// The release's question (a customer above the debt limit) is asked when the operator starts the
// transfer, while the source still runs the use; the release on the timer replays the answer.
TEST_F(SessionsTest, ATransferAsksTheReleaseQuestionsBeforeTheSourceLetsGo) {
  startServer();
  addCode("000000000077", "I", "0,00");
  linkCustomer("Ana Souza", "000000000077");
  ReleaseChecks checks;
  // Only this customer name counts as above the debt limit.
  checks.debtAboveLimit = [](const QString& name) { return name == "Ana Souza"; };
  StationProcess a(port, "127.0.0.11"), b(port, "127.0.0.12");
  ASSERT_TRUE(a.waitFor("greeting"));
  ASSERT_TRUE(b.waitFor("greeting"));
  ASSERT_TRUE(waitUntil([&] { return linkUp(0) && linkUp(1); }));
  ASSERT_EQ(release(0, "77"), SessionControl::Outcome::Sent);
  ASSERT_TRUE(a.waitFor("log row"));
  ASSERT_TRUE(waitUntil([&] { return runs(0) && record(0).Hora_Inicial != "-"; }));
  link().saveTerminalFiles();
  // The checks are installed after the first release, so that release asks no question.
  control().setChecks(checks);

  // No: nothing moves, the source keeps its use.
  prompt.clear();
  EXPECT_FALSE(sessions().transfer().start(0, 1));
  EXPECT_EQ(prompt.shown(), QStringList({"frmprincipal_adm/MsgBox43"}));
  idle(200);
  // After the refused question, no Desconectar reaches the source.
  EXPECT_FALSE(a.output().contains("<acao>Desconectar</acao>"));

  // Yes: asked once, at the start; the release carries the answer.
  prompt.clear();
  prompt.answer(true);
  bool finished = false, moved = false;
  QObject::connect(&sessions().transfer(), &SessionTransfer::finished, [&](bool ok) { finished = true, moved = ok; });
  ASSERT_TRUE(sessions().transfer().start(0, 1));
  EXPECT_EQ(prompt.shown(), QStringList({"frmprincipal_adm/MsgBox43"}));
  ASSERT_TRUE(waitUntil([&] { return finished; }, 8000));
  EXPECT_TRUE(moved) << prompt.shown().join(' ').toStdString();
  // Still exactly one prompt after the timed release, so the answer given at the start was reused
  // rather than asked again.
  EXPECT_EQ(prompt.shown(), QStringList({"frmprincipal_adm/MsgBox43"}));
  // The target's release carries LibDeb 1, the yes given to the debt question.
  ASSERT_TRUE(b.waitFor("<LibDeb>1</LibDeb><Transf>1</Transf>"));
  ASSERT_TRUE(b.waitFor("use continued: row "));
}

TEST_F(SessionsTest, ACodeTypedAtASecondTerminalBringsItsUseAlongWhenAutomaticTransferIsOn) {
  // The setting is written before startServer, so the start reads it.
  config("Auto Transf", "Ativo", "1");
  startServer();
  addCode("000000000077", "I", "0,00");
  StationProcess a(port, "127.0.0.11"), b(port, "127.0.0.12");
  ASSERT_TRUE(a.waitFor("greeting"));
  ASSERT_TRUE(b.waitFor("greeting"));
  a.command("login 000000000077");
  ASSERT_TRUE(a.waitFor("log row"));
  ASSERT_TRUE(waitUntil([&] { return runs(0) && linkUp(1); }));
  link().saveTerminalFiles();
  b.command("login 000000000077");
  // The second login is refused with AUTOTRANS while the use moves from the first station to the
  // second, and the Log keeps a single row.
  ASSERT_TRUE(b.waitFor("login refused: AUTOTRANS"));
  ASSERT_TRUE(a.waitFor("use ended: transferred"));
  ASSERT_TRUE(b.waitFor("use continued: row ")) << b.output().toStdString() << prompt.shown().join(' ').toStdString();
  ASSERT_TRUE(waitUntil([&] { return runs(1) && !runs(0); }));
  EXPECT_EQ(db().scalar("Select Count(*) From Log").toInt(), 1);
}

TEST_F(SessionsTest, ASilentSourceKeepsItsSessionWhole) {
  startServer();
  addCode("000000000077", "E", "5,00", "S");
  db().exec("Insert into Log (Codigo_Acesso,status) values ('000000000077','S')");
  StationProcess a(port, "127.0.0.11"), b(port, "127.0.0.12");
  ASSERT_TRUE(a.waitFor("greeting"));
  ASSERT_TRUE(b.waitFor("greeting"));
  // The source reports a use of hdur 00:05:00 on code 77 with credit 4.
  a.command("report cod=000000000077 tcod=E hini=10:00:00 hdur=00:05:00 cred=4 nome=Ana stus=C");
  ASSERT_TRUE(waitUntil([&] { return runs(0) && linkUp(1); }));
  // moved starts true, so a false value can only come from the finished signal.
  bool finished = false, moved = true;
  QObject::connect(&sessions().transfer(), &SessionTransfer::finished, [&](bool ok) { finished = true, moved = ok; });
  ASSERT_TRUE(sessions().transfer().start(0, 1));
  idle(200);
  EXPECT_FALSE(finished);
  // Moving the fake clock past kDurationLimitMs makes the server send the source a Desconectar
  // with DTrans 1.
  clock.advanceMs(SessionTransfer::kDurationLimitMs);
  ASSERT_TRUE(a.waitFor("<acao>Desconectar</acao><DTrans>1</DTrans>"));
  // The reported 00:05:00 is stored in the terminal file as 300, that is 5 × 60 seconds.
  EXPECT_EQ(LerINI(link().terminalFiles().fileOf(record(0).Identificacao), "Info", "Duração"), "300");

  // Past kReleaseLimitMs the transfer ends as failed. The Log row stays S, the credit stays 5,00
  // and the target receives no action.
  clock.advanceMs(SessionTransfer::kReleaseLimitMs);
  ASSERT_TRUE(waitUntil([&] { return finished; }));
  EXPECT_FALSE(moved);
  EXPECT_EQ(prompt.shown().last(), "frmprincipal_adm/MsgBox69");
  EXPECT_EQ(table("Select status From Log"), "S");
  EXPECT_EQ(codeField("000000000077", "Valor_Disponivel"), "5,00");
  EXPECT_FALSE(b.output().contains("<acao>"));
}

TEST_F(SessionsTest, ASilentStationIsClosedOnTheEleventhPassAfterItsPing) {
  config("Log_Info", "Ativo", "1");
  config("Tempo Ping", "Ping", "600000");  // the test runs the passes itself
  startServer();
  LinkSupervision& supervision = sessions().supervision();
  EXPECT_EQ(supervision.intervalMs(), 600000);
  StationProcess quiet(port, "127.0.0.11"), lively(port, "127.0.0.12");
  ASSERT_TRUE(quiet.waitFor("greeting"));
  ASSERT_TRUE(lively.waitFor("greeting"));
  // From now on the quiet station sends no ping answers but still sends reports.
  quiet.command("pings off");
  quiet.command("title Bloco de notas");  // a report without a ping answer
  ASSERT_TRUE(waitUntil([&] { return linkUp(0) && linkUp(1) && record(0).Programa == "Bloco de notas"; }));
  auto pass = [&] {
    supervision.Ping_Temp_Timer();
    idle(30);
  };
  for (int i = 0; i < 9; ++i) pass();  // counting up; the first qualifying pass only marks the link seen
  EXPECT_FALSE(quiet.output().contains("<trt>"));
  pass();
  // The tenth pass sends the quiet station the ping message, which the lively station answers.
  ASSERT_TRUE(quiet.waitFor("<p></p><trt>18<\\trt>"));
  ASSERT_TRUE(lively.waitFor("ping answered"));
  // Ten more passes without an answer only log a warning, and the link stays up.
  for (int i = 1; i <= 10; ++i) pass();
  EXPECT_TRUE(linkUp(0));
  EXPECT_TRUE(logFile().contains("Está quase perdendo o ping... " + record(0).Identificacao));
  pass();  // the eleventh after the ping
  EXPECT_TRUE(waitUntil([&] { return !linkUp(0); }));
  EXPECT_TRUE(logFile().contains("Perdeu o ping... " + record(0).Identificacao));
  EXPECT_TRUE(quiet.waitFor("link closed"));
  EXPECT_TRUE(linkUp(1));
  EXPECT_FALSE(logFile().contains(record(1).Identificacao));
  // The lively station answered, so its attempt counter is back at 0, and nothing about it is
  // logged.
  EXPECT_EQ(link().connections().at(record(1).Indice_Conexao).Tentativas_Ping, 0);
}

TEST_F(SessionsTest, TheFirstSpecialScreenOfAStationBeepsOnce) {
  startServer();
  // A reference is kept before ownership moves into the server, so the played sounds can be read
  // afterwards.
  auto player = std::make_unique<RecordingSoundPlayer>(server->settings(), server->cache());
  RecordingSoundPlayer& sounds = *player;
  server->setSoundPlayer(std::move(player));
  StationProcess a(port, "127.0.0.11");
  ASSERT_TRUE(a.waitFor("greeting"));
  a.command("title Tela de bloqueio");
  ASSERT_TRUE(waitUntil([&] { return record(0).Programa == "Tela de bloqueio"; }));
  sessions().sessionClock().tick();
  sessions().sessionClock().tick();
  // Two ticks on the same screen play one beep, not two.
  ASSERT_EQ(sounds.played.size(), 1);
  EXPECT_TRUE(sounds.played.front().endsWith("Beep.wav"));
  a.command("title Navegador");
  ASSERT_TRUE(waitUntil([&] { return record(0).Programa == "Navegador"; }));
  sessions().sessionClock().tick();
  a.command("title Tela de bloqueio");
  ASSERT_TRUE(waitUntil([&] { return record(0).Programa == "Tela de bloqueio"; }));
  sessions().sessionClock().tick();
  // Leaving the screen and entering it again plays a second beep, which brings the total to 2.
  EXPECT_EQ(sounds.played.size(), 2);
}

TEST_F(SessionsTest, NetworkLevelOneGivesFiveSecondsAndFifteen) {
  config("Tempo Rede", "Nivel", "1");
  startServer();
  // The same level gives the same values at server start in the start-up test.
  EXPECT_EQ(sessions().supervision().intervalMs(), 5000);
  EXPECT_EQ(sessions().supervision().answerLimit(), 15);
}

}  // namespace
