/*
 * Checks the administration main window built on a started server: its translated captions, grid
 * headers and status labels, the clock-driven date label, a screenshot per language, the close
 * prompt and minimised start-up. Each test gets a fresh ServerFixture whose clock the test
 * advances and whose prompt returns scripted answers. SetUp makes sure a Qt application exists
 * before any widget is built. Widgets are looked up by object name, so renaming one in the window
 * breaks these lookups.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QMenu>
#include <QStandardItemModel>
#include <QTableView>
#include <QTimer>

#include "support/qt_app.h"
#include "support/screenshot.h"
#include "support/server_fixture.h"
#include "support/window_captions.h"
#include "ui/main_window.h"
#include "ui/translate_window.h"

namespace {

// Reads the caption the view's model gives for a horizontal header section; the view must already
// have a model, since view->model() is used without a check.
QString header(QTableView* view, int column) { return view->model()->headerData(column, Qt::Horizontal).toString(); }

class MainWindowTest : public ::testing::Test {
 protected:
  // Widgets cannot be built before a QApplication exists, so this runs before each test body
  // constructs MainWindow.
  void SetUp() override { ensureApplication(); }
  // Each test gets its own fixture; f.start() returns the server the window takes its language,
  // shop and clock from.
  ServerFixture f;
};

}  // namespace

TEST_F(MainWindowTest, PortugueseCaptionsGridsAndStatusLine) {
  Server& server = f.start();
  MainWindow window(server);
  window.show();
  EXPECT_EQ(window.windowTitle(), "Cronoleta - Administração");
  auto* grid = window.findChild<QTableView*>("tab_rede");
  ASSERT_NE(grid, nullptr);
  // The network grid starts with its full set of header columns but no terminal rows.
  EXPECT_EQ(grid->model()->columnCount(), 17);
  EXPECT_EQ(grid->model()->rowCount(), 0);
  EXPECT_EQ(header(grid, 0), "Terminal");
  EXPECT_EQ(header(grid, 13), "Comunicação");
  EXPECT_EQ(header(grid, 14), "Situação");
  auto* finished = window.findChild<QTableView*>("tab_finalizadas");
  ASSERT_NE(finished, nullptr);
  EXPECT_EQ(header(finished, 1), "Identificação");
  // The date label shows the fixture clock's starting time in the default day-first order.
  EXPECT_EQ(window.findChild<QLabel*>("lbldatahora")->text(), "14/03/2026 - 10:00");
  EXPECT_EQ(window.findChild<QLabel*>("lblcontador")->text(), "0 em uso   |   0 livres   |   0 sem comunicação");
  EXPECT_EQ(window.findChild<QLabel*>("lblclientes_espera")->text(), "0");
  EXPECT_EQ(window.findChild<QMenu*>("mnucaixa")->title(), "Cai&xa");
  EXPECT_TRUE(window.findChild<QAction*>("mnuconfiguracoes_gerais")->isEnabled());
  EXPECT_FALSE(window.findChild<QAction*>("mnuiniciar_caixa")->isEnabled());
  // missingCaptions lists the widgets whose caption a language file lacks; checking the server's
  // language and the English file keeps both translations complete.
  EXPECT_EQ(missingCaptions(&window, server.language()), QStringList());
  EXPECT_EQ(missingCaptions(&window, Language(server.shop().languagesFolder(), "English.tcl")), QStringList());
}

TEST_F(MainWindowTest, DateTimeFollowsTheClockAndTheConfiguredOrder) {
  // A United States English locale makes the date label use month-first order, unlike the
  // day-first order checked in the first test.
  Server& server = f.start(QLocale(QLocale::English, QLocale::UnitedStates));
  MainWindow window(server);
  auto* label = window.findChild<QLabel*>("lbldatahora");
  EXPECT_EQ(label->text(), "03/14/2026 - 10:00");
  // 61 seconds carries the clock past the next whole minute, so the label's minute must change on
  // the next tick.
  f.clock.advanceMs(61'000);
  auto* timer = window.findChild<QTimer*>("Temp_Relogio");
  ASSERT_NE(timer, nullptr);
  EXPECT_TRUE(timer->isActive());
  timer->start(1);  // the next tick without waiting a second
  // Events are pumped until the label changes or five seconds pass, so a stopped timer fails the
  // check below instead of hanging the test.
  QElapsedTimer waited;
  waited.start();
  while (label->text() != "03/14/2026 - 10:01" && waited.elapsed() < 5000) QCoreApplication::processEvents();
  EXPECT_EQ(label->text(), "03/14/2026 - 10:01");
}

TEST_F(MainWindowTest, ScreenshotsShowEachLanguage) {
  // A second fixture with its own shop folder, whose config selects the English language file,
  // runs beside the Portuguese one.
  ServerFixture english;
  english.shop.writeFile("config.ini", "[Config_Regional]\nIdioma=English.tcl\n");
  Server& pt = f.start();
  Server& en = english.start();
  MainWindow ptWindow(pt);
  MainWindow enWindow(en);
  EXPECT_EQ(header(ptWindow.findChild<QTableView*>("tab_rede"), 1), "Código");
  EXPECT_EQ(ptWindow.findChild<QLabel*>("lbldatahora")->text(), "14/03/2026 - 10:00");
  for (MainWindow* w : {&ptWindow, &enWindow}) {
    // Both windows get the same size, so their screenshots differ only in what is drawn.
    w->resize(1280, 720);
    w->show();
  }
  EXPECT_EQ(enWindow.windowTitle(), "Cronoleta - Administration");
  EXPECT_NE(ptWindow.windowTitle(), enWindow.windowTitle());
  EXPECT_EQ(header(enWindow.findChild<QTableView*>("tab_rede"), 14), "Status");
  EXPECT_EQ(enWindow.findChild<QMenu*>("mnucaixa")->title(), "Ca&sh");
  const QString ptShot = saveScreenshot(&ptWindow, "frmprincipal_adm-portuguese");
  const QString enShot = saveScreenshot(&enWindow, "frmprincipal_adm-english");
  EXPECT_FALSE(ptShot.isEmpty());
  EXPECT_FALSE(enShot.isEmpty());
  EXPECT_NE(QImage(ptShot), QImage(enShot));
}

TEST_F(MainWindowTest, ShutdownAsksAndStopsOnlyOnYes) {
  Server& server = f.start();
  MainWindow window(server);
  window.show();
  auto* timer = window.findChild<QTimer*>("Temp_Relogio");
  // With the prompt answering no, the close is refused and both the server and the clock timer
  // keep running.
  f.prompt.answer(false);
  EXPECT_FALSE(window.close());
  EXPECT_TRUE(server.running());
  EXPECT_TRUE(timer->isActive());
  // Exactly one prompt is shown, recorded by form name and message key.
  EXPECT_EQ(f.prompt.shown(), QStringList{"frmprincipal_adm/MsgBox77"});

  // A yes answer lets the same close go through, stopping the server and the window's timer.
  f.prompt.answer(true);
  EXPECT_TRUE(window.close());
  EXPECT_FALSE(server.running());
  EXPECT_FALSE(timer->isActive());
}

TEST_F(MainWindowTest, StartsMinimisedWhenConfigured) {
  // Normal=0 under [Iniciar] asks for a minimised start; it is written before the server starts.
  f.shop.writeFile("config.ini", "[Iniciar]\nNormal=0\n");
  MainWindow window(f.start());
  // showAsConfigured applies the start-up setting, whereas show would not minimise the window.
  window.showAsConfigured();
  EXPECT_TRUE(window.isMinimized());
}
