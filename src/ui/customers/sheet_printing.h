#pragma once

#include <QString>
#include <QStringList>
#include <vector>

class QWidget;

// Printing blocks of text laid out in a grid on the page: address labels (frmetiquetas) and
// customer cards (frmcartao_personalizado). Goes to the default printer, or into `pdfPath`.
namespace sheet_printing {

struct Layout {
  int columns = 3;
  int rows = 10;
  double widthMm = 63.5;   // one block
  double heightMm = 25.4;
  double leftMm = 7.2;     // page margins
  double topMm = 15.1;
  double gapMm = 2.5;      // between columns
  bool border = false;     // cards are outlined; labels are not
};

// The sheet of address labels the shop's label paper uses (A4, 3 x 10 of 63.5 x 25.4 mm).
Layout addressLabels();
// Business cards, 85.6 x 54 mm, 2 x 5 on A4, outlined to be cut.
Layout cards();

// Each block's lines in the block's cell, page after page; the first line in bold. False (with
// the reason) when nothing could be printed.
bool print(QWidget* parent, const std::vector<QStringList>& blocks, const Layout& layout, const QString& pdfPath,
           QString* error);

}  // namespace sheet_printing
