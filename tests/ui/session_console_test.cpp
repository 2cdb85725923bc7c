/*
 * Drives session work through the main window against live station processes. The tests release a
 * code, pause and resume it, transfer it to another station, disconnect it and pay the use from
 * the code's credit, and remove the finished connection. They also restart the server and close a
 * station that stops answering pings. The last test screenshots the busy console in both
 * languages. The fixture's helpers read a record's run and link state from the link's terminal
 * texts, read a field of an access code from the database, turn a displayed amount into a double,
 * and release a code on a chosen row of tab_rede.
 */
#include <QApplication>
#include <QComboBox>
#include <QInputDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>

#include "integration/station_link_fixture.h"
#include "sessions/finished_connections.h"
#include "sessions/session_clock.h"
#include "sessions/session_transfer.h"
#include "station_link/supervision/link_supervision.h"
#include "station_link/station_sessions.h"
#include "store/database/database.h"
#include "support/screenshot.h"
#include "support/window_captions.h"
#include "ui/main_window.h"
#include "ui/sessions/session_actions.h"

namespace {

// The operator works a session from the main window: releases a code on a reference station,
// pauses and resumes it, disconnects it, and finds it among the finished connections.
class SessionConsoleTest : public StationLinkFixture {
 protected:
  template <typename T>
  T* child(QWidget& w, const char* name) {
    // A missing widget is reported by name through EXPECT_NE, and whatever findChild found is
    // returned.
    T* c = w.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(c, nullptr) << name;
    return c;
  }
  bool runs(int t) { return record(t).sessionRuns(link().terminals().texts()); }
  bool linkUp(int t) { return record(t).linkIsUp(link().terminals().texts()); }
  QString codeField(const QString& code, const QString& field) {
    // The code is bound as a parameter, but the field name is joined into the SQL text, so it has
    // to be a column name that the test supplies.
    return server->database().scalar("Select " + field + " From Codigo_Acesso Where Codigo_Acesso=?", {code}).toString();
  }
  // Drops thousands dots and turns the decimal comma into a point: "1.234,56" becomes "1234,56",
  // then "1234.56", then 1234.56.
  static double money(QString text) { return text.remove('.').replace(',', '.').toDouble(); }
  // The operator picks the terminal's row in tab_rede, types a code and releases it.
  void releaseFromWindow(QWidget& window, int row, const QString& code) {
    // Selecting the row chooses the terminal before the code is typed and released.
    window.findChild<QTableView*>("tab_rede")->selectRow(row);
    child<QLineEdit>(window, "txtcodigo_acesso")->setText(code);
    child<QPushButton>(window, "cmdconecta_codigo")->click();
  }
};

TEST_F(SessionConsoleTest, ReleasePauseDisconnectFromTheWindow) {
  startServer();
  // A code with 5,00 available. Typing "77" in the window releases it, and the station reports it
  // padded to the twelve digits "000000000077".
  server->database().exec("Insert into Codigo_Acesso (Codigo_Acesso,status,Valor_Disponivel,Tipo_Codigo,URL,Data_Criacao,"
                          "Vendido,Vinculado) values ('000000000077','N','5,00','E','www','14/03/2026',1,0)");
  MainWindow window(*server);
  window.resize(1280, 720);
  window.show();
  StationProcess a(port, "127.0.0.11");
  ASSERT_TRUE(a.waitFor("station=01"));
  // At 3600 an hour the use costs 1,00 a second, so the 5,00 credit visibly drops within the wait
  // below.
  a.command("rate 3600");
  ASSERT_TRUE(waitUntil([&] { return record(0).linkIsUp(link().terminals().texts()); }));

  auto* terminals = child<QComboBox>(window, "cmbterminal");
  ASSERT_EQ(terminals->count(), 4);
  EXPECT_EQ(terminals->itemText(0), "Todos os terminais");
  window.findChild<QTableView*>("tab_rede")->selectRow(0);
  // Selecting row 0 moves the terminal box to index 1, because index 0 is the all-terminals entry.
  EXPECT_EQ(terminals->currentIndex(), 1);
  child<QLineEdit>(window, "txtcodigo_acesso")->setText("77");
  child<QPushButton>(window, "cmdconecta_codigo")->click();
  ASSERT_TRUE(a.waitFor("released 000000000077")) << prompt.shown().join(' ').toStdString();
  ASSERT_TRUE(waitUntil([&] { return runs(0); }));
  // The code field is emptied after a successful release.
  EXPECT_TRUE(child<QLineEdit>(window, "txtcodigo_acesso")->text().isEmpty());

  auto* pause = child<QPushButton>(window, "cmdpausar");
  ASSERT_TRUE(waitUntil([&] { return pause->isEnabled(); }));
  pause->click();
  ASSERT_TRUE(a.waitFor("paused"));
  ASSERT_TRUE(waitUntil([&] { return record(0).Pausado == 255; }));
  // While paused, the same button offers to resume, and its tooltip says so.
  EXPECT_EQ(pause->toolTip(), "Retoma a conexão (F6)");
  pause->click();
  ASSERT_TRUE(a.waitFor("resumed"));
  ASSERT_TRUE(waitUntil([&] { return pause->toolTip() == "Pausa a conexão (F6)"; }));

  server->sessions().sessionClock().tick();
  auto* ending = child<QTableView>(window, "tab_terminando");
  // The clock ticks inside the wait too, so each check sees a refreshed list of ending sessions.
  ASSERT_TRUE(waitUntil([&] {
    server->sessions().sessionClock().tick();
    return ending->model()->rowCount() == 1;
  }));
  EXPECT_EQ(ending->model()->index(0, 0).data().toString(), "1º");
  EXPECT_EQ(ending->model()->index(0, 1).data().toString(), record(0).Identificacao);
  EXPECT_EQ(ending->model()->index(0, 3).data().toString(), "--:--");

  // Waits up to 4 s for the credit to move off 5,00, so the disconnect has something to charge.
  ASSERT_TRUE(waitUntil([&] { return record(0).Creditos != "5,00"; }, 4000));
  child<QPushButton>(window, "cmddesconectar")->click();
  ASSERT_TRUE(a.waitFor("use ended: disconnected"));
  auto* finished = child<QTableView>(window, "tab_finalizadas");
  ASSERT_TRUE(waitUntil([&] { return finished->model()->rowCount() == 1; }));
  EXPECT_EQ(finished->model()->index(0, 2).data().toString(), "000000000077");
  EXPECT_LT(server->database().scalar("Select Cdbl(Valor_Disponivel) From Codigo_Acesso").toDouble(), 5.0);

  // Removing it from the list deletes its file.
  finished->selectRow(0);
  window.findChild<QAction*>("mnuretirar_lista_fnl")->trigger();
  EXPECT_EQ(finished->model()->rowCount(), 0);
  // The finished connection's file matches *_*.dat in the terminals folder, and none are left
  // after removal.
  EXPECT_TRUE(QDir(shop.shop().terminalsFolder()).entryList({"*_*.dat"}, QDir::Files).isEmpty());
}

// The day of one code, from the counter: released, paused and resumed, moved to another
// station, disconnected and paid for out of its credit; the finished connection outlives a
// restart of the server; a station that goes silent is closed and its use comes back with it.
TEST_F(SessionConsoleTest, AUseFromReleaseToItsEndThroughTheWindowAndAStationThatComesBack) {
  config("Tempo Ping", "Ping", "600000");  // the test runs the supervision's passes itself
  startServer();
  for (const char* code : {"000000000077", "000000000078"})
    server->database().exec("Insert into Codigo_Acesso (Codigo_Acesso,status,Valor_Disponivel,Tipo_Codigo,URL,"
                            "Data_Criacao,Vendido,Vinculado) values (?,'N','50,00','E','www','14/03/2026',1,0)",
                            {QString::fromLatin1(code)});
  // Station a gets a reconnect option, which lets it come back by itself after the server restart
  // and after its link is closed.
  StationProcess a(port, "127.0.0.11", {"--reconnect", "300"}), b(port, "127.0.0.12");
  ASSERT_TRUE(a.waitFor("station=01"));
  ASSERT_TRUE(b.waitFor("station=02"));
  a.command("rate 360");  // 0,10 a second
  b.command("rate 360");
  ASSERT_TRUE(waitUntil([&] { return linkUp(0) && linkUp(1); }));
  const QString code = "000000000077";
  {
    MainWindow window(*server);
    window.show();
    releaseFromWindow(window, 0, "77");
    ASSERT_TRUE(a.waitFor("log row")) << prompt.shown().join(' ').toStdString();
    // The start time reads "-" until the station reports the use, so the test waits for a real
    // value before it remembers it.
    ASSERT_TRUE(waitUntil([&] { return runs(0) && record(0).Hora_Inicial != "-"; }));
    auto* pause = child<QPushButton>(window, "cmdpausar");
    ASSERT_TRUE(waitUntil([&] { return pause->isEnabled(); }));
    pause->click();
    ASSERT_TRUE(waitUntil([&] { return record(0).Pausado == 255; }));
    pause->click();
    ASSERT_TRUE(waitUntil([&] { return record(0).Pausado == 0 && record(0).Creditos != "50,00"; }, 5000));
    const QString start = record(0).Hora_Inicial;

    // The transfer: the operator picks the target in the question the window opens.
    const QString target = record(1).Identificacao;
    ASSERT_TRUE(waitUntil([&] {
      // Waits until the source terminal's file holds the code under Info/Codigo before asking for
      // the transfer.
      return LerINI(link().terminalFiles().fileOf(record(0).Identificacao), "Info", "Codigo") == code;
    }));
    bool moved = false;
    QObject::connect(&server->sessions().transfer(), &SessionTransfer::finished, [&](bool ok) { moved = ok; });
    // The question is modal, so click() does not return until it closes. The timer is queued first
    // and answers it from inside that modal loop.
    QTimer::singleShot(50, [&] {
      auto* question = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(question, nullptr);
      question->setTextValue(target);
      question->accept();
    });
    child<QPushButton>(window, "cmdtransferir")->click();
    ASSERT_TRUE(waitUntil([&] { return moved; }, 20000)) << prompt.shown().join(' ').toStdString();
    EXPECT_TRUE(a.output().contains("use ended: transferred"));
    ASSERT_TRUE(b.waitFor("use continued: row "));
    ASSERT_TRUE(waitUntil([&] { return runs(1) && record(1).Codigo == code; }));
    // The start time carries over, and Log still has one row: the use continues at the target
    // instead of starting again.
    EXPECT_EQ(record(1).Hora_Inicial, start);
    EXPECT_EQ(server->database().scalar("Select Count(*) From Log").toInt(), 1);

    // Paused, its amount stands still; disconnected, the code pays what the use cost.
    waitUntil([] { return false; }, 3500);  // the use runs on at the target
    // Row 1 is the target station, which now carries the use, so pause and disconnect act there.
    window.findChild<QTableView*>("tab_rede")->selectRow(1);
    ASSERT_TRUE(waitUntil([&] { return pause->isEnabled(); }));
    pause->click();
    ASSERT_TRUE(waitUntil([&] { return record(1).Pausado == 255; }));
    child<QPushButton>(window, "cmddesconectar")->click();
    ASSERT_TRUE(b.waitFor("use ended: disconnected"));
    ASSERT_TRUE(b.waitFor("completed: 1")) << b.output().toStdString();  // the station's own completion of the row
    // The code's status goes back to "N" once the use is paid and closed.
    ASSERT_TRUE(waitUntil([&] { return codeField(code, "status") == "N"; }));
    // The cost is read from the one Log row and converted with money().
    const double cost = money(server->database().scalar("Select valor_total From Log").toString());
    EXPECT_GT(cost, 0.301);  // more than the tolerance below: the check can fail
    // The credit the station carried over may be a report or two (0,10 a second) older than
    // the duration it carried, on a busy machine.
    EXPECT_NEAR(money(codeField(code, "Valor_Disponivel")), 50.0 - cost, 0.301);
    auto* finished = child<QTableView>(window, "tab_finalizadas");
    ASSERT_TRUE(waitUntil([&] { return finished->model()->rowCount() == 1; }));
    EXPECT_EQ(finished->model()->index(0, 2).data().toString(), code);
  }

  // A restart: the finished connection is listed again; station a comes back by itself.
  bool stopped = false;
  // Connected before shutdown(), and the server is destroyed only after stopped fires, so it is
  // not torn down halfway.
  QObject::connect(server.get(), &Server::stopped, [&stopped] { stopped = true; });
  server->shutdown();
  ASSERT_TRUE(waitUntil([&] { return stopped; }));
  server.reset();
  // A new server on the same shop, clock and prompt. The finished connection is listed again from
  // what the first server left in the shop.
  server = std::make_unique<Server>(shop.shop(), clock, prompt, testServerOptions());
  QString why;
  ASSERT_TRUE(server->start(&why)) << why.toStdString();
  MainWindow window(*server);
  window.show();
  auto* finished = child<QTableView>(window, "tab_finalizadas");
  ASSERT_EQ(finished->model()->rowCount(), 1);
  EXPECT_EQ(finished->model()->index(0, 2).data().toString(), code);
  ASSERT_TRUE(a.waitFor("reconnecting"));
  ASSERT_TRUE(waitUntil([&] { return linkUp(0); }));

  // A station that stops answering pings is closed; its use comes back when it reconnects.
  releaseFromWindow(window, 0, "78");
  ASSERT_TRUE(waitUntil([&] { return runs(0) && record(0).Codigo == "000000000078"; }))
      << prompt.shown().join(' ').toStdString();
  a.command("pings off");
  ASSERT_TRUE(a.waitFor("pings ignored"));
  const int closedBefore = a.output().count("link closed");
  // Up to 40 supervision passes run by hand, 30 ms apart, stopping once the link is down. The long
  // ping interval keeps the timer from running them on its own.
  for (int pass = 0; pass < 40 && linkUp(0); ++pass) {
    server->sessions().supervision().Ping_Temp_Timer();
    waitUntil([] { return false; }, 30);
  }
  ASSERT_FALSE(linkUp(0));
  EXPECT_FALSE(runs(0));
  // Counting "link closed" before and after tells a new close apart from one earlier in the
  // output, such as the restart.
  ASSERT_TRUE(waitUntil([&] { return a.output().count("link closed") > closedBefore; }));
  ASSERT_TRUE(waitUntil([&] { return linkUp(0) && runs(0) && record(0).Codigo == "000000000078"; }))
      << a.output().toStdString();
  // Once the station is back and code 78 runs again, its status reads "S".
  EXPECT_TRUE(waitUntil([&] { return codeField("000000000078", "status") == "S"; }));
}

TEST_F(SessionConsoleTest, ScreenshotsOfTheConsoleAtWorkInBothLanguages) {
  startServer();
  MainWindow window(*server);
  window.resize(1366, 720);
  window.show();
  StationProcess one(port, "127.0.0.11"), two(port, "127.0.0.12");
  ASSERT_TRUE(one.waitFor("station=01"));
  ASSERT_TRUE(two.waitFor("station=02"));
  // A report injected by hand fills record 0 with a running use, so the screenshot shows a busy
  // station.
  one.command("report cod=000000000101 tcod=E hini=09:00:00 hdur=01:00:00 cred=3,25 nome=\"Ana Souza\" nick=ana "
              "gpr=Geral stus=C prog=Navegador serv=Internet paus=Nao");
  ASSERT_TRUE(waitUntil([&] { return record(0).Codigo == "000000000101"; }));
  // One finished connection is added so that tab_finalizadas has a row in the screenshot.
  server->sessions().finished().add("Terminal003", "000000000055", "Bruno", "bruno");
  server->sessions().sessionClock().tick();
  EXPECT_EQ(missingCaptions(&window, server->language()), QStringList());
  EXPECT_EQ(missingCaptions(&window, Language(server->shop().languagesFolder(), "English.tcl")), QStringList());
  const QString pt = saveScreenshot(&window, "frmprincipal_adm-console-portuguese");
  EXPECT_FALSE(pt.isEmpty());
  // The language is written to config.ini and the running server is switched. The tooltip and the
  // all-terminals entry then change without rebuilding the window.
  GravarINI(shop.shop().configIni(), "Config_Regional", "Idioma", "English.tcl");
  server->changeLanguage("English.tcl");
  EXPECT_EQ(child<QPushButton>(window, "cmdpausar")->toolTip(), "Pauses the session (F6)");
  EXPECT_EQ(child<QComboBox>(window, "cmbterminal")->itemText(0), "All terminals");
  const QString en = saveScreenshot(&window, "frmprincipal_adm-console-english");
  EXPECT_FALSE(en.isEmpty());
}

}  // namespace
