/*
 * Creates the station image copier and its window, both owned by the main window, and opens the
 * window from the mnuimagem action.
 */
#include "ui/image/image_menu.h"

#include <QAction>
#include <QMainWindow>

#include "station_link/image/station_image.h"
#include "station_link/server.h"
#include "ui/image/image_window.h"

ImageWindow* installImageMenu(QMainWindow& window, Server& server) {
  auto* image = new StationImage(server, &window);
  auto* imageWindow = new ImageWindow(server, *image, &window);
  if (auto* entry = window.findChild<QAction*>(QStringLiteral("mnuimagem"))) {
    entry->setEnabled(true);
    // The terminal lists are refilled at each opening so that they match the current table; raise
    // brings an already open window forward.
    QObject::connect(entry, &QAction::triggered, imageWindow, [imageWindow] {
      imageWindow->Listar_Micros();
      imageWindow->show();
      imageWindow->raise();
    });
  }
  return imageWindow;
}
