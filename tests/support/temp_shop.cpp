/*
 * Writes and reads files by names taken relative to the temporary shop folder.
 */
#include "support/temp_shop.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

QString TempShop::writeFile(const QString& name, const QByteArray& content) const {
  const QString p = path(name);
  // Missing parent folders are created, so names such as "a/b.txt" work.
  QDir().mkpath(QFileInfo(p).path());
  QFile f(p);
  // If the file cannot be opened, nothing is written, but the path is still returned.
  if (f.open(QIODevice::WriteOnly)) f.write(content);
  return p;
}

QByteArray TempShop::readFile(const QString& name) const {
  QFile f(path(name));
  // A missing or unreadable file reads as empty bytes.
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
