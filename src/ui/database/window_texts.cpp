/*
 * Applies language texts to a window by object name: the title from TituloForm, then each named
 * child widget, found recursively, as a button or a label.
 */
#include "ui/database/window_texts.h"

#include <QAbstractButton>
#include <QLabel>
#include <QWidget>

#include "store/language/language_file.h"

void applyWindowTexts(QWidget* window, const Language& language) {
  const QString section = window->objectName();
  const QString title = language.text(section, QStringLiteral("TituloForm"));  // language-keys: dynamic
  if (!title.isEmpty()) window->setWindowTitle(title);
  for (QWidget* child : window->findChildren<QWidget*>()) {
    // Unnamed widgets have no key and are skipped; a widget that is neither a button nor a label
    // is left untouched even when a text exists.
    if (child->objectName().isEmpty()) continue;
    const QString text = language.text(section, child->objectName());  // language-keys: dynamic
    if (text.isEmpty()) continue;
    if (auto* button = qobject_cast<QAbstractButton*>(child)) button->setText(text);
    else if (auto* label = qobject_cast<QLabel*>(child)) label->setText(text);
  }
}
