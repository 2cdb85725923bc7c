#include "ui/reports/reports_menu.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QPointer>

#include "station_link/server.h"
#include "store/operators/operator_session.h"
#include "ui/reports/history_window.h"

namespace {
// The restriction of the history and query windows.
constexpr int kHistory = 4;
}  // namespace

void installReportsMenu(QMainWindow& window, Server& server) {
  QAction* historico = window.findChild<QAction*>(QStringLiteral("mnuhistorico"));
  if (!historico) return;
  // One history window at a time: a second click brings the open one forward.
  auto open = std::make_shared<QPointer<HistoryWindow>>();
  QObject::connect(historico, &QAction::triggered, &window, [&server, &window, open] {
    if (!*open) {
      *open = new HistoryWindow(server, &window);
      (*open)->setAttribute(Qt::WA_DeleteOnClose);
    }
    (*open)->show();
    (*open)->raise();
    (*open)->activateWindow();
  });
  auto enable = [&server, historico] { historico->setEnabled(!server.operators().Restrito(kHistory)); };
  for (QMenu* menu : window.findChildren<QMenu*>()) QObject::connect(menu, &QMenu::aboutToShow, historico, enable);
  enable();
}
