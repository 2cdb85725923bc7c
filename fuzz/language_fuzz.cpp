// The language-file reader: part files of a language, any content.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>

#include "store/language/language_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // In memory when the system offers it: the reader is what is tested, not the disk.
  static QTemporaryDir dir(QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm/cronoleta-fuzz-XXXXXX")
                                                                  : QDir::tempPath() + QStringLiteral("/cronoleta-fuzz-XXXXXX"));
  {
    QFile f(dir.filePath(QStringLiteral("Fuzz1.tcl")));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
    f.write(reinterpret_cast<const char*>(data), qint64(size));
  }
  const QString file = dir.filePath(QStringLiteral("Fuzz.tcl"));
  for (const char* key : {"MsgBox1_5", "String1", "Caption", "MsgBox70"})
    Ler_Idioma(file, QStringLiteral("frmprincipal_adm"), QString::fromLatin1(key));
  const Language language(dir.path(), QStringLiteral("Fuzz.tcl"));
  language.text(QStringLiteral("frmprincipal_adm"), QStringLiteral("MsgBox70"));
  return 0;
}
