#pragma once

#include <QObject>
#include <QStringList>
#include <functional>

#include "ui/cash/report_output.h"

class QBoxLayout;
class QTreeWidget;
class QWidget;
class Server;

// The print, save (".txt"), open-in-the-text-editor and spreadsheet buttons of the product,
// stock and print-job lists: cmdimprimir, cmdsalvar, cmdabrir, cmdexportar. The report is the
// window's title, the grid's headers and rows as shown, and the window's summary lines.
class ListingActions : public QObject {
  Q_OBJECT

 public:
  ListingActions(Server& server, QWidget* window, QBoxLayout* buttons, QTreeWidget* grid,
                 std::function<QStringList()> summary = {});

  ReportTargets targets;  // tests set the files beforehand

  QStringList lines() const;
  void print();
  QString save();  // the file written, "" when none
  void openInEditor();
  void exportSheet();

 private:
  Server& server_;
  QWidget* window_;
  QTreeWidget* grid_;
  std::function<QStringList()> summary_;
};
