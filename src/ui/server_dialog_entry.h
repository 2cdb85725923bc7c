#pragma once

#include <QAction>
#include <QMainWindow>

#include "station_link/server.h"
#include "store/database/database.h"
#include "ui/codes/code_widgets.h"

// Enables the menu entry `action` and opens a modal `Dialog(server, parent)` when it is chosen; a
// database failure while it is built or runs is told to the operator.
template <class Dialog>
void connectServerDialogEntry(QMainWindow& window, Server& server, QAction* action) {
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

// The same for the main window's entry named `name`.
template <class Dialog>
void connectServerDialogEntry(QMainWindow& window, Server& server, const char* name) {
  connectServerDialogEntry<Dialog>(window, server, window.findChild<QAction*>(QString::fromLatin1(name)));
}
