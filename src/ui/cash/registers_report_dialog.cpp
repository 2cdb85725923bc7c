/*
 * Runs the registers report window. filter turns the chosen option and its fields into a
 * RegisterFilter, or warns and stops. search fills rows_ and sums_ from RegistersReport and
 * redraws both grids. Printing, saving text and exporting a spreadsheet all read those two
 * members, so they output the last successful search. A double click opens the totals of one
 * register in a ClosingDialog in View mode. Closing an open register goes through cash_commands
 * and then repeats the search.
 */
#include "ui/cash/registers_report_dialog.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "store/cash/cash_register.h"
#include "store/money.h"
#include "store/cash/register_commands.h"
#include "store/cash/report_text.h"
#include "store/cash/stored_text.h"
#include "store/config/clock.h"
#include "store/language/language_file.h"
#include "store/operators/operator_session.h"
#include "store/prompt/operator_prompt.h"
#include "ui/cash/closing_dialog.h"
#include "ui/cash/widget_builders.h"
#include "ui/translate_window.h"

namespace {
const QString kSection = QStringLiteral("frmrelatorio_caixa");
}  // namespace

// "All" is checked before the first search, so opening the window lists every register with no
// filter set.
RegistersReportDialog::RegistersReportDialog(CashContext context, QWidget* parent)
    : QDialog(parent), context_(context), report_(context.cash.database(), context.cash.regional()) {
  setObjectName(kSection);
  auto* layout = new QVBoxLayout(this);
  auto* options = new QHBoxLayout;
  layout->addLayout(options);
  opttodos_ = widgets::option(this, options, "opttodos");
  optano_ = widgets::option(this, options, "optano");
  optmes_ = widgets::option(this, options, "optmes");
  optperiodo_ = widgets::option(this, options, "optperiodo");
  optoperador_ = widgets::option(this, options, "optoperador");
  opttodos_->setChecked(true);

  auto* form = new QFormLayout;
  layout->addLayout(form);
  txtvalor_ = widgets::field(this, form, "lblvalor", "txtvalor");
  txtdata_i_ = widgets::field(this, form, "lbldata_i", "txtdata_i");
  txtdata_f_ = widgets::field(this, form, "lbldata_f", "txtdata_f");
  const QString today = stored::date(context_.cash.clock().today(), context_.cash.regional());
  txtdata_i_->setText(today);
  txtdata_f_->setText(today);

  // The register grid has nine columns and stretch 3. The sums grid has two columns and stretch 1.
  tab_caixas_ = widgets::grid(this, layout, "tab_caixas", 9, 3);
  tab_totais_ = widgets::grid(this, layout, "tab_totais", 2, 1);

  auto* buttons = new QHBoxLayout;
  layout->addLayout(buttons);
  widgets::button(this, buttons, "cmdpesquisar", &RegistersReportDialog::search);
  widgets::button(this, buttons, "cmdimprimir", &RegistersReportDialog::print);
  widgets::button(this, buttons, "cmdsalvar", &RegistersReportDialog::saveText);
  widgets::button(this, buttons, "cmdexportar", &RegistersReportDialog::exportSheet);
  widgets::button(this, buttons, "cmdfechar_caixa", &RegistersReportDialog::closeSelected);
  widgets::button(this, buttons, "cmdsair", &QDialog::reject);
  // Column 0's user data holds the register id that search stored there.
  connect(tab_caixas_, &QTreeWidget::itemDoubleClicked, this,
          [this](QTreeWidgetItem* item) { showRegister(item->data(0, Qt::UserRole).toLongLong()); });

  Traduzir_Janela(this, context_.language, context_.cash.regional());
  search();
}

// Every message of this window is shown with the warning icon.
void RegistersReportDialog::tell(PromptMessage message) {
  context_.prompt.tell(message.withIcon(PromptIcon::Warning));
}

// Fills `out` for the checked option only and returns false after warning when its input does not
// parse. With "all" checked, `out` is left as it came.
bool RegistersReportDialog::filter(RegisterFilter* out) {
  const QString value = txtvalor_->text().trimmed();
  if (optano_->isChecked()) {
    out->year = stored::parseYear(value);
    // The comma expression shows the warning and then returns false.
    if (!out->year) return tell(PromptMessage(kSection, QStringLiteral("MsgBox2"))), false;
  } else if (optmes_->isChecked()) {
    out->month = stored::parseMonth(value);
    if (!out->month) return tell(PromptMessage(kSection, QStringLiteral("MsgBox3"))), false;
  } else if (optperiodo_->isChecked()) {
    const auto from = stored::parseDate(txtdata_i_->text(), context_.cash.regional());
    const auto to = stored::parseDate(txtdata_f_->text(), context_.cash.regional());
    // Fails when either bound does not parse or when the end comes before the start; equal bounds
    // are accepted.
    if (!from || !to || *to < *from) return tell(PromptMessage(kSection, QStringLiteral("MsgBox4"))), false;
    out->from = from;
    out->to = to;
  } else if (optoperador_->isChecked()) {
    // The trimmed text is taken as the operator name, even when empty.
    out->usuario = value;
  }
  return true;
}

