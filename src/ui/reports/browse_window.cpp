/*
 * A dialog over one record table, with its section, columns, filter fields and optional date
 * column taken from browseSource(kind). search() builds a request from the period controls and
 * checks it with checkRequest, then runs browse with the chosen field and text. It fills the grid
 * and the two totals from the result. The result is kept in table_, and print, save and export do
 * nothing until a search has succeeded.
 */
#include "ui/reports/browse_window.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "station_link/server.h"
#include "store/cash/stored_text.h"
#include "store/config/clock.h"
#include "store/database/database.h"
#include "store/language/language_file.h"
#include "store/prompt/operator_prompt.h"
#include "ui/cash/widget_builders.h"
#include "ui/translate_window.h"

namespace {

// Adds a caption and a value label that starts at "0", and returns the value label so search() can
// update it.
QLabel* figure(QWidget* parent, QHBoxLayout* row, const char* caption, const char* name) {
  row->addWidget(widgets::label(parent, caption));
  auto* value = new QLabel(QStringLiteral("0"), parent);
  value->setObjectName(QString::fromLatin1(name));
  row->addWidget(value);
  return value;
}

}  // namespace

BrowseWindow::BrowseWindow(Server& server, BrowseKind kind, QWidget* parent)
    : QDialog(parent), server_(server), source_(browseSource(kind)) {
  setObjectName(QString::fromLatin1(source_.section));
  auto* layout = new QVBoxLayout(this);
  auto* filters = new QHBoxLayout;
  layout->addLayout(filters);
  // Period controls are built only when the source's date column name has a first character;
  // without them period_ stays empty.
  if (*source_.dateColumn) {
    period_ = PeriodControls::build(this, server_);
    filters->addWidget(period_->group);
  }
  auto* text = new QVBoxLayout;
  filters->addLayout(text, 1);
  text->addWidget(widgets::label(this, "lblfiltro"));
  cmbcampo_ = new QComboBox(this);
  cmbcampo_->setObjectName(QStringLiteral("cmbcampo"));
  text->addWidget(cmbcampo_);
  txtfiltro_ = new QLineEdit(this);
  txtfiltro_->setObjectName(QStringLiteral("txtfiltro"));
  text->addWidget(txtfiltro_);
  auto* searchRow = new QHBoxLayout;
  text->addLayout(searchRow);
  widgets::button(this, searchRow, "cmdpesquisar", &BrowseWindow::search)->setDefault(true);
  text->addStretch();

  tab_consulta_ = widgets::grid(this, layout, "tab_consulta", int(source_.columns.size()), 1);
  auto* totals = new QHBoxLayout;
  layout->addLayout(totals);
  registros_ = figure(this, totals, "lbltotal_registros", "Registros");
  totals->addSpacing(24);
  valor_ = figure(this, totals, "lbltotal_valor", "Total");
  totals->addStretch();
  auto* buttons = new QHBoxLayout;
  layout->addLayout(buttons);
  widgets::button(this, buttons, "cmdimprimir", &BrowseWindow::print);
  widgets::button(this, buttons, "cmdsalvar", &BrowseWindow::saveText);
  widgets::button(this, buttons, "cmdexportar", &BrowseWindow::exportSpreadsheet);
  buttons->addStretch();
  widgets::button(this, buttons, "cmdfechar", &QDialog::close);

  Traduzir_Janela(this, server_.language(), server_.regional());
  // Entries Campo0 to CampoN-1 match the source filters in order, and the combo index is passed to
  // browse as the field index.
  for (std::size_t n = 0; n < source_.filters.size(); ++n)
    cmbcampo_->addItem(server_.language().text(objectName(), QStringLiteral("Campo%1").arg(n)));  // language-keys: dynamic
  resize(1000, 640);
}

void BrowseWindow::showDay(const QDate& day) {
  // Without period controls there is no day to set, so nothing happens.
  if (!period_) return;
  period_->optdata->setChecked(true);
  period_->txtdata->setText(stored::date(day, server_.regional()));
  period_->txtdata2->setText(stored::date(day, server_.regional()));
  search();
}

void BrowseWindow::search() {
  ReportRequest request;
  if (period_) period_->fill(request);
  // checkRequest yields nothing when the request is refused, and the search stops there.
  const auto checked = checkRequest(request, server_.regional(), server_.prompt());
  if (!checked) return;
  try {
    // On a DatabaseError, table_ and the grid keep the previous result.
    table_ = browse(server_.database(), source_, checked->period, cmbcampo_->currentIndex(), txtfiltro_->text());
  } catch (const DatabaseError& e) {
    server_.prompt().tell(PromptMessage(objectName(), QStringLiteral("MsgBox1")).thenText(QStringLiteral("\n") + e.message()));  // language-keys: dynamic
    return;
  }
  tab_consulta_->clear();
  QList<QTreeWidgetItem*> items;
  // The rows are collected first and added to the grid in one call.
  for (const QStringList& row : table_->rows) items << new QTreeWidgetItem(row);
  tab_consulta_->addTopLevelItems(items);
  widgets::fitColumns(tab_consulta_);
  registros_->setText(table_->countText);
  valor_->setText(table_->totalText);
}

// The heading holds the window title, the period text (joined by a word from another section), and
// the time of the heading's creation.
ReportHeading BrowseWindow::heading() const {
  return {windowTitle(),
          period_ ? period_->text(server_.language().text(QStringLiteral("frmauxiliar_administrativo"), QStringLiteral("String1")))
                  : QString(),
          server_.clock().now()};
}

void BrowseWindow::print() {
  if (!table_) return;
  QString error;
  // The text report is split into lines for printing; any failure is shown as MsgBox2.
  if (!report_output::print(this, report_export::text(*table_, heading(), server_.language()).split(u'\n'),
                            server_.shop(), targets_, &error))
    server_.prompt().tell(PromptMessage(objectName(), QStringLiteral("MsgBox2")));  // language-keys: dynamic
}

void BrowseWindow::saveText() {
  if (!table_) return;
  // An empty path means the file choice was cancelled.
  const QString path = report_output::chooseFile(this, targets_, QStringLiteral("*.txt"), QStringLiteral(".txt"));
  if (!path.isEmpty() && !report_export::saveText(*table_, heading(), server_.language(), path))
    server_.prompt().tell(PromptMessage(objectName(), QStringLiteral("MsgBox2")));  // language-keys: dynamic
}

void BrowseWindow::exportSpreadsheet() {
  if (!table_) return;
  const QString path = report_output::chooseFile(this, targets_, QStringLiteral("*.xlsx"), QStringLiteral(".xlsx"));
  if (path.isEmpty()) return;
  if (!report_export::saveSpreadsheet(*table_, heading(), server_.language(), path))
    return server_.prompt().tell(PromptMessage(objectName(), QStringLiteral("MsgBox2")));  // language-keys: dynamic
  // The spreadsheet is opened only after it was written successfully.
  report_output::open(path, targets_);
}
