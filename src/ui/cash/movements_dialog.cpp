/*
 * Runs the withdrawal or supply window for one kind of movement: an entry form, change and remove
 * buttons, a period search and a list of movements. Every change goes through CashMovements with
 * the operator prompt, and refresh reloads the list after each success. showRows keeps the shown
 * rows in shown_, so filling the form, printing and saving all use exactly what the grid holds.
 * period_ stays empty until a search succeeds; from then on refresh repeats the search and the
 * listing is headed with that period instead of the current register.
 */
#include "ui/cash/movements_dialog.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "store/cash/cash_register.h"
#include "store/money.h"
#include "store/cash/report_text.h"
#include "store/cash/stored_text.h"
#include "store/config/clock.h"
#include "store/language/language_file.h"
#include "store/operators/operator_session.h"
#include "store/prompt/operator_prompt.h"
#include "ui/cash/widget_builders.h"
#include "ui/money_edit.h"
#include "ui/translate_window.h"

namespace {
// The restriction that takes the change and remove commands away from an operator.
int editRestriction(CashMovements::Kind kind) { return kind == CashMovements::Kind::Retirada ? 39 : 40; }
}  // namespace

// The entry date and time and both period bounds start at the cash clock's today and time of day.
// The change and remove buttons are disabled when the session is restricted for this kind. refresh
// runs last, after every field it reads exists.
MovementsDialog::MovementsDialog(CashMovements::Kind kind, CashContext context, QWidget* parent)
    : QDialog(parent), context_(context), movements_(kind, context.cash, context.language, context.session) {
  setObjectName(movements_.section());
  const RegionalFormat& regional = context_.cash.regional();
  const QDate today = context_.cash.clock().today();
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  layout->addLayout(form);
  txtmotivo_ = widgets::field(this, form, "lblmotivo", "txtmotivo");
  txtmotivo_->setMaxLength(50);
  txtdata_ = widgets::field(this, form, "lbldata", "txtdata");
  // The "; " part of the mask makes positions not yet typed show as spaces.
  txtdata_->setInputMask(QStringLiteral("99/99/9999; "));
  txtdata_->setText(stored::date(today, regional));
  txthora_ = widgets::field(this, form, "lblhora", "txthora");
  txthora_->setInputMask(QStringLiteral("99:99; "));
  txthora_->setText(context_.cash.clock().timeOfDay().toString(QStringLiteral("HH:mm")));
  txtvalor_ = widgets::moneyField(this, form, "lblvalor", "txtvalor", regional, context_.currency());
  txtvalor_->setMaxLength(12);

  auto* edits = new QHBoxLayout;
  layout->addLayout(edits);
  widgets::button(this, edits, "cmdadicionar", &MovementsDialog::add);
  QPushButton* cmdalterar = widgets::button(this, edits, "cmdalterar", &MovementsDialog::edit);
  QPushButton* cmdexcluir = widgets::button(this, edits, "cmdexcluir", &MovementsDialog::remove);

  auto* period = new QFormLayout;
  layout->addLayout(period);
  txtdata_i_ = widgets::field(this, period, "lbldata_i", "txtdata_i");
  txtdata_f_ = widgets::field(this, period, "lbldata_f", "txtdata_f");
  for (QLineEdit* e : {txtdata_i_, txtdata_f_}) {
    e->setInputMask(QStringLiteral("99/99/9999; "));
    e->setText(stored::date(today, regional));
  }

  // The five columns are code, date, time, value and reason, in the order showRows fills them.
  // Extended selection lets remove take several rows, while edit and the form filling need exactly
  // one.
  lista_ = widgets::grid(this, layout, "tab_movimentos", 5);
  lista_->setSelectionMode(QAbstractItemView::ExtendedSelection);

  auto* outputs = new QHBoxLayout;
  layout->addLayout(outputs);
  widgets::button(this, outputs, "cmdpesquisar", &MovementsDialog::search);
  widgets::button(this, outputs, "cmdimprimir", &MovementsDialog::print);
  widgets::button(this, outputs, "cmdsalvar", &MovementsDialog::saveText);
  widgets::button(this, outputs, "cmdsair", &QDialog::reject);
  connect(lista_, &QTreeWidget::itemSelectionChanged, this, &MovementsDialog::fillFromSelection);

  // Retirada maps to restriction 39 and the other kind to 40.
  const bool restricted = context_.session.Restrito(editRestriction(kind));
  cmdalterar->setEnabled(!restricted);
  cmdexcluir->setEnabled(!restricted);

  Traduzir_Janela(this, context_.language, context_.cash.regional());
  refresh();
}

// The four fields are passed as typed; this window does not check them.
CashMovementInput MovementsDialog::input() const {
  return {txtmotivo_->text(), txtdata_->text(), txthora_->text(), txtvalor_->text()};
}

