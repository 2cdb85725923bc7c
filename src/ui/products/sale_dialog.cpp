/*
 * A sale of several lines. Lines enter cart_ from the product combo, from the bar-code field on
 * Enter, or from a BarCodeScanner, and products::cartLine checks each against the lines already
 * held. refresh rebuilds the grid, total, customer nick, enabled states and change from cart_ and
 * the payment widgets, and runs after each change to them. finish hands everything to
 * products::sell, prints the receipt when chkrecibo is ticked, then empties the cart and paid
 * amount for the next sale.
 */
#include "ui/products/sale_dialog.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "station_link/server.h"
#include "store/config/settings.h"
#include "store/money.h"
#include "store/products/catalogue.h"
#include "store/products/product_texts.h"
#include "ui/codes/code_widgets.h"
#include "ui/codes/code_windows.h"
#include "ui/codes/discount_fields.h"
#include "ui/money_edit.h"
#include "ui/products/bar_code_scanner.h"
#include "ui/products/bought_products_dialog.h"
#include "ui/products/product_windows.h"
#include "ui/translate_window.h"

ProductSaleDialog::ProductSaleDialog(Server& server, QWidget* parent)
    : QDialog(parent), server_(server), context_(product_windows::saleContext(server)) {
  setObjectName(QStringLiteral("frmvenda"));
  auto* layout = new QVBoxLayout(this);
  auto* buyer = new QFormLayout;
  layout->addLayout(buyer);
  const auto buyers = code_widgets::optionRow(this, buyer, {"optavulsa", "optcliente"});
  optavulsa_ = buyers[0];
  optcliente_ = buyers[1];
  cmbcliente_ = code_widgets::combo(this, buyer, "lblcliente", "cmbcliente");
  code_widgets::fillCustomers(cmbcliente_, server.database());
  nick_ = widgets::label(this, "Nick_Cliente");
  buyer->addRow(widgets::label(this, "lblnick"), nick_);

  auto* pick = new QFormLayout;
  layout->addLayout(pick);
  cmbproduto_ = code_widgets::combo(this, pick, "lblproduto", "cmbproduto");
  for (const products::Product& p : products::catalogue(server.database(), false))
    cmbproduto_->addItem(QStringLiteral("%1 (%2)").arg(p.descricao, p.cod), p.descricao);
  txtquantidade_ = widgets::field(this, pick, "lblquantidade", "txtquantidade");
  txtquantidade_->setText(QStringLiteral("1"));
  txtcodigo_barra_ = widgets::field(this, pick, "lblcodigo_barra", "txtcodigo_barra");
  txtcodigo_barra_->setMaxLength(13);
  auto* lineButtons = new QHBoxLayout;
  pick->addRow(lineButtons);
  widgets::button(this, lineButtons, "cmdadicionar", code_widgets::guarded(server.prompt(), this, &ProductSaleDialog::addChosen));
  widgets::button(this, lineButtons, "cmdremover", &ProductSaleDialog::removeLine);
  tab_itens_ = widgets::grid(this, layout, "tab_itens", 4, 1);

  auto* pay = new QFormLayout;
  layout->addLayout(pay);
  txttotal_ = widgets::field(this, pay, "lbltotal", "txttotal");
  txttotal_->setReadOnly(true);
  discount_ = new DiscountFields(codeContext(server), this, pay, txttotal_);
  chkprazo_ = code_widgets::check(this, pay, "chkprazo");
  txtvalor_pago_ = widgets::moneyField(this, pay, "lblvalor_pago", "txtvalor_pago", server.regional(), shownCurrency(server.settings()));
  lbltroco_valor_ = widgets::label(this, "Troco_Valor");
  pay->addRow(widgets::label(this, "lbltroco"), lbltroco_valor_);

  auto* buttons = new QHBoxLayout;
  layout->addLayout(buttons);
  chkrecibo_ = code_widgets::check(this, buttons, "chkrecibo");
  // The box starts from the stored receipt setting, and each toggle writes the setting back at
  // once.
  chkrecibo_->setChecked(server.settings().printSaleReceipt());
  cmdprodutos_adquiridos_ = widgets::button(this, buttons, "cmdprodutos_adquiridos", &ProductSaleDialog::showBought);
  widgets::button(this, buttons, "cmdfinalizar", code_widgets::guarded(server.prompt(), this, &ProductSaleDialog::finish));
  widgets::button(this, buttons, "cmdsair", &QDialog::reject);

  for (QRadioButton* o : {optavulsa_, optcliente_}) connect(o, &QRadioButton::toggled, this, &ProductSaleDialog::refresh);
  connect(chkprazo_, &QCheckBox::toggled, this, &ProductSaleDialog::refresh);
  connect(cmbcliente_, &QComboBox::currentTextChanged, this, &ProductSaleDialog::refresh);
  connect(txtvalor_pago_, &QLineEdit::textChanged, this, &ProductSaleDialog::refresh);
  connect(chkrecibo_, &QCheckBox::toggled, this, [this](bool on) {
    server_.settings().write(QStringLiteral("Recibo Produtos"), QStringLiteral("Imprimir"),
                             on ? QStringLiteral("1") : QStringLiteral("0"));
  });
  connect(txtcodigo_barra_, &QLineEdit::returnPressed, this, [this] {
    // The text is taken and the field cleared before the lookup, so the next scan starts from an
    // empty field even when no product is found.
    const QString code = txtcodigo_barra_->text();
    txtcodigo_barra_->clear();
    addScanned(code);
  });
  // The scanner is parented to the dialog, and its scanned signal feeds addScanned just as Enter
  // in the field does.
  auto* scanner = new BarCodeScanner(this);
  connect(scanner, &BarCodeScanner::scanned, this, &ProductSaleDialog::addScanned);
  Traduzir_Janela(this, server.language(), server.regional());
  // One refresh before the first change signal makes the enabled states and the empty total match
  // the radio buttons.
  refresh();
  txtcodigo_barra_->setFocus();
}

