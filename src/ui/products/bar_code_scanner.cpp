/*
 * Key filter that separates scanner bursts from typing by timing. Printable keys that arrive less
 * than kGapMs apart build up in burst_, any other key clears it, and a fast Enter after enough
 * characters emits scanned and is consumed.
 */
#include "ui/products/bar_code_scanner.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QWidget>

BarCodeScanner::BarCodeScanner(QWidget* window) : QObject(window) {
  window->installEventFilter(this);
  for (QWidget* child : window->findChildren<QWidget*>()) child->installEventFilter(this);
}

bool BarCodeScanner::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return false;
  // A key reaches the focused widget and then, unless accepted, its parents: count it once.
  auto* widget = qobject_cast<QWidget*>(watched);
  if (!widget) return false;
  // A propagated key is the same event pointer reaching an ancestor of the widget that last saw
  // it. lastWidget_ is a QPointer, so a widget that has been destroyed reads as null.
  const bool passedOn =
      event == lastEvent_ && lastWidget_ && widget != lastWidget_ && widget->isAncestorOf(lastWidget_);
  lastEvent_ = event;
  lastWidget_ = widget;
  if (passedOn) return false;
  const auto* key = static_cast<QKeyEvent*>(event);
  // The timer restarts on every counted key, Enter included, so each gap is measured from the key
  // just before it.
  const bool fast = sinceLastKey_.isValid() && sinceLastKey_.elapsed() < kGapMs;
  sinceLastKey_.start();
  if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
    const QString code = burst_;
    burst_.clear();
    if (!fast || code.size() < kMinimumLength) return false;
    // Characters are removed only when the field still ends with the code: text "ab1234" with code
    // "1234" leaves "ab".
    if (auto* field = qobject_cast<QLineEdit*>(widget); field && field->text().endsWith(code))
      field->setText(field->text().chopped(code.size()));
    Q_EMIT scanned(code);
    return true;
  }
  const QString text = key->text();
  if (text.size() != 1 || !text.front().isPrint()) {
    burst_.clear();
    return false;
  }
  if (!fast) burst_.clear();
  burst_ += text;
  return false;
}
