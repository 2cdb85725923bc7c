#include "ui/print_monitor/print_monitor_menu.h"

#include <QMainWindow>

#include "station_link/server.h"
#include "store/print_monitor/print_monitor.h"
#include "ui/print_monitor/monitor_history_dialog.h"
#include "ui/print_monitor/print_notice.h"
#include "ui/server_dialog_entry.h"

void installPrintMonitor(QMainWindow& window, Server& server, PrintMonitor& monitor) {
  QWidget* parent = &window;
  connectServerDialogEntry<MonitorHistoryDialog>(window, server, "mnumonitor_impressao");
  // A notice never blocks the scan or the windows: it is shown and left to the operator.
  QObject::connect(&monitor, &PrintMonitor::jobRecorded, parent, [&server, parent](const print_jobs::RecordedJob& job) {
    auto* notice = new PrintNotice(server, job, parent);
    notice->show();
  });
}
