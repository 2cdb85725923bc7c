#pragma once

#include <QStringList>

#include "store/language/language_file.h"
#include "ui/translate_window.h"

class QWidget;

// The caption keys of the window that the language lacks.
inline QStringList missingCaptions(QWidget* window, const Language& language) {
  QStringList missing;
  for (const QString& key : captionKeys(window))
    if (language.text(window->objectName(), key).isEmpty()) missing << key;  // language-keys: dynamic
  return missing;
}
