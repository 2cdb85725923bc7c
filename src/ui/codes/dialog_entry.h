#pragma once

#include <QAction>
#include <QMainWindow>

#include "station_link/server.h"
#include "ui/codes/code_widgets.h"
#include "ui/codes/code_windows.h"

// Enables the main window's menu entry `name` and opens a modal `Dialog` over the code context
// when it is chosen; a database failure while it is built or runs is told to the operator.
template <class Dialog>
void connectDialogEntry(QMainWindow& window, Server& server, RunningCodes* running, const char* name) {
  QAction* action = window.findChild<QAction*>(QString::fromLatin1(name));
  if (!action) return;
  action->setEnabled(true);
  QWidget* parent = &window;
  QObject::connect(action, &QAction::triggered, parent, [&server, running, parent] {
    try {
      Dialog dialog(codeContext(server, running), parent);
      dialog.exec();
    } catch (const DatabaseError& e) {
      code_widgets::tellDatabaseFailure(server.prompt(), e);
    }
  });
}
