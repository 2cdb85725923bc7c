#pragma once
#include <memory>

#include <QAction>
#include <QMainWindow>

#include "station_link/server.h"
#include "ui/codes/code_widgets.h"
#include "ui/codes/code_windows.h"

// Enables the main window's menu entry `name` and opens the modal dialog `make` builds over the
// code context when it is chosen; a database failure while it is built or runs is told to the
// operator.
template <class Make>
void connectWindowEntry(QMainWindow& window, Server& server, RunningCodes* running, const char* name, Make make) {
  QAction* action = window.findChild<QAction*>(QString::fromLatin1(name));
  if (!action) return;
  action->setEnabled(true);
  QWidget* parent = &window;
  QObject::connect(action, &QAction::triggered, parent, [&server, running, parent, make] {
    try {
      const auto dialog = make(codeContext(server, running), parent);
      dialog->exec();
    } catch (const DatabaseError& e) {
      code_widgets::tellDatabaseFailure(server.prompt(), e);
    }
  });
}

// The same for a `Dialog` built from the code context alone.
template <class Dialog>
void connectDialogEntry(QMainWindow& window, Server& server, RunningCodes* running, const char* name) {
  connectWindowEntry(window, server, running, name,
                     [](const CodeContext& context, QWidget* parent) { return std::make_unique<Dialog>(context, parent); });
}
