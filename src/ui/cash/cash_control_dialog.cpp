/*
 * Builds the cash control window, turns its options and fields into a CashControlFilter, and asks
 * CashControlReport for the rows and their totals. search validates the filter before anything
 * changes, so a rejected entry keeps the last valid results on screen. Print, save, open and
 * export all work from the stored rows_ and filter_, not from what the fields show at that moment.
 * Every failure is reported through the operator prompt as a warning.
 */
#include "ui/cash/cash_control_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "store/cash/cash_register.h"
#include "store/money.h"
#include "store/cash/stored_text.h"
#include "store/config/clock.h"
#include "store/config/shop_folder.h"
#include "store/database/database.h"
#include "store/language/language_file.h"
#include "store/prompt/operator_prompt.h"
#include "ui/cash/widget_builders.h"
#include "ui/translate_window.h"

namespace {
// The window's object name and language section; every message key below is looked up under it.
const QString kSection = QStringLiteral("frmcontrole_caixa");
}

CashControlDialog::CashControlDialog(CashContext context, QWidget* parent)
    : QDialog(parent), context_(context), report_(context.cash.database(), context.cash.regional()) {
  setObjectName(kSection);
  auto* layout = new QVBoxLayout(this);
  auto* options = new QHBoxLayout;
  layout->addLayout(options);
  optdia_ = widgets::option(this, options, "optdia");
  optmes_ = widgets::option(this, options, "optmes");
  optano_ = widgets::option(this, options, "optano");
  optperiodo_ = widgets::option(this, options, "optperiodo");
  // Day is the starting option and both date fields start on today, so the search run by the
  // constructor lists today's rows.
  optdia_->setChecked(true);
  chkdata_pag_ = new QCheckBox(this);
  chkdata_pag_->setObjectName(QStringLiteral("chkdata_pag"));
  options->addWidget(chkdata_pag_);

  auto* form = new QFormLayout;
  layout->addLayout(form);
  txtdata_i_ = widgets::field(this, form, "lbldata_i", "txtdata_i");
  txtdata_f_ = widgets::field(this, form, "lbldata_f", "txtdata_f");
  txtvalor_ = widgets::field(this, form, "lblvalor", "txtvalor");
  txtcliente_ = widgets::field(this, form, "lblcliente", "txtcliente");
  cmbgrupo_ = new QComboBox(this);
  cmbgrupo_->setObjectName(QStringLiteral("cmbgrupo"));
  // The empty first entry is the default selection, so the filter's group stays empty until a
  // group is picked.
  cmbgrupo_->addItem(QString());
  // The remaining entries are the customer groups from the database, in alphabetical order.
  context_.cash.database().forEach(QStringLiteral("Select Grupo From Grupo_Clientes Order By Grupo"), {},
                                   [this](const Row& r) { cmbgrupo_->addItem(r.text(QStringLiteral("Grupo"))); });
  form->addRow(widgets::label(this, "lblgrupo"), cmbgrupo_);
  const QString today = stored::date(context_.cash.clock().today(), context_.cash.regional());
  txtdata_i_->setText(today);
  txtdata_f_->setText(today);

  // Six columns, one per value each row adds in search; the totals grid shows a caption and a
  // value per item.
  tab_controle_ = widgets::grid(this, layout, "tab_controle", 6, 3);
  tab_totais_ = widgets::grid(this, layout, "tab_totais", 2, 1);

  auto* buttons = new QHBoxLayout;
  layout->addLayout(buttons);
  widgets::button(this, buttons, "cmdpesquisar", &CashControlDialog::search);
  widgets::button(this, buttons, "cmdimprimir", &CashControlDialog::print);
  widgets::button(this, buttons, "cmdsalvar", &CashControlDialog::saveText);
  widgets::button(this, buttons, "cmdabrir", &CashControlDialog::openInEditor);
  widgets::button(this, buttons, "cmdexportar", &CashControlDialog::exportSheet);
  widgets::button(this, buttons, "cmdsair", &QDialog::reject);

  Traduzir_Janela(this, context_.language, context_.cash.regional());
  // Runs once at opening, so the window shows results before the search button is pressed.
  search();
}

void CashControlDialog::tell(PromptMessage message) {
  context_.prompt.tell(message.withIcon(PromptIcon::Warning));
}

// Fills out from the checked option and returns false after a warning when its field cannot be
// parsed. In that case out may be partly written, which is why search passes a local copy.
bool CashControlDialog::filter(CashControlFilter* out) {
  const RegionalFormat& regional = context_.cash.regional();
  if (optdia_->isChecked()) {
    const auto day = stored::parseDate(txtdata_i_->text(), regional);
    // The comma operator shows the warning and then returns false.
    if (!day) return tell(PromptMessage(kSection, QStringLiteral("MsgBox1"))), false;
    out->from = out->to = *day;
  } else if (optmes_->isChecked()) {
    // Month and year are read from the value field, not from the date fields.
    const auto month = stored::parseMonth(txtvalor_->text());
    if (!month) return tell(PromptMessage(kSection, QStringLiteral("MsgBox3"))), false;
    // The pair holds the month first and the year second. The last day is the first of the next
    // month minus one: month 2 of 2024 runs from 1 to 29 February.
    out->from = QDate(month->second, month->first, 1);
    out->to = out->from.addMonths(1).addDays(-1);
  } else if (optano_->isChecked()) {
    const auto year = stored::parseYear(txtvalor_->text());
    if (!year) return tell(PromptMessage(kSection, QStringLiteral("MsgBox2"))), false;
    out->from = QDate(*year, 1, 1);
    out->to = QDate(*year, 12, 31);
  } else {
    const auto from = stored::parseDate(txtdata_i_->text(), regional);
    const auto to = stored::parseDate(txtdata_f_->text(), regional);
    // A period ending before it starts is refused; equal dates give a single day.
    if (!from || !to || *to < *from) return tell(PromptMessage(kSection, QStringLiteral("MsgBox4"))), false;
    out->from = *from;
    out->to = *to;
  }
  // These three apply to every option; the customer text is trimmed, and the group is empty for
  // the blank entry.
  out->byPaymentDate = chkdata_pag_->isChecked();
  out->customer = txtcliente_->text().trimmed();
  out->group = cmbgrupo_->currentText();
  return true;
}

