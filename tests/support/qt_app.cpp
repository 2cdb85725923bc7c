#include "support/qt_app.h"

#include <QApplication>

void ensureApplication() {
  if (QCoreApplication::instance()) return;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "cronoleta-tests";
  static char* argv[] = {name, nullptr};
  // Never destroyed: a static application torn down at exit crashes once a window was shown.
  new QApplication(argc, argv);
}
