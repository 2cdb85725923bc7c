/*
 * Two dialogs share one flow: choosing a walk-in or registered buyer (and, when selling, the kind
 * of operation) refills a list of offered codes, and finishing sends the chosen code and amount to
 * the code sales layer. Each radio button or customer change calls refresh, which queries the
 * offered codes again and redraws the list. Finish disables its button, and the callback
 * re-enables it, prints a receipt when ticked, clears the amount and refreshes. Each receipt
 * checkbox writes its setting at once. Only the sale window applies operator restrictions.
 */
#include "ui/codes/sale_dialogs.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "charging/access_codes/code_text.h"
#include "store/config/settings.h"
#include "store/operators/operator_services.h"
#include "store/language/language_file.h"
#include "store/money.h"
#include "ui/money_edit.h"
#include "ui/translate_window.h"
#include "ui/codes/code_widgets.h"
#include "ui/codes/discount_fields.h"
#include "ui/codes/receipt_printer.h"

namespace {

// Both the sale window's object name and the language section for its messages and list headers.
const QString kSale = QStringLiteral("frmvenda_codigos");

// Operator restrictions of the sale window (docs/cash_and_operators.md).
constexpr int kTakePayments = 2;
constexpr int kSellNewCodes = 3;
// Post-paid needs both this and kSellNewCodes unrestricted; expiring needs only kSellNewCodes.
constexpr int kPostPaidOptions = 28;
constexpr int kRecharges = 50;

// The buyer options and the customer list of the sale and withdrawal windows.
void buyerFields(QWidget* parent, QFormLayout* form, QRadioButton** avulsa, QRadioButton** cliente, QComboBox** clientes) {
  // The buttons come back in the order of the names, so index 0 is walk-in and 1 is customer.
  const auto buyers = code_widgets::optionRow(parent, form, {"optavulsa", "optcliente"});
  *avulsa = buyers[0];
  *cliente = buyers[1];
  *clientes = code_widgets::combo(parent, form, "lblcliente", "cmbcliente");
}

// The withdrawal window also reads its column headers from the sale window's section.
QStringList listHeaders(const Language& language) {
  return {language.text(kSale, QStringLiteral("lista0")), language.text(kSale, QStringLiteral("lista1"))};
}

// Fills a code list; credits shown "##,###0.00".
void showCodes(QTreeWidget* list, const std::vector<codes::OfferedCode>& offered, const CodeContext& context) {
  // Cleared first, so each refresh replaces the rows instead of adding to them.
  list->clear();
  const bool hide = context.settings.hideAccessCodes();
  for (const codes::OfferedCode& c : offered) {
    // The stored credit text becomes a number under the regional settings before it is formatted
    // for display.
    const double credit = money::storedValue(c.valorDisponivel, context.regional);
    auto* item = new QTreeWidgetItem(list, {access_code::shown(c.codigo, hide),
                                            money::formatPattern(credit, QStringLiteral("##,###0.00"), context.regional)});
    // The raw code is kept apart from the shown text, which may be masked, so selection still
    // yields the real code.
    item->setData(0, Qt::UserRole, c.codigo);
    item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
  }
}

}  // namespace

