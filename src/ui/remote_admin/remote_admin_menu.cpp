/*
 * Builds the remote-administration back end (RemoteAdmin, ScreenCapture) and its window at once,
 * all parented to the main window. It then hangs an entry on the connections menu that opens that
 * window. The window is returned even when no such menu exists; in that case no entry is added.
 */
#include "ui/remote_admin/remote_admin_menu.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>

#include "station_link/remote_admin/remote_admin.h"
#include "station_link/remote_admin/screen_capture.h"
#include "station_link/server.h"
#include "station_link/station_link.h"
#include "store/language/language_file.h"
#include "ui/remote_admin/remote_admin_window.h"

RemoteAdminWindow* installRemoteAdminMenu(QMainWindow& window, Server& server) {
  auto* admin = new RemoteAdmin(server.stationLink(), server.prompt(), &window);
  auto* capture =
      new ScreenCapture(server.stationLink(), server.shop(), *admin, [&server](Sound s) { server.sounds().play(s); }, &window);
  auto* adminWindow = new RemoteAdminWindow(server, *admin, *capture, &window);
  if (auto* menu = window.findChild<QMenu*>(QStringLiteral("mnuconexoes"))) {
    QAction* entry = menu->addAction(QString());
    entry->setObjectName(QStringLiteral("mnuconexao_avancada"));
    entry->setText(server.language().text(QStringLiteral("frmprincipal_adm"), QStringLiteral("mnuconexao_avancada")));
    QObject::connect(entry, &QAction::triggered, adminWindow, [adminWindow] {
      // The station list is rebuilt on every opening, so stations named since the last one appear.
      adminWindow->Listar_Micros();
      adminWindow->show();
      adminWindow->raise();
    });
  }
  return adminWindow;
}