void CashControlDialog::search() {
  CashControlFilter f;
  if (!filter(&f)) return;
  // Only a valid filter replaces the stored one, which period() and every output reuse.
  filter_ = f;
  rows_ = report_.rows(filter_);
  const RegionalFormat& regional = context_.cash.regional();
  // Texts of the section keyed DispositivoSaida plus a number: 20 for a paid row and 21 for an
  // unpaid one here, with 14 to 19 for the column headers and 1 for the title in exportSheet.
  auto text = [&](int n) { return context_.language.text(kSection, QStringLiteral("DispositivoSaida%1").arg(n)); };  // language-keys: dynamic
  tab_controle_->clear();
  for (const CashControlRow& r : rows_)
    new QTreeWidgetItem(tab_controle_, {r.data, r.hora, r.nome, r.descricao, money::formatGrouped(r.net(), regional),
                                        r.pago ? text(20) : text(21)});
  tab_totais_->clear();
  const CashControlTotals totals = CashControlReport::totals(rows_);
  // The control totals are listed before the general ones, in the same grid.
  for (const auto& items : {report_.controlItems(totals, context_.language), report_.generalItems(totals, context_.language)})
    for (const report::Item& i : items) new QTreeWidgetItem(tab_totais_, {i.caption, i.value});
  widgets::fitColumns(tab_controle_);
  widgets::fitColumns(tab_totais_);
}

// The period of the last valid search, not of the current fields; for a day both ends show the
// same date.
QString CashControlDialog::period() const {
  const RegionalFormat& regional = context_.cash.regional();
  return stored::date(filter_.from, regional) + QStringLiteral(" - ") + stored::date(filter_.to, regional);
}

void CashControlDialog::print() {
  QString error;
  // A failed print shows the section's MsgBox13 warning.
  if (!report_output::print(this, report_.lines(rows_, period(), context_.language), context_.shop, targets_, &error))
    tell(PromptMessage(kSection, QStringLiteral("MsgBox13")));
}

bool CashControlDialog::saveTo(const QString& path) {
  // The text report is written first, and the totals file goes into the same folder only when that
  // succeeds. An empty name back from writeTotalsFile counts as a failure.
  const bool ok = report::saveText(path, report_.lines(rows_, period(), context_.language)) &&
                  !report_.writeTotalsFile(QFileInfo(path).absolutePath(), filter_, CashControlReport::totals(rows_),
                                           context_.language)
                       .isEmpty();
  if (!ok) tell(PromptMessage(kSection, QStringLiteral("MsgBox13")));
  return ok;
}

void CashControlDialog::saveText() {
  // An empty path means the choice was cancelled, and nothing is saved.
  const QString path = report_output::chooseFile(this, targets_, QStringLiteral("*.txt"), QStringLiteral(".txt"));
  if (!path.isEmpty()) saveTo(path);
}

void CashControlDialog::openInEditor() {
  // Always written to Controle_Caixa.txt in the shop folder, and opened only when both the report
  // and the totals file were written.
  const QString path = context_.shop.file(QStringLiteral("Controle_Caixa.txt"));
  if (saveTo(path)) report_output::open(path, targets_);
}

void CashControlDialog::exportSheet() {
  const QString path = report_output::chooseFile(this, targets_, QStringLiteral("*.xlsx"), QStringLiteral(".xlsx"));
  if (path.isEmpty()) return;
  auto text = [&](int n) { return context_.language.text(kSection, QStringLiteral("DispositivoSaida%1").arg(n)); };  // language-keys: dynamic
  // The first sheet row holds the six column headers, in the grid's column order.
  std::vector<QVariantList> sheet{{text(14), text(15), text(16), text(17), text(18), text(19)}};
  for (const CashControlRow& r : rows_)
    sheet.push_back({r.data, r.hora, r.nome, r.descricao, money::round(r.net()), r.pago ? text(20) : text(21)});
  // An empty row separates the rows from the totals.
  sheet.push_back({});
  const CashControlTotals totals = CashControlReport::totals(rows_);
  for (const auto& items : {report_.controlItems(totals, context_.language), report_.generalItems(totals, context_.language)})
    for (const report::Item& i : items) sheet.push_back({i.caption, i.cell});
  // The sheet is opened only when it was saved; a failure shows MsgBox13 instead.
  if (!report::saveXlsx(path, text(1), sheet)) return tell(PromptMessage(kSection, QStringLiteral("MsgBox13")));
  report_output::open(path, targets_);
}
