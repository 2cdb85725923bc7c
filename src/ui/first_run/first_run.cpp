#include "ui/first_run/first_run.h"

#include <QWidget>

#include "station_link/server.h"
#include "station_link/station_link.h"
#include "ui/stations/stations_dialog.h"

void defineTerminalsAtFirstRun(Server& server, QWidget* mainWindow) {
  if (server.stationLink().pool().LocalPort != 0) return;  // a server is defined
  // Window-modal without a nested loop: the server goes on while the owner fills it in.
  auto* dialog = new StationsDialog(server, mainWindow);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->open();
}
