/*
 * Adds four buttons to a window and builds the report they share. lines renders the grid as
 * fixed-width text headed by the window title; print sends it to the printer and save writes it to
 * a text file. openInEditor saves first and then opens the file it wrote. exportSheet writes the
 * grid as a spreadsheet, using the numeric cells that rows carry. Failures are reported through
 * the operator prompt.
 */
#include "ui/products/listing_actions.h"

#include <QBoxLayout>
#include <QPushButton>
#include <QTreeWidget>

#include "station_link/server.h"
#include "store/cash/report_text.h"
#include "store/language/language_file.h"
#include "store/prompt/operator_prompt.h"

namespace {

const QString kSection = QStringLiteral("Listagem_Produtos");

// Each button gets only an object name. Its caption comes from translating the window, which the
// dialogs do after creating this object.
QPushButton* addButton(QBoxLayout* layout, QWidget* window, const char* name) {
  auto* b = new QPushButton(window);
  b->setObjectName(QString::fromLatin1(name));
  layout->addWidget(b);
  return b;
}

}  // namespace

ListingActions::ListingActions(Server& server, QWidget* window, QBoxLayout* buttons, QTreeWidget* grid,
                               std::function<QStringList()> summary)
    : QObject(window), server_(server), window_(window), grid_(grid), summary_(std::move(summary)) {
  connect(addButton(buttons, window, "cmdimprimir"), &QPushButton::clicked, this, &ListingActions::print);
  // save is called through a lambda, which discards the path it returns.
  connect(addButton(buttons, window, "cmdsalvar"), &QPushButton::clicked, this, [this] { save(); });
  connect(addButton(buttons, window, "cmdabrir"), &QPushButton::clicked, this, &ListingActions::openInEditor);
  connect(addButton(buttons, window, "cmdexportar"), &QPushButton::clicked, this, &ListingActions::exportSheet);
}

QStringList ListingActions::lines() const {
  QList<int> widths;
  QStringList headers;
  for (int c = 0; c < grid_->columnCount(); ++c) {
    headers << grid_->headerItem()->text(c);
    // Each column is as wide as its longest text, header included, plus a gap of 2, and the last
    // column gets 0. A header of 4 characters over a longest cell of 9 gives a width of 11.
    int width = int(headers.back().size());
    for (int r = 0; r < grid_->topLevelItemCount(); ++r) width = qMax(width, int(grid_->topLevelItem(r)->text(c).size()));
    widths << (c + 1 == grid_->columnCount() ? 0 : width + 2);
  }
  QStringList out{window_->windowTitle(), report::separator(), report::columns(headers, widths)};
  for (int r = 0; r < grid_->topLevelItemCount(); ++r) {
    QStringList fields;
    for (int c = 0; c < grid_->columnCount(); ++c) fields << grid_->topLevelItem(r)->text(c);
    out << report::columns(fields, widths);
  }
  out << report::separator();
  // The summary lines are fetched on every call and placed after the closing separator.
  if (summary_) out << summary_();
  return out;
}

void ListingActions::print() {
  QString error;
  // The print error text is shown after the translated warning.
  if (!report_output::print(window_, lines(), server_.shop(), targets, &error))
    server_.prompt().tell(PromptMessage(kSection, QStringLiteral("MsgBox1")).thenText(error).withIcon(PromptIcon::Warning));
}

QString ListingActions::save() {
  const QString path = report_output::chooseFile(window_, targets, QStringLiteral("*.txt"), QStringLiteral(".txt"));
  // An empty path writes nothing and returns an empty string, which also stops openInEditor from
  // opening anything.
  if (path.isEmpty()) return {};
  if (report::saveText(path, lines())) return path;
  server_.prompt().tell(PromptMessage(kSection, QStringLiteral("MsgBox2")).thenText(path).withIcon(PromptIcon::Warning));
  return {};
}

void ListingActions::openInEditor() {
  const QString path = save();
  if (!path.isEmpty()) report_output::open(path, targets);
}

void ListingActions::exportSheet() {
  const QString path = report_output::chooseFile(window_, targets, QStringLiteral("*.xlsx"), QStringLiteral(".xlsx"));
  if (path.isEmpty()) return;
  std::vector<QVariantList> rows;
  QVariantList header;
  for (int c = 0; c < grid_->columnCount(); ++c) header << grid_->headerItem()->text(c);
  rows.push_back(header);
  for (int r = 0; r < grid_->topLevelItemCount(); ++r) {
    QVariantList row;
    for (int c = 0; c < grid_->columnCount(); ++c) {
      const QVariant cell = grid_->topLevelItem(r)->data(c, Qt::UserRole + 1);  // a number kept for the sheet
      // A cell without that number falls back to its shown text, so only columns that stored a
      // number, such as the catalogue price, export as numbers.
      row << (cell.isValid() ? cell : QVariant(grid_->topLevelItem(r)->text(c)));
    }
    rows.push_back(row);
  }
  // The sheet is named after the window title cut to 31 characters, the longest sheet name that
  // spreadsheets accept.
  if (!report::saveXlsx(path, window_->windowTitle().left(31), rows)) {
    server_.prompt().tell(PromptMessage(kSection, QStringLiteral("MsgBox2")).thenText(path).withIcon(PromptIcon::Warning));
    return;
  }
  // When the file is written it is opened at once, as openInEditor does.
  report_output::open(path, targets);
}