// A rejected filter returns before rows_ and sums_ change, so both grids keep the previous result.
void RegistersReportDialog::search() {
  RegisterFilter f;
  if (!filter(&f)) return;
  rows_ = report_.list(f);
  sums_ = report_.sums(rows_);
  const RegionalFormat& regional = context_.cash.regional();
  // Empty stored amounts stay empty cells instead of being formatted.
  auto amount = [&](const QString& stored) {
    return stored.isEmpty() ? QString() : money::formatGrouped(money::storedValue(stored, regional), regional);
  };
  tab_caixas_->clear();
  for (const RegisterRow& r : rows_) {
    auto* item = new QTreeWidgetItem(tab_caixas_, {QString::number(r.idCaixa), r.dataI, r.horaI, r.dataF, r.horaF,
                                                   amount(r.totalCaixa), amount(r.valorCaixa), r.usuario, r.obs});
    item->setData(0, Qt::UserRole, r.idCaixa);
  }
  tab_totais_->clear();
  // Each sum is labelled with the language text whose key is the sum's field name.
  for (const auto& [field, total] : sums_)
    new QTreeWidgetItem(tab_totais_, {context_.language.text(kSection, field), money::formatGrouped(total, regional)});  // language-keys: dynamic
  widgets::fitColumns(tab_caixas_);
  widgets::fitColumns(tab_totais_);
}

// Returns 0 when no row is current.
qint64 RegistersReportDialog::selected() const {
  const QTreeWidgetItem* item = tab_caixas_->currentItem();
  return item ? item->data(0, Qt::UserRole).toLongLong() : 0;
}

void RegistersReportDialog::showRegister(qint64 id) {
  // The view gets a copy of this window's targets, so its printing and saving go to the same PDF
  // or file.
  ClosingDialog view(ClosingDialog::Mode::View, context_, id, this);
  view.targets() = targets_;
  view.exec();
}

void RegistersReportDialog::closeSelected() {
  const qint64 id = selected();
  // Ids of 0 or less mean no row is current, so MsgBox6 is shown instead.
  if (id <= 0) return tell(PromptMessage(kSection, QStringLiteral("MsgBox6")));
  // The session's name is passed along, and a successful close searches again with the current
  // filter to show the new state.
  if (cash_commands::closeListedRegister(context_.cash, id, context_.session.name(), context_.prompt)) search();
}

QStringList RegistersReportDialog::lines() const {
  const RegionalFormat& regional = context_.cash.regional();
  QStringList out{context_.language.text(kSection, QStringLiteral("DispositivoSaida1")), report::separator()};
  // The six widths match the six header keys chosen below.
  const QList<int> widths{7, 20, 20, 14, 14, 0};
  QStringList header;
  // Columns 0, 1, 3, 5, 6 and 7 are chosen: the time columns 2 and 4 are merged into the date
  // cells, and column 8 (obs) is left out of the text report.
  for (int n : {0, 1, 3, 5, 6, 7}) header << context_.language.text(kSection, QStringLiteral("tab_caixas%1").arg(n));  // language-keys: dynamic
  out << report::columns(header, widths);
  for (const RegisterRow& r : rows_) {
    // Date and time are joined by a space and trimmed, so a register without closing data gives an
    // empty cell instead of a single space.
    out << report::columns({QString::number(r.idCaixa), (r.dataI + u' ' + r.horaI).trimmed(),
                            (r.dataF + u' ' + r.horaF).trimmed(),
                            money::formatGrouped(money::storedValue(r.totalCaixa, regional), regional),
                            r.valorCaixa.isEmpty() ? QString() : money::formatGrouped(money::storedValue(r.valorCaixa, regional), regional),
                            r.usuario},
                           widths);
  }
  std::vector<report::Item> totals;
  // Each total item carries the field key, its label, the formatted text and the raw number.
  for (const auto& [field, total] : sums_)
    totals.push_back({field, context_.language.text(kSection, field), money::formatGrouped(total, regional), total});  // language-keys: dynamic
  out << report::separator() << report::lines(context_.language.text(kSection, QStringLiteral("DispositivoSaida2")), totals);
  return out;
}

void RegistersReportDialog::print() {
  QString error;
  // Any failure shows MsgBox13.
  if (!report_output::print(this, lines(), context_.shop, targets_, &error)) tell(PromptMessage(kSection, QStringLiteral("MsgBox13")));
}

void RegistersReportDialog::saveText() {
  const QString path = report_output::chooseFile(this, targets_, QStringLiteral("*.txt"), QStringLiteral(".txt"));
  // A cancelled choice writes nothing; a failed write shows MsgBox13.
  if (!path.isEmpty() && !report::saveText(path, lines())) tell(PromptMessage(kSection, QStringLiteral("MsgBox13")));
}

void RegistersReportDialog::exportSheet() {
  const QString path = report_output::chooseFile(this, targets_, QStringLiteral("*.xlsx"), QStringLiteral(".xlsx"));
  if (path.isEmpty()) return;
  // Row 0 is the header of the nine tab_caixas keys, in grid order.
  std::vector<QVariantList> sheet(1);
  for (int n = 0; n < 9; ++n) sheet[0] << context_.language.text(kSection, QStringLiteral("tab_caixas%1").arg(n));  // language-keys: dynamic
  const RegionalFormat& regional = context_.cash.regional();
  // Amounts go in as numbers instead of formatted text, and empty amounts as empty strings.
  auto number = [&](const QString& stored) { return stored.isEmpty() ? QVariant(QString()) : QVariant(money::storedValue(stored, regional)); };
  for (const RegisterRow& r : rows_)
    sheet.push_back({QString::number(r.idCaixa), r.dataI, r.horaI, r.dataF, r.horaF, number(r.totalCaixa),
                     number(r.valorCaixa), r.usuario, r.obs});
  // An empty row separates the registers from the sums.
  sheet.push_back({});
  for (const auto& [field, total] : sums_) sheet.push_back({context_.language.text(kSection, field), total});  // language-keys: dynamic
  const QString title = context_.language.text(kSection, QStringLiteral("DispositivoSaida1"));
  // The file is opened only when it was saved.
  if (!report::saveXlsx(path, title, sheet)) return tell(PromptMessage(kSection, QStringLiteral("MsgBox13")));
  report_output::open(path, targets_);
}
