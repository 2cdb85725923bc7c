/*
 * Switches main-window actions on or off by operator restriction: matching actions are gathered
 * once, then re-checked each time any menu is about to show, and also once straight away.
 */
#include "ui/operators/menu_rights.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QPointer>
#include <vector>

#include "store/operators/operator_services.h"

void guardEntries(QMainWindow& window, const Permissions& permissions, std::initializer_list<GuardedEntry> entries) {
  struct Guard {
    QPointer<QAction> action;
    int restriction;
    std::function<bool()> extra;
  };
  std::vector<Guard> guards;
  for (const GuardedEntry& e : entries)
    if (QAction* action = window.findChild<QAction*>(QString::fromLatin1(e.name)))
      guards.push_back({action, e.restriction, e.extra});
  // permissions is captured by reference, so it must outlive the window's menus; guards is
  // captured by copy, and the QPointer skips actions that have been deleted.
  auto apply = [&permissions, guards] {
    for (const Guard& g : guards)
      if (g.action) g.action->setEnabled(!permissions.Restrito(g.restriction) && (!g.extra || g.extra()));
  };
  for (QMenu* menu : window.findChildren<QMenu*>()) QObject::connect(menu, &QMenu::aboutToShow, &window, apply);
  apply();
}
