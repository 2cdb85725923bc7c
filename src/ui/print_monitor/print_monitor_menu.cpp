#include "ui/print_monitor/print_monitor_menu.h"

#include <QAction>
#include <QMainWindow>

#include "station_link/server.h"
#include "store/print_monitor/print_monitor.h"
#include "ui/codes/code_widgets.h"
#include "ui/print_monitor/monitor_history_dialog.h"
#include "ui/print_monitor/print_notice.h"

void installPrintMonitor(QMainWindow& window, Server& server, PrintMonitor& monitor) {
  QWidget* parent = &window;
  if (QAction* action = window.findChild<QAction*>(QStringLiteral("mnumonitor_impressao"))) {
    action->setEnabled(true);
    QObject::connect(action, &QAction::triggered, parent, [&server, parent] {
      try {
        MonitorHistoryDialog dialog(server, parent);
        dialog.exec();
      } catch (const DatabaseError& e) {
        code_widgets::tellDatabaseFailure(server.prompt(), e);
      }
    });
  }
  // A notice never blocks the scan or the windows: it is shown and left to the operator.
  QObject::connect(&monitor, &PrintMonitor::jobRecorded, parent, [&server, parent](const print_jobs::RecordedJob& job) {
    auto* notice = new PrintNotice(server, job, parent);
    notice->show();
  });
}
