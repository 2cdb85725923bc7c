/*
 * Enables three entries of the main window and connects each to a command: the console's release
 * of the first free terminal, and the removal of one finished connection or of all of them.
 */
#include "ui/sessions/sessions_menu.h"

#include <QAction>
#include <QMainWindow>
#include <QTableView>

#include "sessions/finished_connections.h"
#include "station_link/server.h"
#include "station_link/station_sessions.h"
#include "ui/sessions/session_console.h"

namespace {
void wire(QMainWindow& window, const char* name, std::function<void()> command) {
  QAction* action = window.findChild<QAction*>(QString::fromLatin1(name));
  // An entry missing from the window is skipped and stays as the window left it.
  if (!action) return;
  action->setEnabled(true);
  QObject::connect(action, &QAction::triggered, &window, std::move(command));
}
}  // namespace

void installSessionsMenu(QMainWindow& window, Server& server, SessionConsole& console, QTableView& finished) {
  wire(window, "mnuliberar_conexao_rpd", [&console] { console.releaseFirstFree(); });
  wire(window, "mnuretirar_lista_fnl", [&server, &finished] {
    const QModelIndex current = finished.currentIndex();
    // Nothing is removed without a current row in the finished list; the row number is passed as
    // the entry index.
    if (current.isValid()) server.sessions().finished().removeEntry(current.row());
  });
  wire(window, "mnulimpar_fnl", [&server] { server.sessions().finished().clearAll(); });
}
