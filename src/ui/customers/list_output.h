#pragma once

#include <QString>
#include <QStringList>

#include "ui/cash/report_output.h"

class Clock;
class OperatorPrompt;
class QTreeWidget;
class QWidget;
class ShopFolder;
struct RegionalFormat;

// The printout and the ".txt" file of a list window: its title, the date and time joined by
// " às ", then the grid's headers and rows in columns. The window's section holds the messages.
namespace list_output {

struct Messages {
  const char* empty = "MsgBox16";   // nothing listed
  const char* saved = "MsgBox17";
  const char* failed = "MsgBox18";  // could not be printed or written
};

QStringList lines(const QTreeWidget* grid, const QString& title, const Clock& clock, const RegionalFormat& regional);

void print(QWidget* window, OperatorPrompt& prompt, const QTreeWidget* grid, const QStringList& lines,
           const ShopFolder& shop, ReportTargets& targets, const Messages& messages = {});
void save(QWidget* window, OperatorPrompt& prompt, const QTreeWidget* grid, const QStringList& lines,
          ReportTargets& targets, const Messages& messages = {});

}  // namespace list_output
