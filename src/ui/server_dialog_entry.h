#pragma once

#include <QAction>
#include <QMainWindow>

#include "station_link/server.h"
#include "store/database/database.h"
#include "ui/codes/code_widgets.h"

// Enables the main window's menu entry `name` and opens a modal `Dialog(server, parent)` when it
// is chosen; a database failure while it is built or runs is told to the operator.
template <class Dialog>
void connectServerDialogEntry(QMainWindow& window, Server& server, const char* name) {
  QAction* action = window.findChild<QAction*>(QString::fromLatin1(name));
  if (!action) return;
  action->setEnabled(true);
  QWidget* parent = &window;
  QObject::connect(action, &QAction::triggered, parent, [&server, parent] {
    try {
      Dialog dialog(server, parent);
      dialog.exec();
    } catch (const DatabaseError& e) {
      code_widgets::tellDatabaseFailure(server.prompt(), e);
    }
  });
}
