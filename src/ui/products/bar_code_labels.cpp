/*
 * Draws one bar-code label with QPainter: a white box, a black bar for each set module of the
 * pattern after a quiet zone of ten modules, and the pattern's text in the lower part. The
 * painter's state is saved and restored, so a caller can draw many labels one after another.
 */
#include "ui/products/bar_code_labels.h"

#include <QFont>
#include <QPaintDevice>
#include <QPainter>

namespace bar_code_labels {

void paint(QPainter& painter, const QRectF& area, const bar_codes::Pattern& pattern, int margin) {
  constexpr int kQuietModules = 10;
  const double dotsPerMm = painter.device()->logicalDpiX() / 25.4;
  const QRectF label = area.translated(margin * dotsPerMm, 0);
  const int modules = int(pattern.modules.size()) + 2 * kQuietModules;
  // Every module gets the same width, spread over the pattern and both quiet zones: a 95-module
  // pattern in a 230-dot label gives 230 / 115 = 2 dots per module.
  const double module = label.width() / modules;
  const double barHeight = label.height() * 0.7;
  painter.save();
  painter.fillRect(label, Qt::white);
  for (std::size_t i = 0; i < pattern.modules.size(); ++i)
    if (pattern.modules[i])
      painter.fillRect(QRectF(label.left() + (kQuietModules + double(i)) * module, label.top(), module, barHeight), Qt::black);
  QFont font(QStringLiteral("Courier New"));
  font.setStyleHint(QFont::Monospace);
  font.setPixelSize(qMax(8, int(label.height() * 0.18)));
  painter.setFont(font);
  painter.setPen(Qt::black);
  painter.drawText(QRectF(label.left(), label.top() + barHeight, label.width(), label.height() - barHeight),
                   Qt::AlignCenter, pattern.text);
  painter.restore();
}

}  // namespace bar_code_labels
