#pragma once

#include <QObject>

class QWidget;

// Every window other than the main one opens centred on the main window (or on the window it
// belongs to) and wholly inside the screen: never in a corner, behind, or cut by the screen edge.
// Installed once on the application as an event filter.
class ChildWindowPlacement final : public QObject {
 public:
  explicit ChildWindowPlacement(QWidget* mainWindow, QObject* parent = nullptr)
      : QObject(parent), mainWindow_(mainWindow) {}

  // Where `window` goes: centred on `anchor`'s frame, moved inside `screen` (both in global
  // coordinates), shrunk to the screen when larger.
  static QRect placement(const QRect& window, const QRect& anchor, const QRect& screen);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* mainWindow_;
};
