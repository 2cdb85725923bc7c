#pragma once

#include <QRectF>

#include "store/products/bar_codes.h"

class QPainter;

namespace bar_code_labels {

// Paints one label in `area`: the bars over the upper part, the human-readable text centred
// beneath in "Courier New"; everything shifted right by `margin` ([Config_Impressora] Margem,
// in millimetres) and a quiet zone of ten modules on each side.
void paint(QPainter& painter, const QRectF& area, const bar_codes::Pattern& pattern, int margin);

}  // namespace bar_code_labels
