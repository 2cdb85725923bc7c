/*
 * Sells a package. Choosing a package fills its start days, a day fills its start times, and a
 * time shows the package's end and price. Each list step refills the next list with its signals
 * blocked and then calls the next step itself. refresh keeps the buyer and payment options
 * consistent and enables the sale. finish collects the form into one input and leaves the checks
 * and recording to sellPackage, printing a receipt only for a sale it returns.
 */
#include "ui/packages/package_sale_dialog.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "charging/access_codes/code_text.h"
#include "charging/packages/package_catalogue.h"
#include "station_link/server.h"
#include "store/config/settings.h"
#include "store/operators/operator_services.h"
#include "ui/codes/code_widgets.h"
#include "ui/codes/code_windows.h"
#include "ui/codes/discount_fields.h"
#include "ui/money_edit.h"
#include "ui/products/product_windows.h"
#include "ui/translate_window.h"

namespace {

const QString kSection = QStringLiteral("frmvenda_pacotes");

// Operator restrictions of the window (docs/cash_and_operators.md).
constexpr int kTakePayments = 2;
// With kTakePayments, these are the restriction numbers given to Restrito: restriction 2 keeps the
// finish button off, and 50 disables choosing a code as buyer.
constexpr int kSellToCodes = 50;

}  // namespace

PackageSaleDialog::PackageSaleDialog(Server& server, QWidget* parent)
    : QDialog(parent), server_(server), context_(codeContext(server)) {
  setObjectName(kSection);
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  layout->addLayout(form);
  cmbpacote_ = code_widgets::combo(this, form, "lblpacote", "cmbpacote");
  cmbdia_ = code_widgets::combo(this, form, "lbldia", "cmbdia");
  cmbhora_ = code_widgets::combo(this, form, "lblhora", "cmbhora");
  txtfim_ = widgets::field(this, form, "lblfim", "txtfim");
  txtfim_->setReadOnly(true);
  const auto buyers = code_widgets::optionRow(this, form, {"optcliente", "optcodigo"});
  optcliente_ = buyers[0];
  optcodigo_ = buyers[1];
  cmbcliente_ = code_widgets::combo(this, form, "lblcliente", "cmbcliente");
  cmbcodigo_ = code_widgets::combo(this, form, "lblcodigo", "cmbcodigo");
  const auto payments = code_widgets::optionRow(this, form, {"optpago", "optdebito"});
  optpago_ = payments[0];
  optdebito_ = payments[1];
  auto* amounts = new QFormLayout;
  layout->addLayout(amounts);
  txtvalor_ = widgets::moneyField(this, amounts, "lblvalor", "txtvalor", context_.regional, shownCurrency(context_.settings));
  txtvalor_->setReadOnly(true);
  discount_ = new DiscountFields(context_, this, amounts, txtvalor_);
  txtvalor_pago_ = widgets::moneyField(this, amounts, "lblvalor_pago", "txtvalor_pago", context_.regional, shownCurrency(context_.settings));
  auto* buttons = new QHBoxLayout;
  layout->addLayout(buttons);
  chkrecibo_ = code_widgets::check(this, buttons, "chkrecibo");
  chkrecibo_->setChecked(context_.settings.printSaleReceipt());
  cmdfinalizar_ = widgets::button(this, buttons, "cmdfinalizar",
                                  code_widgets::guarded(context_.prompt, this, &PackageSaleDialog::finish));
  widgets::button(this, buttons, "cmdsair", &QDialog::reject);

  cmbpacote_->addItems(packages::packageNames(context_.db));
  code_widgets::fillCustomers(cmbcliente_, context_.db);
  const bool hide = context_.settings.hideAccessCodes();
  // Each code is shown as access_code::shown renders it under the hide setting, while the real
  // code stays in the item data that input sends.
  for (const QString& code : packages::unlinkedCodes(context_.db)) cmbcodigo_->addItem(access_code::shown(code, hide), code);
  optcodigo_->setEnabled(!context_.permissions.Restrito(kSellToCodes));
  connect(cmbpacote_, &QComboBox::currentIndexChanged, this, &PackageSaleDialog::fillDays);
  connect(cmbdia_, &QComboBox::currentIndexChanged, this, &PackageSaleDialog::fillTimes);
  connect(cmbhora_, &QComboBox::currentIndexChanged, this, &PackageSaleDialog::showPackage);
  for (QRadioButton* o : {optcliente_, optcodigo_, optpago_, optdebito_})
    connect(o, &QRadioButton::toggled, this, &PackageSaleDialog::refresh);
  // The receipt choice is saved under [Recibo Produtos] Imprimir on each toggle.
  connect(chkrecibo_, &QCheckBox::toggled, this, [this](bool on) {
    context_.settings.write(QStringLiteral("Recibo Produtos"), QStringLiteral("Imprimir"), on ? QStringLiteral("1") : QStringLiteral("0"));
  });
  Traduzir_Janela(this, context_.language, context_.regional);
  // Filling the days cascades to the times and the shown package, which also runs refresh.
  fillDays();
}

