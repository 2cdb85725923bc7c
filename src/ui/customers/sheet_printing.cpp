/*
 * Lays blocks of text out cell by cell on A4 pages and draws them with QPainter, to the default
 * printer or into a PDF. Layout gives the grid and its sizes in millimetres. print converts these
 * to printer dots and starts a new page after every columns × rows blocks.
 */
#include "ui/customers/sheet_printing.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>

namespace sheet_printing {

Layout addressLabels() { return {}; }

// In Layout order: 2 columns, 5 rows, 85.6 × 54 mm cells, 15 mm left margin, 13.5 mm top margin, 5
// mm gap, border on.
Layout cards() { return Layout{2, 5, 85.6, 54.0, 15.0, 13.5, 5.0, true}; }

bool print(QWidget*, const std::vector<QStringList>& blocks, const Layout& layout, const QString& pdfPath, QString* error) {
  QPrinter printer(QPrinter::HighResolution);
  printer.setPageSize(QPageSize(QPageSize::A4));
  // Full-page mode measures from the paper's edge instead of the printable area, so the millimetre
  // margins are exact.
  printer.setFullPage(true);
  if (!pdfPath.isEmpty()) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdfPath);
  }
  QPainter painter;
  if (!painter.begin(&printer)) {
    if (error) *error = QStringLiteral("the printer could not be opened");
    return false;
  }
  const double dotsPerMm = printer.resolution() / 25.4;
  // Converts millimetres to whole printer dots, truncating.
  auto mm = [dotsPerMm](double v) { return int(v * dotsPerMm); };
  QFont normal(QStringLiteral("Arial"), 9);
  QFont bold = normal;
  bold.setBold(true);
  const int perPage = layout.columns * layout.rows;
  for (size_t i = 0; i < blocks.size(); ++i) {
    const int onPage = int(i) % perPage;
    if (i > 0 && onPage == 0) printer.newPage();
    const int column = onPage % layout.columns;
    const int row = onPage / layout.columns;
    // Example for cards, block 3: onPage is 3, column 1 and row 1, so x = 15 + 85.6 + 5 = 105.6 mm
    // and y = 13.5 + 54 = 67.5 mm.
    const QRect cell(mm(layout.leftMm + column * (layout.widthMm + layout.gapMm)), mm(layout.topMm + row * layout.heightMm),
                     mm(layout.widthMm), mm(layout.heightMm));
    if (layout.border) painter.drawRect(cell);
    // Text sits 3 mm in from the sides and 2 mm in from the top and bottom of the cell.
    const QRect text = cell.adjusted(mm(3), mm(2), -mm(3), -mm(2));
    int y = text.top();
    for (int l = 0; l < blocks[i].size(); ++l) {
      painter.setFont(l == 0 ? bold : normal);
      const int height = painter.fontMetrics().lineSpacing();
      // Lines that would pass the cell's bottom are dropped, and long lines are cut with an
      // ellipsis.
      if (y + height > text.bottom()) break;
      painter.drawText(QRect(text.left(), y, text.width(), height), Qt::AlignLeft | Qt::AlignVCenter,
                       painter.fontMetrics().elidedText(blocks[i][l], Qt::ElideRight, text.width()));
      y += height;
    }
  }
  painter.end();
  return true;
}

}  // namespace sheet_printing
