#pragma once

#include <QDir>
#include <QFileInfo>
#include <QPixmap>
#include <QString>
#include <QWidget>

#ifdef CRONOLETA_BINARY
// Renders the window as it would appear on screen and saves it as <build>/screens/<name>.png;
// returns the file's path ("" when it could not be saved). Inline: the build folder is known to
// the test programs only.
inline QString saveScreenshot(QWidget* window, const QString& name) {
  const QString folder = QFileInfo(QStringLiteral(CRONOLETA_BINARY)).path() + QStringLiteral("/screens");
  QDir().mkpath(folder);
  const QString path = folder + u'/' + name + QStringLiteral(".png");
  return window->grab().save(path) ? path : QString();
}
#endif
