/*
 * Returns the running QApplication, or else builds one static offscreen application whose argc and
 * argv stay alive as long as it does.
 */
#include "support/offscreen.h"

QApplication& offscreenApplication() {
  if (auto* existing = qobject_cast<QApplication*>(QCoreApplication::instance())) return *existing;
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "ui_tests";
  static char* argv[] = {name, nullptr};
  static QApplication app(argc, argv);
  return app;
}