// The codes come from the user data of column 0 that showRows stores, in selection order; with
// nothing selected the list is empty.
QList<qint64> MovementsDialog::selectedCodes() const {
  QList<qint64> codes;
  for (QTreeWidgetItem* item : lista_->selectedItems()) codes << item->data(0, Qt::UserRole).toLongLong();
  return codes;
}

// shown_ is replaced before the grid, so it always matches the grid's rows. The stored value is
// read with the regional format and shown grouped, right-aligned.
void MovementsDialog::showRows(const std::vector<CashMovement>& rows) {
  shown_ = rows;
  lista_->clear();
  const RegionalFormat& regional = context_.cash.regional();
  for (const CashMovement& m : rows) {
    auto* item = new QTreeWidgetItem(lista_, {QString::number(m.codigo), m.data, m.hora,
                                              money::formatGrouped(money::storedValue(m.valor, regional), regional), m.motivo});
    item->setData(0, Qt::UserRole, m.codigo);
    item->setTextAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
  }
}

// Acts only when exactly one row is selected; with none or several, the form keeps what it holds.
// The row is found in shown_ by its code.
void MovementsDialog::fillFromSelection() {
  const QList<QTreeWidgetItem*> selected = lista_->selectedItems();
  if (selected.size() != 1) return;
  const qint64 code = selected.front()->data(0, Qt::UserRole).toLongLong();
  for (const CashMovement& m : shown_) {
    if (m.codigo != code) continue;
    txtmotivo_->setText(m.motivo);
    txtdata_->setText(m.data);
    txthora_->setText(m.hora);
    txtvalor_->setText(money::formatGrouped(money::storedValue(m.valor, context_.cash.regional()), context_.cash.regional()));
  }
}

// The rows of the current register, or of the period searched last.
void MovementsDialog::refresh() {
  // The search reads the period fields as they stand now. If it fails, the list falls back to the
  // current register's rows.
  if (!period_.isEmpty()) {
    std::vector<CashMovement> found;
    if (movements_.search(txtdata_i_->text(), txtdata_f_->text(), context_.prompt, &found)) return showRows(found);
  }
  std::vector<CashMovement> current;
  // Only movements whose register is the current one are kept, moved out of the returned list.
  for (CashMovement& m : movements_.all())
    if (m.idCaixa == context_.cash.current()) current.push_back(std::move(m));
  showRows(current);
}

void MovementsDialog::add() {
  // After a successful add, reason and value are cleared but date and time are kept for the next
  // entry.
  if (!movements_.add(input(), context_.prompt)) return;
  txtmotivo_->clear();
  txtvalor_->clear();
  refresh();
}

void MovementsDialog::edit() {
  const QList<qint64> codes = selectedCodes();
  // 0 is passed when there is not exactly one selected row; what happens then is left to
  // CashMovements.edit.
  if (movements_.edit(codes.size() == 1 ? codes.front() : 0, input(), context_.prompt)) refresh();
}

void MovementsDialog::remove() {
  if (movements_.remove(selectedCodes(), context_.prompt)) refresh();
}

void MovementsDialog::search() {
  std::vector<CashMovement> found;
  // A failed search leaves period_ and the grid unchanged.
  if (!movements_.search(txtdata_i_->text(), txtdata_f_->text(), context_.prompt, &found)) return;
  // The label joins the two fields with " - ". Setting it makes later refreshes repeat the search.
  period_ = txtdata_i_->text() + QStringLiteral(" - ") + txtdata_f_->text();
  showRows(found);
}

QStringList MovementsDialog::listing() const {
  // Without a searched period, the heading is the frmfechamento text DispositivoSaida2 followed by
  // the current register id.
  const QString period = period_.isEmpty() ? QStringLiteral("%1 %2").arg(
                                                 context_.language.text(QStringLiteral("frmfechamento"), QStringLiteral("DispositivoSaida2")))
                                                 .arg(context_.cash.current())
                                           : period_;
  return movements_.listing(shown_, period);
}

void MovementsDialog::print() {
  QString error;
  // Any print failure shows this section's MsgBox13 warning.
  if (!report_output::print(this, listing(), context_.shop, targets_, &error))
    context_.prompt.tell(PromptMessage(movements_.section(), QStringLiteral("MsgBox13")).withIcon(PromptIcon::Warning));  // language-keys: dynamic
}

void MovementsDialog::saveText() {
  // An empty path means the operator cancelled, so nothing is written.
  const QString path = report_output::chooseFile(this, targets_, QStringLiteral("*.txt"), QStringLiteral(".txt"));
  if (path.isEmpty()) return;
  if (!report::saveText(path, listing()))
    context_.prompt.tell(PromptMessage(movements_.section(), QStringLiteral("MsgBox13")).withIcon(PromptIcon::Warning));  // language-keys: dynamic
}