void PackageSaleDialog::fillDays() {
  // The blocker keeps the clear and refill from firing fillTimes through currentIndexChanged, so
  // fillTimes runs once, after the list is complete.
  const QSignalBlocker quiet(cmbdia_);
  cmbdia_->clear();
  cmbdia_->addItems(packages::startDays(context_.db, cmbpacote_->currentText()));
  fillTimes();
}

void PackageSaleDialog::fillTimes() {
  // In the same way, showPackage runs once after the refill rather than for each passing index.
  const QSignalBlocker quiet(cmbhora_);
  cmbhora_->clear();
  cmbhora_->addItems(packages::startTimes(context_.db, cmbpacote_->currentText(), cmbdia_->currentText()));
  showPackage();
}

void PackageSaleDialog::showPackage() {
  const auto row = packages::packageRow(context_.db, cmbpacote_->currentText(), cmbdia_->currentText(), cmbhora_->currentText());
  // With no matching row the end and price are cleared, and the empty price keeps the finish
  // button disabled in refresh.
  txtfim_->setText(row ? row->period.endDay + u' ' + row->period.endTime : QString());
  txtvalor_->setText(row ? row->valor : QString());
  refresh();
}

void PackageSaleDialog::refresh() {
  // On account is a customer's debt: a code buys paid now.
  if (optcodigo_->isChecked() && optdebito_->isChecked()) optpago_->setChecked(true);
  optdebito_->setEnabled(optcliente_->isChecked());
  cmbcliente_->setEnabled(optcliente_->isChecked());
  cmbcodigo_->setEnabled(optcodigo_->isChecked());
  txtvalor_pago_->setEnabled(optpago_->isChecked());
  cmdfinalizar_->setEnabled(!txtvalor_->text().isEmpty() && !context_.permissions.Restrito(kTakePayments));
}

packages::PackageSaleInput PackageSaleDialog::input() const {
  packages::PackageSaleInput in;
  in.package = cmbpacote_->currentText();
  in.startDay = cmbdia_->currentText();
  in.startTime = cmbhora_->currentText();
  in.toCustomer = optcliente_->isChecked();
  in.nome = cmbcliente_->currentText();
  // The code comes from the item data, the unmasked code, and not from the shown text.
  in.code = cmbcodigo_->currentData().toString();
  in.paidNow = optpago_->isChecked();
  in.discount = discount_->ticked();
  in.discountAmount = discount_->discount();
  in.reason = discount_->reason();
  in.handedOver = txtvalor_pago_->text();
  return in;
}

void PackageSaleDialog::finish() {
  const auto sale = packages::sellPackage(context_, input());
  // A refused sale leaves the form as it is; a completed one clears only the handed-over amount,
  // so the same package can be sold again.
  if (!sale) return;
  if (chkrecibo_->isChecked()) product_windows::printReceipt(server_, *sale, receiptPdf);
  txtvalor_pago_->clear();
}
