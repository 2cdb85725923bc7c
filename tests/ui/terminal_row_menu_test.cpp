/*
 * Starts a server with four terminals and links three station processes on loopback addresses. Two
 * of them receive session reports: one running and one paused. The test then asks the main
 * window's TerminalRowMenu for each row's context menu and compares its actions, by object name
 * and enabled state, with what each terminal's state should offer. It also checks that a long
 * customer name fits its grid column at 1280x720, and that a menu action runs the console's
 * command on its own row's terminal.
 */
#include <QAction>
#include <QMenu>
#include <QTableView>

#include "integration/station_link_fixture.h"
#include "sessions/terminal_grid_model.h"
#include "support/screenshot.h"
#include "ui/main_window.h"
#include "ui/stations/terminal_row_menu.h"

namespace {

class TerminalRowMenuTest : public StationLinkFixture {};

// What each entry of a row's menu is: enabled or not, and its text.
std::map<QString, bool> enabledEntries(QMenu& menu) {
  std::map<QString, bool> out;
  for (QAction* a : menu.actions())
    if (!a->isSeparator()) out[a->objectName()] = a->isEnabled();
  return out;
}

// A running session, a paused one, a free terminal and one without link: the menu of each row
// offers what applies to that terminal, as the console's buttons do; the grid shows the whole
// name and the duration with its seconds.
TEST_F(TerminalRowMenuTest, EnablesTheActionsThatApplyToEachTerminalsState) {
  // Four terminals give rows 0 to 3. Row 3 gets no station process, and row 4 does not exist.
  startServer(4);
  MainWindow window(*server);
  auto* view = window.findChild<QTableView*>(QStringLiteral("tab_rede"));
  auto* menus = window.findChild<TerminalRowMenu*>();
  ASSERT_TRUE(view && menus);
  window.resize(1280, 720);
  window.show();

  StationProcess running(port, QStringLiteral("127.0.0.11")), paused(port, QStringLiteral("127.0.0.12")),
      idle(port, QStringLiteral("127.0.0.13"));
  // Each station must report its link before any session report is sent, so the reports reach
  // connected terminals.
  for (StationProcess* s : {&running, &paused, &idle}) ASSERT_TRUE(s->waitFor(QStringLiteral("station=0")));
  // The two reports differ in paus=Nao and paus=Sim, which decides the pause entry's text on rows
  // 0 and 1.
  running.command(QStringLiteral("report cod=000000000101 tcod=I hini=09:00:00 hdur=01:02:03 vala=4 "
                                 "nome=\"Maria Aparecida dos Santos Oliveira\" nick=cida gpr=Geral stus=C prog=Navegador "
                                 "serv=Internet paus=Nao"));
  paused.command(QStringLiteral("report cod=000000000102 tcod=I hini=09:30:00 hdur=00:10:00 vala=1 nome=\"Caio Lima\" "
                                "stus=C paus=Sim"));
  // Both reports arrive asynchronously, so the test polls until the duration of row 0 and the code
  // of row 1 are in the model.
  ASSERT_TRUE(waitUntil([&] {
    return view->model()->index(0, TerminalGridModel::Duration).data().toString() == QStringLiteral("01:02:03") &&
           view->model()->index(1, TerminalGridModel::Code).data().toString() == QStringLiteral("000000000102");
  }));
  EXPECT_EQ(view->model()->index(0, TerminalGridModel::FirstName).data().toString(),
            QStringLiteral("Maria Aparecida dos Santos Oliveira"));
  // The column must be at least as wide as the name's pixel advance in the view's font.
  EXPECT_GE(view->columnWidth(TerminalGridModel::FirstName),
            view->fontMetrics().horizontalAdvance(QStringLiteral("Maria Aparecida dos Santos Oliveira")))
      << "the name is readable at 1280x720";
  saveScreenshot(&window, "terminal_grid_1280x720");

  // The paused row expects the same map as the running one; only the pause entry's text differs
  // between them.
  const std::map<QString, bool> onRunning{{"mnulinha_liberar", false}, {"mnulinha_pausar", true},
                                          {"mnulinha_reconectar", false}, {"mnulinha_desconectar", true},
                                          {"mnulinha_transferir", true}};
  const std::map<QString, bool> onFree{{"mnulinha_liberar", true}, {"mnulinha_pausar", false},
                                       {"mnulinha_reconectar", true}, {"mnulinha_desconectar", true},
                                       {"mnulinha_transferir", false}};
  const std::map<QString, bool> withoutLink{{"mnulinha_liberar", false}, {"mnulinha_pausar", false},
                                            {"mnulinha_reconectar", true}, {"mnulinha_desconectar", true},
                                            {"mnulinha_transferir", false}};
  // menuFor also selects the row it was asked for, as the selection check below shows.
  std::unique_ptr<QMenu> menu = menus->menuFor(0);
  ASSERT_TRUE(menu);
  EXPECT_EQ(enabledEntries(*menu), onRunning);
  EXPECT_EQ(menu->findChild<QAction*>(QStringLiteral("mnulinha_pausar"))->text(), QStringLiteral("&Pausar"));
  EXPECT_EQ(view->selectionModel()->selectedRows().value(0).row(), 0) << "the row right-clicked is the one chosen";

  menu = menus->menuFor(1);
  EXPECT_EQ(enabledEntries(*menu), onRunning);
  EXPECT_EQ(menu->findChild<QAction*>(QStringLiteral("mnulinha_pausar"))->text(), QStringLiteral("&Continuar"))
      << "a paused session is resumed";
  EXPECT_EQ(enabledEntries(*menus->menuFor(2)), onFree);
  EXPECT_EQ(enabledEntries(*menus->menuFor(3)), withoutLink);
  // A row beyond the four terminals yields no menu.
  EXPECT_FALSE(menus->menuFor(4)) << "no terminal, no menu";

  // An entry runs the console's command on that row's terminal: disconnecting the free one is
  // refused because no session runs there.
  prompt.clear();
  menu = menus->menuFor(2);
  menu->findChild<QAction*>(QStringLiteral("mnulinha_desconectar"))->trigger();
  EXPECT_TRUE(prompt.shown().filter(QStringLiteral("/MsgBox56")).size() == 1) << prompt.shown().join(u' ').toStdString();
}

}  // namespace
