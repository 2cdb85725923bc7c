/*
 * Sends a report's lines either to the dot-matrix printer or to a Qt printer, asks for or takes
 * the file to save, and opens exported files. ReportTargets carries the test paths and the switch
 * that keeps files from being opened.
 */
#include "ui/cash/report_output.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QFontDatabase>
#include <QPainter>
#include <QPrinter>
#include <QUrl>

#include "store/cash/dot_matrix.h"
#include "store/config/shop_folder.h"

namespace report_output {

bool print(QWidget*, const QStringList& lines, const ShopFolder& shop, ReportTargets& targets, QString* error,
           int copies) {
  // Zero or negative copies become one.
  copies = qMax(1, copies);
  if (dot_matrix::active(shop.configIni())) {
    // Each copy is a separate dot-matrix job, and the first failure stops the rest.
    for (int i = 0; i < copies; ++i)
      if (!dot_matrix::print(shop, lines, error)) return false;
    return true;
  }
  QPrinter printer(QPrinter::HighResolution);
  if (!targets.pdfPath.isEmpty()) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(targets.pdfPath);
  }
  QPainter painter;
  // This is the only failure that sets `error`.
  if (!painter.begin(&printer)) {
    if (error) *error = QStringLiteral("the printer could not be opened");
    return false;
  }
  QFont font(QStringLiteral("Courier New"), 10);
  font.setStyleHint(QFont::Monospace);
  font.setFixedPitch(true);
  // When Courier New does not resolve to a fixed-pitch font, the system's fixed font is used. Its
  // size is then reset to 10 so both cases print at the same size.
  if (!QFontInfo(font).fixedPitch()) font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  font.setPointSize(10);
  painter.setFont(font);
  const QRect page = painter.viewport();
  const int lineHeight = painter.fontMetrics().lineSpacing();
  // The margin is two lines high. A line that would end below the page height minus the margin
  // starts a new page.
  const int margin = lineHeight * 2;
  for (int copy = 0; copy < copies; ++copy) {
    if (copy > 0) printer.newPage();
    int y = margin;
    for (const QString& line : lines) {
      if (y + lineHeight > page.height() - margin) {
        printer.newPage();
        y = margin;
      }
      // drawText takes a baseline, so the ascent is added to the line's top.
      painter.drawText(margin, y + painter.fontMetrics().ascent(), line);
      y += lineHeight;
    }
  }
  return painter.end();
}

QString chooseFile(QWidget* parent, ReportTargets& targets, const QString& filter, const QString& suffix) {
  // A savePath in targets skips the dialog.
  QString path = targets.savePath.isEmpty() ? QFileDialog::getSaveFileName(parent, QString(), QString(), filter)
                                            : targets.savePath;
  // The suffix is added only when missing, ignoring case: "report" becomes "report.txt", while
  // "REPORT.TXT" is kept as it is.
  if (!path.isEmpty() && !path.endsWith(suffix, Qt::CaseInsensitive)) path += suffix;
  return path;
}

void open(const QString& path, ReportTargets& targets) {
  // The path is recorded even when opening is off.
  targets.lastOpened = path;
  if (targets.openExports) QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

}  // namespace report_output
