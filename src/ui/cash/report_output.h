#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <vector>

class QWidget;
class ShopFolder;

// Where a window's reports go. The windows ask the operator (a file dialog, the default printer);
// a test sets the paths beforehand and nothing is asked or opened.
struct ReportTargets {
  QString pdfPath;           // print into this PDF instead of the default printer
  QString savePath;          // save here instead of asking for a file name
  bool openExports = true;   // open spreadsheets and logs with the system's associated program
  QString lastOpened;        // what would have been opened
};

namespace report_output {

// Prints on the dot-matrix port when [Matricial] Ativo is "1", else on the default printer (or
// the PDF of `targets`) in a monospaced font; `copies` times, each copy on new pages. False when
// nothing could be printed.
bool print(QWidget* parent, const QStringList& lines, const ShopFolder& shop, ReportTargets& targets, QString* error,
           int copies = 1);

// The file to write: the test's path or the operator's choice; "" when cancelled.
QString chooseFile(QWidget* parent, ReportTargets& targets, const QString& filter, const QString& suffix);

// Opens a file with the system's associated program (only recorded when opening is off).
void open(const QString& path, ReportTargets& targets);

}  // namespace report_output
