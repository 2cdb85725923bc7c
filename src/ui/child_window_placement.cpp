/*
 * Places each child window the first time it is shown, centred on its owner's window or the main
 * window and kept within the screen's available area. A property on the window marks it as already
 * placed.
 */
#include "ui/child_window_placement.h"

#include <QEvent>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace {
const char* const kPlaced = "cronoletaPlaced";
}

QRect ChildWindowPlacement::placement(const QRect& window, const QRect& anchor, const QRect& screen) {
  QRect out(QPoint(), window.size().boundedTo(screen.size()));
  out.moveCenter(anchor.center());
  // The bounds keep the whole rectangle on screen. For example, an 800-wide window on a screen
  // from 0 to 1919 is clamped to a left edge between 0 and 1120.
  out.moveLeft(std::clamp(out.left(), screen.left(), screen.right() - out.width() + 1));
  out.moveTop(std::clamp(out.top(), screen.top(), screen.bottom() - out.height() + 1));
  return out;
}

bool ChildWindowPlacement::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::Show || !watched->isWidgetType()) return false;
  auto* window = static_cast<QWidget*>(watched);
  // Only real windows, once each: the operator may move a window and find it there again.
  if (!window->isWindow() || window == mainWindow_ || window->property(kPlaced).toBool() ||
      window->windowType() == Qt::Popup || window->windowType() == Qt::ToolTip)
    return false;
  // The mark is set before placing, so later shows keep wherever the operator moved the window.
  window->setProperty(kPlaced, true);
  QWidget* anchor = window->parentWidget() ? window->parentWidget()->window() : mainWindow_;
  // A hidden owner falls back to the main window. If that is hidden too, the window is centred on
  // the screen's available area.
  if (!anchor || !anchor->isVisible()) anchor = mainWindow_;
  QScreen* screen = anchor && anchor->isVisible() ? anchor->screen() : window->screen();
  if (!screen) return false;
  const QRect area = screen->availableGeometry();
  const QRect anchorRect = anchor && anchor->isVisible() ? anchor->frameGeometry() : area;
  const QRect target = placement(QRect(window->pos(), window->size()), anchorRect, area);
  if (target.size() != window->size()) window->resize(target.size());
  window->move(target.topLeft());
  // False lets the show event go on as usual.
  return false;
}
