/*
 * Reads every String key of one language section, across the part files in order, into a table
 * keyed in lower case. The first part holding a key keeps it, and its value is fetched through
 * Ler_Idioma's own part search.
 */
#include "store/language/window_strings.h"

#include "store/config/ini_file.h"
#include "store/language/language_file.h"

WindowStrings WindowStrings::load(const Language& language, const QString& section) {
  WindowStrings w;
  w.section_ = section;
  if (language.fileName().isEmpty()) return w;
  for (const QString& part : language.partFiles()) {
    for (const QString& key : ini::keys(part, section)) {
      if (!key.startsWith(QStringLiteral("String"), Qt::CaseInsensitive)) continue;
      const QString lower = key.toLower();
      if (!w.texts_.contains(lower)) w.texts_.insert(lower, Ler_Idioma(language.filePath(), section, key));  // language-keys: dynamic
    }
  }
  return w;
}