void ProductSaleDialog::addScanned(const QString& code) {
  try {
    // No description means no line is added; a DatabaseError from the lookup or from adding the
    // line is reported through the prompt and goes no further, so the window stays open.
    if (const std::optional<QString> descricao = products::scannedProduct(context_, code)) addLine(*descricao);
  } catch (const DatabaseError& e) {
    code_widgets::tellDatabaseFailure(server_.prompt(), e);
  }
}

void ProductSaleDialog::addChosen() { addLine(cmbproduto_->currentData().toString()); }

void ProductSaleDialog::addLine(const QString& descricao) {
  // cartLine gets cart_ so it can judge the new line against the lines already held; with no
  // result, the cart and the quantity stay as they were.
  const std::optional<products::CartLine> line = products::cartLine(context_, descricao, txtquantidade_->text(), cart_);
  if (!line) return;
  cart_.push_back(*line);
  // The quantity goes back to 1 after each accepted line.
  txtquantidade_->setText(QStringLiteral("1"));
  refresh();
}

void ProductSaleDialog::removeLine() {
  // Grid rows are built from cart_ in order, so a row index is a cart index; with no current item
  // the index is -1 and nothing is removed.
  const int row = tab_itens_->indexOfTopLevelItem(tab_itens_->currentItem());
  if (row < 0) return;
  cart_.erase(cart_.begin() + row);
  refresh();
}

void ProductSaleDialog::refresh() {
  const RegionalFormat& regional = server_.regional();
  // Every row is rebuilt from cart_, which keeps grid rows and cart indices in step for
  // removeLine.
  tab_itens_->clear();
  double total = 0;
  for (const products::CartLine& l : cart_) {
    new QTreeWidgetItem(tab_itens_, {l.descricao, QString::number(l.quantidade), money::formatGrouped(l.unitPrice, regional),
                                     money::formatGrouped(l.total, regional)});
    total += l.total;
  }
  widgets::fitColumns(tab_itens_);
  txttotal_->setText(money::format(total, regional));
  cmbcliente_->setEnabled(optcliente_->isChecked());
  // The nick is looked up by customer name on each refresh; an empty name, for a walk-in buyer or
  // an empty combo, clears the nick and disables the bought-products button.
  const QString nome = optcliente_->isChecked() ? cmbcliente_->currentText() : QString();
  nick_->setText(nome.isEmpty() ? QString()
                                : server_.database().scalar(QStringLiteral("Select Nick From Clientes Where Nome=?"), {nome}).toString());
  cmdprodutos_adquiridos_->setEnabled(!nome.isEmpty());
  chkprazo_->setEnabled(optcliente_->isChecked());
  // Leaving customer mode unticks on-account, so a walk-in sale is never on account; on account
  // disables the paid field.
  if (!optcliente_->isChecked()) chkprazo_->setChecked(false);
  txtvalor_pago_->setEnabled(!chkprazo_->isChecked());
  const std::optional<double> paid = products::amount(txtvalor_pago_->text(), regional);
  const double discount = discount_->ticked() ? products::amount(discount_->discount(), regional).value_or(0) : 0;
  // Change is shown only when the paid text parses, the sale is not on account and the payment
  // covers total minus discount. For example, a total of 50, a discount of 5 and 60 paid show 15.
  // An unparsable discount counts as 0.
  const bool covers = paid && !chkprazo_->isChecked() && *paid >= total - discount;
  lbltroco_valor_->setText(covers ? money::formatGrouped(*paid - (total - discount), regional) : QString());
}

void ProductSaleDialog::finish() {
  products::SaleInput input;
  input.walkIn = optavulsa_->isChecked();
  // A walk-in sale sends an empty name, whatever the combo shows.
  input.nome = input.walkIn ? QString() : cmbcliente_->currentText();
  input.lines = cart_;
  input.onAccount = chkprazo_->isChecked();
  input.paid = txtvalor_pago_->text();
  input.discount = discount_->ticked();
  input.discountAmount = discount_->discount();
  input.reason = discount_->reason();
  const std::optional<products::SaleResult> sale = products::sell(context_, input);
  // With no result, the cart and the paid amount stay so the operator can correct the sale.
  if (!sale) return;
  if (chkrecibo_->isChecked()) product_windows::printReceipt(server_, *sale, receiptPdf);
  // Only the cart and the paid amount are cleared; the buyer choice, the on-account box and the
  // discount fields carry over to the next sale.
  cart_.clear();
  txtvalor_pago_->clear();
  refresh();
}

void ProductSaleDialog::showBought() {
  // Checks again the condition under which refresh enables the button: a customer must be chosen.
  if (!optcliente_->isChecked() || cmbcliente_->currentText().isEmpty()) return;
  BoughtProductsDialog dialog(server_, cmbcliente_->currentText(), this);
  dialog.exec();
}