SaleDialog::SaleDialog(CodeContext context, QWidget* parent) : QDialog(parent), context_(context) {
  setObjectName(kSale);
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  layout->addLayout(form);
  buyerFields(this, form, &optavulsa_, &optcliente_, &cmbcliente_);
  const auto kinds =
      code_widgets::optionRow(this, form, {"optcodigo_expiravel", "optcodigopos_pago", "optrecarregamento"});
  optcodigo_expiravel_ = kinds[0];
  optcodigopos_pago_ = kinds[1];
  optrecarregamento_ = kinds[2];
  lista_ = code_widgets::codeList(this, layout, "lista", listHeaders(context_.language));
  auto* amounts = new QFormLayout;
  layout->addLayout(amounts);
  txtvalor_ = widgets::moneyField(this, amounts, "lblvalor", "txtvalor", context_.regional, shownCurrency(context_.settings));
  discount_ = new DiscountFields(context_, this, amounts, txtvalor_);
  auto* buttons = new QHBoxLayout;
  layout->addLayout(buttons);
  chkrecibo_ = code_widgets::check(this, buttons, "chkrecibo");
  chkrecibo_->setChecked(context_.settings.printCodeReceipt());
  cmdfinalizar_ = widgets::button(this, buttons, "cmdfinalizar", code_widgets::guarded(context_.prompt, this, &SaleDialog::finish));
  widgets::button(this, buttons, "cmdsair", &QDialog::reject);

  // Customers are filled before the combo's signal is connected, so filling does not trigger
  // refresh; the single refresh at the end fills the list once.
  code_widgets::fillCustomers(cmbcliente_, context_.db);
  for (QRadioButton* o : {optavulsa_, optcliente_, optcodigo_expiravel_, optcodigopos_pago_, optrecarregamento_})
    connect(o, &QRadioButton::toggled, this, &SaleDialog::refresh);
  connect(cmbcliente_, &QComboBox::currentIndexChanged, this, &SaleDialog::refresh);
  // Every toggle writes [Recibo Codigo] Imprimir as "1" or "0" right away, so the choice holds for
  // the next sale even if this window is cancelled.
  connect(chkrecibo_, &QCheckBox::toggled, this, [this](bool on) {
    context_.settings.write(QStringLiteral("Recibo Codigo"), QStringLiteral("Imprimir"), on ? QStringLiteral("1") : QStringLiteral("0"));
  });
  // Restrictions run before the first refresh, so kind() already reflects an operation the
  // operator may do.
  applyRestrictions();
  Traduzir_Janela(this, context_.language, context_.regional);
  refresh();
}

// Example: with number 3 restricted, expiring and post-paid are disabled; if expiring was checked,
// recharge (the first enabled) is checked instead. With all three disabled, nothing is switched
// and finishing is disabled.
void SaleDialog::applyRestrictions() {
  const Permissions& rights = context_.permissions;
  optcodigo_expiravel_->setEnabled(!rights.Restrito(kSellNewCodes));
  optcodigopos_pago_->setEnabled(!rights.Restrito(kSellNewCodes) && !rights.Restrito(kPostPaidOptions));
  optrecarregamento_->setEnabled(!rights.Restrito(kRecharges));
  // The chosen operation is one the operator may do, if there is any.
  QRadioButton* checked = nullptr;
  QRadioButton* allowed = nullptr;
  // checked ends as the last checked option; allowed is the first enabled one in the order
  // expiring, post-paid, recharge.
  for (QRadioButton* o : {optcodigo_expiravel_, optcodigopos_pago_, optrecarregamento_}) {
    if (o->isChecked()) checked = o;
    if (!allowed && o->isEnabled()) allowed = o;
  }
  // With no option checked at all, nothing is switched on here.
  if (allowed && checked && !checked->isEnabled()) allowed->setChecked(true);
  // Finishing needs both an allowed operation and the right to take payments.
  cmdfinalizar_->setEnabled(allowed && !rights.Restrito(kTakePayments));
}

// Any state other than the customer option checked counts as a walk-in.
codes::Buyer SaleDialog::buyer() const { return optcliente_->isChecked() ? codes::Buyer::Customer : codes::Buyer::WalkIn; }

// Recharge wins over post-paid; with neither checked, the kind is a new expiring code.
codes::SaleKind SaleDialog::kind() const {
  if (optrecarregamento_->isChecked()) return codes::SaleKind::Recharge;
  return optcodigopos_pago_->isChecked() ? codes::SaleKind::NewPostPaid : codes::SaleKind::NewExpiring;
}

void SaleDialog::refresh() {
  cmbcliente_->setEnabled(buyer() == codes::Buyer::Customer);
  // A walk-in query gets an empty name, so the combo's text does not affect it.
  const QString nome = buyer() == codes::Buyer::Customer ? cmbcliente_->currentText() : QString();
  showCodes(lista_, codes::offeredCodes(context_.db, kind(), buyer(), nome), context_);
}

