#include "ui/first_run/first_run.h"

#include <QWidget>

#include "station_link/server.h"
#include "station_link/station_link.h"
#include "station_link/station_setup.h"
#include "ui/first_run/first_start_wizard.h"
#include "ui/stations/stations_dialog.h"

namespace {

// The server row and the number of terminals are already what the owner gave.
bool alreadyDefined(const StationSetup& setup, const FirstStartPlan& plan) {
  int terminals = 0;
  bool sameServer = false;
  for (const StationSetup::Station& s : setup.list()) {
    if (s.server) sameServer = s.name == QString(plan.serverName).remove(u' ') && s.ip == plan.address;
    else ++terminals;
  }
  return sameServer && terminals == plan.count;
}

}  // namespace

void completeFirstStart(Server& server, QWidget* mainWindow, const FirstStartPlan& plan) {
  if (plan.terminals) {
    StationSetup setup(server.database(), server.shop(), server.language(), server.prompt(), server.stationLink());
    if (alreadyDefined(setup, plan) || setup.defineStations(plan.serverName, plan.address, plan.count) == StationSetup::Outcome::Done)
      return;
  }
  if (server.stationLink().pool().LocalPort != 0) return;  // a server is defined
  // Window-modal without a nested loop: the server goes on while the owner fills it in.
  auto* dialog = new StationsDialog(server, mainWindow);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->open();
}
