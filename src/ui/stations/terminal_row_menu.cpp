/*
 * Builds and shows the right-click menu of a terminal grid row. The constructor switches the grid
 * to custom context menus. On a request, popup finds the row under the cursor and menuFor selects
 * it, makes the console choose its terminal, and then builds entries that copy the enabled state
 * of the console's buttons and call the same console and action slots.
 */
#include "ui/stations/terminal_row_menu.h"

#include <QMenu>
#include <QPushButton>
#include <QTableView>

#include "sessions/terminal_table.h"
#include "station_link/server.h"
#include "station_link/station_link.h"
#include "store/language/language_file.h"
#include "ui/sessions/session_actions.h"
#include "ui/sessions/session_console.h"

namespace {
const QString kSection = QStringLiteral("frmprincipal_adm");
}  // namespace

TerminalRowMenu::TerminalRowMenu(Server& server, QTableView& grid, SessionConsole& console, SessionActions& actions)
    : QObject(&grid), server_(server), grid_(grid), console_(console), actions_(actions) {
  grid_.setContextMenuPolicy(Qt::CustomContextMenu);
  connect(&grid_, &QWidget::customContextMenuRequested, this, &TerminalRowMenu::popup);
}

std::unique_ptr<QMenu> TerminalRowMenu::menuFor(int row) {
  const TerminalTable& table = server_.stationLink().terminals();
  // Rows the table doesn't hold give no menu and leave the selection and the console untouched.
  if (!table.valid(row)) return nullptr;
  grid_.selectRow(row);
  console_.choose(row);  // the console's buttons now follow this terminal
  const TerminalInfo info = table.Info_terminal(table.record(row).Identificacao);
  const Language& language = server_.language();
  auto menu = std::make_unique<QMenu>(&grid_);
  menu->setObjectName(QStringLiteral("mnulinha_terminal"));
  // An entry named `name` (its text's key), enabled as the console's `button` is.
  auto add = [&](const char* name, const char* button, auto command) {
    QAction* a = menu->addAction(language.text(kSection, QString::fromLatin1(name)), &actions_, command);
    a->setObjectName(QString::fromLatin1(name));
    // Reads the button's state now, so it depends on console_.choose above having already updated
    // the buttons for this row.
    a->setEnabled(actions_.findChild<QPushButton*>(QString::fromLatin1(button))->isEnabled());
    return a;
  };
  QAction* release = menu->addAction(language.text(kSection, QStringLiteral("mnulinha_liberar")), &console_,
                                     &SessionConsole::connectCode);
  release->setObjectName(QStringLiteral("mnulinha_liberar"));
  release->setEnabled(info.connectEnabled && table.record(row).linkIsUp(table.texts()));
  menu->addSeparator();
  QAction* pause = add("mnulinha_pausar", "cmdpausar", &SessionActions::pause);
  // Only the text changes to resume; the entry still calls SessionActions::pause.
  if (actions_.showsResume()) pause->setText(language.text(kSection, QStringLiteral("mnulinha_continuar")));
  add("mnulinha_reconectar", "cmdreconectar", &SessionActions::reconnect);
  add("mnulinha_desconectar", "cmddesconectar", &SessionActions::disconnect);
  add("mnulinha_transferir", "cmdtransferir", &SessionActions::transfer);
  return menu;
}

void TerminalRowMenu::popup(const QPoint& at) {
  const QModelIndex index = grid_.indexAt(at);
  if (!index.isValid()) return;
  std::unique_ptr<QMenu> menu = menuFor(index.row());
  if (!menu) return;
  // The menu is shown without blocking, so ownership passes to Qt; WA_DeleteOnClose deletes it
  // once it closes.
  QMenu* shown = menu.release();
  shown->setAttribute(Qt::WA_DeleteOnClose);
  // The request's position is in viewport coordinates, hence the mapping from the viewport to the
  // screen.
  shown->popup(grid_.viewport()->mapToGlobal(at));
}
