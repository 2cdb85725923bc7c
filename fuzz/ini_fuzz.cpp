// The INI reader (and a write over what it read): settings, tariff and terminal files.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "store/config/ini_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // In memory when the system offers it: the reader is what is tested, not the disk.
  static QTemporaryDir dir(QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm/cronoleta-fuzz-XXXXXX")
                                                                  : QDir::tempPath() + QStringLiteral("/cronoleta-fuzz-XXXXXX"));
  const QString file = dir.filePath(QStringLiteral("fuzz.ini"));
  {
    QFile f(file);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
    f.write(reinterpret_cast<const char*>(data), qint64(size));
  }
  const QStringList sections = {QStringLiteral("Info"), QStringLiteral("Servidor"), QStringLiteral("Bloquear Conexão")};
  for (const QString& section : sections)
    for (const QString& key : ini::keys(file, section)) ini::read(file, section, key);
  const QString value = ini::read(file, QStringLiteral("Info"), QStringLiteral("Duração"));
  // Whatever was read, written back, adds no key.
  ini::writeSnapshot(file, QStringLiteral("Info"), {{QStringLiteral("Nome"), value + QStringLiteral("\r\n[X]\r\nY=1")}});
  if (!ini::keys(file, QStringLiteral("X")).isEmpty() && !QString::fromLatin1(reinterpret_cast<const char*>(data), qsizetype(size)).contains(QStringLiteral("[X")))
    std::abort();
  return 0;
}
