/*
 * Turns any QTreeWidget into a plain-text report and prints it or saves it to a .txt file.
 * Messages go through the prompt, with the window's object name as the language section and the
 * keys given in Messages. lines() only builds the text. print and save first refuse an empty list
 * with the empty message, then report a failure with the failed message.
 */
#include "ui/customers/list_output.h"

#include <QTreeWidget>

#include "store/cash/report_text.h"
#include "store/cash/stored_text.h"
#include "store/config/clock.h"
#include "store/prompt/operator_prompt.h"

namespace list_output {
namespace {

// Returns true after telling the empty message when the list has no rows, and the caller then
// stops without printing or saving.
bool refuseEmpty(QWidget* window, OperatorPrompt& prompt, const QTreeWidget* grid, const Messages& m) {
  if (grid->topLevelItemCount() > 0) return false;
  prompt.tell(PromptMessage(window->objectName(), QString::fromLatin1(m.empty)).withIcon(PromptIcon::Information));  // language-keys: dynamic
  return true;
}

// The failure text is followed by `why`: the printer's error text for print, or the file path for
// save.
void fail(QWidget* window, OperatorPrompt& prompt, const QString& why, const Messages& m) {
  prompt.tell(PromptMessage(window->objectName(), QString::fromLatin1(m.failed)).thenText(why).withIcon(PromptIcon::Warning));  // language-keys: dynamic
}

}  // namespace

QStringList lines(const QTreeWidget* grid, const QString& title, const Clock& clock, const RegionalFormat& regional) {
  QList<int> widths;
  QStringList header;
  // Each width is the longest of the header and the column's cells, plus 2 for spacing. For a
  // header "Nome" (4) with a longest cell of "Maria Silva" (11), the width is 13. The last column
  // always gets width 0.
  for (int c = 0; c < grid->columnCount(); ++c) {
    int width = int(grid->headerItem()->text(c).size());
    for (int i = 0; i < grid->topLevelItemCount(); ++i) width = qMax(width, int(grid->topLevelItem(i)->text(c).size()));
    widths << (c + 1 == grid->columnCount() ? 0 : width + 2);
    header << grid->headerItem()->text(c);
  }
  // The report's first lines are the title, then "date às time" from the clock, then the header
  // row between two separators; one line per row follows.
  QStringList out{title,
                  stored::date(clock.today(), regional) + QStringLiteral(" às ") + stored::time(clock.timeOfDay()),
                  report::separator(), report::columns(header, widths), report::separator()};
  for (int i = 0; i < grid->topLevelItemCount(); ++i) {
    QStringList row;
    for (int c = 0; c < grid->columnCount(); ++c) row << grid->topLevelItem(i)->text(c);
    out << report::columns(row, widths);
  }
  return out;
}

void print(QWidget* window, OperatorPrompt& prompt, const QTreeWidget* grid, const QStringList& lines,
           const ShopFolder& shop, ReportTargets& targets, const Messages& messages) {
  if (refuseEmpty(window, prompt, grid, messages)) return;
  QString error;
  // A failed print reports the error text that report_output::print filled in.
  if (!report_output::print(window, lines, shop, targets, &error)) fail(window, prompt, error, messages);
}

void save(QWidget* window, OperatorPrompt& prompt, const QTreeWidget* grid, const QStringList& lines,
          ReportTargets& targets, const Messages& messages) {
  if (refuseEmpty(window, prompt, grid, messages)) return;
  const QString path = report_output::chooseFile(window, targets, QStringLiteral("*.txt"), QStringLiteral(".txt"));
  // An empty path from the file chooser ends quietly, with no message.
  if (path.isEmpty()) return;
  // A failed write reports the path that could not be saved; after a successful write, the saved
  // message is told.
  if (!report::saveText(path, lines)) return fail(window, prompt, path, messages);
  prompt.tell(PromptMessage(window->objectName(), QString::fromLatin1(messages.saved)).withIcon(PromptIcon::Information));  // language-keys: dynamic
}

}  // namespace list_output
