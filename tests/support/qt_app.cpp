#include "support/qt_app.h"

#include <QApplication>

void ensureApplication() {
  if (QCoreApplication::instance()) return;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "cronoleta-tests";
  static char* argv[] = {name, nullptr};
  static QApplication app(argc, argv);
}
