/*
 * Sets a window's title and its controls' texts from the language section named after the window.
 * Controls without an object name or without a text keep what they have.
 */
#include "ui/cash/window_texts.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QWidget>

#include "store/language/language_file.h"

void applyWindowTexts(QWidget* window, const Language& language) {
  const QString section = window->objectName();
  const QString title = language.text(section, QStringLiteral("TituloForm"));
  if (!title.isEmpty()) window->setWindowTitle(title);
  for (QWidget* w : window->findChildren<QWidget*>()) {
    if (w->objectName().isEmpty()) continue;
    const QString text = language.text(section, w->objectName());
    if (text.isEmpty()) continue;
    // Check boxes and options are QAbstractButton subclasses, so they take the button branch.
    if (auto* label = qobject_cast<QLabel*>(w)) label->setText(text);
    else if (auto* button = qobject_cast<QAbstractButton*>(w)) button->setText(text);
    else if (auto* group = qobject_cast<QGroupBox*>(w)) group->setTitle(text);
  }
}