void SaleDialog::finish() {
  // The combo text is passed whatever the buyer; the buyer field tells sell which case applies.
  const codes::SaleInput input{buyer(),           cmbcliente_->currentText(), kind(),
                               code_widgets::selectedCode(lista_), txtvalor_->text(), discount_->ticked(),
                               discount_->discount(), discount_->reason()};
  cmdfinalizar_->setEnabled(false);  // a running code waits for its station
  // The button comes back on in both outcomes; only a completed sale prints, clears the amount and
  // reloads the list, since the codes' credits have changed.
  codes::sell(context_, input, this, [this](bool done, const codes::SaleRecord& sale) {
    cmdfinalizar_->setEnabled(true);
    if (!done) return;
    if (chkrecibo_->isChecked()) printCodeReceipt(context_, sale, receiptPdf);
    txtvalor_->clear();
    refresh();
  });
}

// Same layout as the sale window without the operation options, the discount fields and
// restrictions.
WithdrawalDialog::WithdrawalDialog(CodeContext context, QWidget* parent) : QDialog(parent), context_(context) {
  setObjectName(QStringLiteral("frmretirar_creditos"));
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  layout->addLayout(form);
  buyerFields(this, form, &optavulsa_, &optcliente_, &cmbcliente_);
  lista_ = code_widgets::codeList(this, layout, "lista", listHeaders(context_.language));
  auto* amounts = new QFormLayout;
  layout->addLayout(amounts);
  txtvalor_ = widgets::moneyField(this, amounts, "lblvalor", "txtvalor", context_.regional, shownCurrency(context_.settings));
  auto* buttons = new QHBoxLayout;
  layout->addLayout(buttons);
  chkrecibo_ = code_widgets::check(this, buttons, "chkrecibo");
  chkrecibo_->setChecked(context_.settings.printCodeReceipt());
  cmdfinalizar_ = widgets::button(this, buttons, "cmdfinalizar", code_widgets::guarded(context_.prompt, this, &WithdrawalDialog::finish));
  widgets::button(this, buttons, "cmdsair", &QDialog::reject);
  code_widgets::fillCustomers(cmbcliente_, context_.db);
  for (QRadioButton* o : {optavulsa_, optcliente_}) connect(o, &QRadioButton::toggled, this, &WithdrawalDialog::refresh);
  connect(cmbcliente_, &QComboBox::currentIndexChanged, this, &WithdrawalDialog::refresh);
  Traduzir_Janela(this, context_.language, context_.regional);
  refresh();
}

void WithdrawalDialog::refresh() {
  const bool customer = optcliente_->isChecked();
  cmbcliente_->setEnabled(customer);
  // Withdrawals are offered the same codes a recharge would be for that buyer.
  showCodes(lista_,
            codes::offeredCodes(context_.db, codes::SaleKind::Recharge,
                                customer ? codes::Buyer::Customer : codes::Buyer::WalkIn,
                                customer ? cmbcliente_->currentText() : QString()),
            context_);
}

void WithdrawalDialog::finish() {
  const bool customer = optcliente_->isChecked();
  // Unlike the sale, a walk-in withdrawal sends an empty customer name.
  const codes::WithdrawalInput input{customer ? codes::Buyer::Customer : codes::Buyer::WalkIn,
                                     customer ? cmbcliente_->currentText() : QString(),
                                     code_widgets::selectedCode(lista_), txtvalor_->text()};
  // Held off until withdraw calls back, so a second press cannot start another withdrawal
  // meanwhile.
  cmdfinalizar_->setEnabled(false);
  codes::withdraw(context_, input, this, [this](bool done, const codes::SaleRecord& sale) {
    cmdfinalizar_->setEnabled(true);
    if (!done) return;
    if (chkrecibo_->isChecked()) printCodeReceipt(context_, sale, receiptPdf);
    txtvalor_->clear();
    refresh();
  });
}
