/*
 * Writes through QSaveFile and checks both the write and the flush before commit swaps the file
 * in.
 */
#include "store/config/whole_file.h"

#include <QSaveFile>

bool writeWholeFile(const QString& path, const QByteArray& bytes) {
  QSaveFile out(path);
  if (!out.open(QIODevice::WriteOnly)) return false;
  if (out.write(bytes) != bytes.size() || !out.flush()) {
    out.cancelWriting();
    return false;
  }
  return out.commit();
}
