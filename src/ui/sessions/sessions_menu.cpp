#include "ui/sessions/sessions_menu.h"

#include <QAction>
#include <QMainWindow>
#include <QTableView>
#include <memory>

#include "charging/access_codes/code_commands.h"
#include "sessions/finished_connections.h"
#include "station_link/server.h"
#include "station_link/station_running_codes.h"
#include "station_link/station_sessions.h"
#include "ui/codes/code_windows.h"
#include "ui/sessions/session_console.h"

namespace {
void wire(QMainWindow& window, const char* name, std::function<void()> command) {
  QAction* action = window.findChild<QAction*>(QString::fromLatin1(name));
  if (!action) return;
  action->setEnabled(true);
  QObject::connect(action, &QAction::triggered, &window, std::move(command));
}
}  // namespace

void installSessionsMenu(QMainWindow& window, Server& server, SessionConsole& console, QTableView& finished) {
  wire(window, "mnuliberar_conexao_rpd", [&console] { console.releaseFirstFree(); });
  auto running = std::make_shared<StationRunningCodes>(server.stationLink());
  wire(window, "mnualterar_tipo", [&server, &console, running] {
    codes::Alterar_Tipo_Codigo(codeContext(server, running.get()), console.typedCode());
  });
  wire(window, "mnuretirar_lista_fnl", [&server, &finished] {
    const QModelIndex current = finished.currentIndex();
    if (current.isValid()) server.sessions().finished().removeEntry(current.row());
  });
  wire(window, "mnulimpar_fnl", [&server] { server.sessions().finished().clearAll(); });
}
