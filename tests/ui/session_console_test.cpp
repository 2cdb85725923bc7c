#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>

#include "integration/station_link_fixture.h"
#include "sessions/finished_connections.h"
#include "sessions/session_clock.h"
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
    T* c = w.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(c, nullptr) << name;
    return c;
  }
  bool runs(int t) { return record(t).sessionRuns(link().terminals().texts()); }
};

TEST_F(SessionConsoleTest, ReleasePauseDisconnectFromTheWindow) {
  startServer();
  server->database().exec("Insert into Codigo_Acesso (Codigo_Acesso,status,Valor_Disponivel,Tipo_Codigo,URL,Data_Criacao,"
                          "Vendido,Vinculado) values ('000000000077','N','5,00','E','www','14/03/2026',1,0)");
  MainWindow window(*server);
  window.resize(1280, 720);
  window.show();
  StationProcess a(port, "127.0.0.11");
  ASSERT_TRUE(a.waitFor("station=01"));
  a.command("rate 3600");
  ASSERT_TRUE(waitUntil([&] { return record(0).linkIsUp(link().terminals().texts()); }));

  auto* terminals = child<QComboBox>(window, "cmbterminal");
  ASSERT_EQ(terminals->count(), 4);
  EXPECT_EQ(terminals->itemText(0), "Todos os terminais");
  window.findChild<QTableView*>("tab_rede")->selectRow(0);
  EXPECT_EQ(terminals->currentIndex(), 1);
  child<QLineEdit>(window, "txtcodigo_acesso")->setText("77");
  child<QPushButton>(window, "cmdconecta_codigo")->click();
  ASSERT_TRUE(a.waitFor("released 000000000077")) << prompt.shown().join(' ').toStdString();
  ASSERT_TRUE(waitUntil([&] { return runs(0); }));
  EXPECT_TRUE(child<QLineEdit>(window, "txtcodigo_acesso")->text().isEmpty());

  auto* pause = child<QPushButton>(window, "cmdpausar");
  ASSERT_TRUE(waitUntil([&] { return pause->isEnabled(); }));
  pause->click();
  ASSERT_TRUE(a.waitFor("paused"));
  ASSERT_TRUE(waitUntil([&] { return record(0).Pausado == 255; }));
  EXPECT_EQ(pause->toolTip(), "Retoma a conexão (F6)");
  pause->click();
  ASSERT_TRUE(a.waitFor("resumed"));
  ASSERT_TRUE(waitUntil([&] { return pause->toolTip() == "Pausa a conexão (F6)"; }));

  server->sessions().sessionClock().tick();
  auto* ending = child<QTableView>(window, "tab_terminando");
  ASSERT_TRUE(waitUntil([&] {
    server->sessions().sessionClock().tick();
    return ending->model()->rowCount() == 1;
  }));
  EXPECT_EQ(ending->model()->index(0, 0).data().toString(), "1º");
  EXPECT_EQ(ending->model()->index(0, 1).data().toString(), record(0).Identificacao);
  EXPECT_EQ(ending->model()->index(0, 3).data().toString(), "--:--");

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
  EXPECT_TRUE(QDir(shop.shop().terminalsFolder()).entryList({"*_*.dat"}, QDir::Files).isEmpty());
}

TEST_F(SessionConsoleTest, ScreenshotsOfTheConsoleAtWorkInBothLanguages) {
  startServer();
  MainWindow window(*server);
  window.resize(1366, 720);
  window.show();
  StationProcess one(port, "127.0.0.11"), two(port, "127.0.0.12");
  ASSERT_TRUE(one.waitFor("station=01"));
  ASSERT_TRUE(two.waitFor("station=02"));
  one.command("report cod=000000000101 tcod=E hini=09:00:00 hdur=01:00:00 cred=3,25 nome=\"Ana Souza\" nick=ana "
              "gpr=Geral stus=C prog=Navegador serv=Internet paus=Nao");
  ASSERT_TRUE(waitUntil([&] { return record(0).Codigo == "000000000101"; }));
  server->sessions().finished().add("Terminal003", "000000000055", "Bruno", "bruno");
  server->sessions().sessionClock().tick();
  EXPECT_EQ(missingCaptions(&window, server->language()), QStringList());
  EXPECT_EQ(missingCaptions(&window, Language(server->shop().languagesFolder(), "English.tcl")), QStringList());
  const QString pt = saveScreenshot(&window, "frmprincipal_adm-console-portuguese");
  EXPECT_FALSE(pt.isEmpty());
  GravarINI(shop.shop().configIni(), "Config_Regional", "Idioma", "English.tcl");
  server->changeLanguage("English.tcl");
  EXPECT_EQ(child<QPushButton>(window, "cmdpausar")->toolTip(), "Pauses the session (F6)");
  EXPECT_EQ(child<QComboBox>(window, "cmbterminal")->itemText(0), "All terminals");
  const QString en = saveScreenshot(&window, "frmprincipal_adm-console-english");
  EXPECT_FALSE(en.isEmpty());
}

}  // namespace
