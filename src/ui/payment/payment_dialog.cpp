/*
 * Lets the operator pick a customer, see the account summary and the open amounts of the sessions,
 * products and printing groups, and settle them. Each group can take a discount, and the operator
 * can choose a period, older debts, credit and change options. Every control change runs refresh,
 * which takes a PaymentInput snapshot through input, asks the payment module for the period,
 * summary and preview, and shows the amount due and the change. cmdconfirmar_Click sends the same
 * snapshot to payment::confirm, prints a receipt if asked, then clears the group choices and the
 * amount paid. groupRow builds each group's widgets and their enabling rules.
 */
#include "ui/payment/payment_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QVBoxLayout>

#include "charging/discounts/discounts.h"
#include "store/cash/stored_text.h"
#include "store/config/clock.h"
#include "store/config/settings.h"
#include "store/customers/customer_dates.h"
#include "store/customers/customer_records.h"
#include "store/money.h"
#include "store/prompt/operator_prompt.h"
#include "store/sound/sound_player.h"
#include "ui/cash/report_output.h"
#include "ui/codes/code_widgets.h"
#include "ui/customers/customer_search.h"
#include "ui/money_edit.h"
#include "ui/translate_window.h"

namespace {

// Section used both as the window's object name and as the section of its prompt messages.
const QString kPay = QStringLiteral("frmefetuar_pagamento");

// A value shown beside its caption; its name starts in upper case, so it is never translated.
QLabel* value(QWidget* parent, const char* name) {
  auto* l = new QLabel(parent);
  l->setObjectName(QString::fromLatin1(name));
  l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  return l;
}

QString grouped(double v, const RegionalFormat& r) { return money::formatGrouped(v, r); }

}  // namespace

// Builds one grid row of five widgets in columns 0 to 4, named from the suffix: "_produtos" gives
// chkdesconto_produtos, txtdesconto_produtos, txtmotivo_produtos and the label Valor_produtos.
PaymentDialog::GroupRow PaymentDialog::groupRow(QGridLayout* grid, int row, const char* suffix, const char* payName) {
  auto name = [&](const char* base) { return QString::fromLatin1(base) + QString::fromLatin1(suffix); };
  GroupRow g;
  g.pay = new QCheckBox(this);
  g.pay->setObjectName(QString::fromLatin1(payName));
  g.amount = value(this, QStringLiteral("Valor%1").arg(QString::fromLatin1(suffix)).toLatin1().constData());
  g.discount = new QCheckBox(this);
  g.discount->setObjectName(name("chkdesconto"));
  g.discountAmount = new MoneyEdit(context_.regional, shownCurrency(context_.settings), this);
  g.discountAmount->setObjectName(name("txtdesconto"));
  g.discountAmount->setMinimumWidth(80);
  g.reason = new QComboBox(this);
  g.reason->setObjectName(name("txtmotivo"));
  const QString preferred = context_.settings.defaultDiscountReason();
  // The reason whose text equals the configured default becomes current. If several match, the
  // last one wins; if none match, the first added stays current. The reason combo's signal is
  // connected later, so this choice does not fill in a fixed discount.
  for (const discounts::Reason& r : discounts::reasonList(context_.db, context_.permissions)) {
    g.reason->addItem(QStringLiteral("%1 - %2").arg(r.codigo).arg(r.motivo), r.codigo);
    if (r.motivo == preferred) g.reason->setCurrentIndex(g.reason->count() - 1);
  }
  int column = 0;
  for (QWidget* w : std::initializer_list<QWidget*>{g.pay, g.amount, g.discount, g.discountAmount, g.reason})
    grid->addWidget(w, row, column++);
  // Captures the row by value, so the lambda keeps its own copy of the widget pointers after g is
  // returned. The discount box is usable only while pay is checked, and the amount and reason only
  // while both boxes are checked.
  auto enable = [g] {
    g.discount->setEnabled(g.pay->isChecked());
    const bool on = g.pay->isChecked() && g.discount->isChecked();
    g.discountAmount->setEnabled(on);
    g.reason->setEnabled(on);
  };
  connect(g.pay, &QCheckBox::toggled, this, enable);
  connect(g.discount, &QCheckBox::toggled, this, enable);
  // A fixed reason fills in its discount on the group's amount.
  connect(g.reason, &QComboBox::currentIndexChanged, this, [this, g] {
    // The open amount is read back from the group's amount label in the regional format, and
    // counts as 0 if it cannot be parsed. A result of 0 or less leaves the typed discount
    // unchanged.
    const double open = money::parseTyped(g.amount->text(), context_.regional).value_or(0);
    const double fixed = discounts::fixedDiscount(context_.db, g.reason->currentData().toLongLong(), open, context_.regional);
    if (fixed > 0) g.discountAmount->setText(money::format(fixed, context_.regional));
  });
  // The pay and discount toggles also change the totals, so they run refresh as well as enable.
  for (QCheckBox* c : {g.pay, g.discount}) connect(c, &QCheckBox::toggled, this, &PaymentDialog::refresh);
  connect(g.discountAmount, &QLineEdit::textChanged, this, &PaymentDialog::refresh);
  // Runs once so the new, unchecked row starts with its discount widgets disabled.
  enable();
  return g;
}

PaymentDialog::PaymentDialog(CodeContext context, QWidget* parent) : QDialog(parent), context_(context) {
  setObjectName(kPay);
  auto* layout = new QHBoxLayout(this);

  auto* customers = new QVBoxLayout;
  layout->addLayout(customers);
  // The search callback lists the customers again and returns how many matched.
  txtbusca_ = customer_search::searchRow(this, customers, context_.prompt, "MsgBox8", [this] {
    Listar_Clientes();
    return lstclientes_->count();
  });
  lstclientes_ = new QListWidget(this);
  lstclientes_->setObjectName(QStringLiteral("lstclientes"));
  customers->addWidget(lstclientes_);

  auto* right = new QVBoxLayout;
  layout->addLayout(right, 1);
  auto* summary = new QGroupBox(this);
  summary->setObjectName(QStringLiteral("frainfo"));
  auto* summaryForm = new QFormLayout(summary);
  credit_ = value(this, "Valor_credito");
  paidSessions_ = value(this, "Valor_pos_pago_pago");
  productsPaid_ = value(this, "Valor_produtos_pagos");
  codesBought_ = value(this, "Valor_codigos");
  summaryForm->addRow(widgets::label(this, "lblcredito"), credit_);
  summaryForm->addRow(widgets::label(this, "lblpos_pago_pago"), paidSessions_);
  summaryForm->addRow(widgets::label(this, "lblprodutos_pagos"), productsPaid_);
  summaryForm->addRow(widgets::label(this, "lblcodigos"), codesBought_);
  right->addWidget(summary);

  auto* debts = new QGroupBox(this);
  debts->setObjectName(QStringLiteral("fradebitos"));
  auto* grid = new QGridLayout(debts);
  // The three groups take grid rows 0, 1 and 2.
  sessions_ = groupRow(grid, 0, "_pos_pago", "chktotal_pos_pago");
  products_ = groupRow(grid, 1, "_produtos", "chktotal_produtos");
  printing_ = groupRow(grid, 2, "_impressao", "chkimpressao");
  right->addWidget(debts);

  auto* period = new QHBoxLayout;
  right->addLayout(period);
  opthoje_ = widgets::option(this, period, "opthoje");
  optdata_ = widgets::option(this, period, "optdata");
  txtdata_ = new QLineEdit(this);
  txtdata_->setObjectName(QStringLiteral("txtdata"));
  txtdata2_ = new QLineEdit(this);
  txtdata2_->setObjectName(QStringLiteral("txtdata2"));
  period->addWidget(txtdata_);
  period->addWidget(txtdata2_);
  // Today is the default period, and both dates are filled with today in stored format, so
  // switching to optdata starts from a one-day range.
  opthoje_->setChecked(true);
  const QString today = stored::date(context_.clock.today(), context_.regional);
  txtdata_->setText(today);
  txtdata2_->setText(today);

  auto* older = new QHBoxLayout;
  right->addLayout(older);
  chkdebito_pendente_ = code_widgets::check(this, older, "chkdebito_pendente");
  chkdebito_conexao_ = code_widgets::check(this, older, "chkdebito_conexao");
  chkdebito_produto_ = code_widgets::check(this, older, "chkdebito_produto");

  auto* options = new QHBoxLayout;
  right->addLayout(options);
  chkcredito_ = code_widgets::check(this, options, "chkcredito");
  // A box hidden by the settings counts as unchecked in input, even if it is checked.
  chkcredito_->setVisible(context_.settings.offerPayWithCredit());
  chkconverter_troco_ = code_widgets::check(this, options, "chkconverter_troco");
  chkconverter_troco_->setVisible(context_.settings.offerChangeAsCredit());
  chkrecibo_ = code_widgets::check(this, options, "chkrecibo");
  chkrecibo_->setChecked(context_.settings.printPaymentReceipt());

  auto* amounts = new QFormLayout;
  right->addLayout(amounts);
  total_ = value(this, "Valor_total");
  amounts->addRow(widgets::label(this, "lbltotal"), total_);
  txtvalor_pago_ = widgets::moneyField(this, amounts, "lblvalor_pago", "txtvalor_pago", context_.regional,
                                       shownCurrency(context_.settings));
  troco_ = value(this, "Valor_troco");
  amounts->addRow(widgets::label(this, "lbltroco"), troco_);

  auto* buttons = new QHBoxLayout;
  right->addLayout(buttons);
  widgets::button(this, buttons, "cmdconfirmar", code_widgets::guarded(context_.prompt, this, &PaymentDialog::cmdconfirmar_Click));
  widgets::button(this, buttons, "cmdsair", &QDialog::reject);

  for (QCheckBox* c : {chkdebito_pendente_, chkdebito_conexao_, chkdebito_produto_, chkcredito_, chkconverter_troco_})
    connect(c, &QCheckBox::toggled, this, &PaymentDialog::refresh);
  for (QLineEdit* e : {txtdata_, txtdata2_, txtvalor_pago_}) connect(e, &QLineEdit::textChanged, this, &PaymentDialog::refresh);
  connect(opthoje_, &QRadioButton::toggled, this, &PaymentDialog::refresh);
  // Picking a customer reads the database outside the guarded button wrapper, so a DatabaseError
  // is caught here and reported to the operator.
  connect(lstclientes_, &QListWidget::currentRowChanged, this, [this] {
    try {
      customerPicked();
    } catch (const DatabaseError& e) {
      code_widgets::tellDatabaseFailure(context_.prompt, e);
    }
  });
  // The receipt choice is saved at once as [Recibo Pagamento] Imprimir = 1 or 0, and the next
  // dialog starts from it.
  connect(chkrecibo_, &QCheckBox::toggled, this, [this](bool on) {
    context_.settings.write(QStringLiteral("Recibo Pagamento"), QStringLiteral("Imprimir"),
                            on ? QStringLiteral("1") : QStringLiteral("0"));
  });
  // Translates first, then lists customers and computes totals, so the first refresh shows
  // translated captions.
  Traduzir_Janela(this, context_.language, context_.regional);
  Listar_Clientes();
  refresh();
}

void PaymentDialog::Listar_Clientes() {
  lstclientes_->clear();
  // Filters by the trimmed search text; the customersByNick setting is passed along to the
  // listing.
  for (const customers::Customer& c : customers::list(context_.db, txtbusca_->text().trimmed(), context_.settings.customersByNick()))
    lstclientes_->addItem(c.nome);
}

void PaymentDialog::customerPicked() {
  refresh();
  const QListWidgetItem* item = lstclientes_->currentItem();
  // When there is no current customer, or the customer is not having a birthday, only the refresh
  // above runs. Otherwise a sound plays and MsgBox22 is shown with the customer's name.
  if (!item || !customers::Aniversariante(context_.db, item->text(), context_.clock.today(), context_.regional)) return;
  context_.sounds.play(Sound::Birthday);
  context_.prompt.tell(PromptMessage(kPay, QStringLiteral("MsgBox22")).thenText(item->text()));
}

// Takes a snapshot of every control for the payment module; the name is empty when no customer is
// selected.
payment::PaymentInput PaymentDialog::input() const {
  payment::PaymentInput in;
  const QListWidgetItem* item = lstclientes_->currentItem();
  in.nome = item ? item->text() : QString();
  auto choice = [](const GroupRow& g) {
    return payment::GroupChoice{g.pay->isChecked(), g.discount->isChecked(), g.discountAmount->text(),
                                g.reason->currentData().toLongLong()};
  };
  in.sessions = choice(sessions_);
  in.products = choice(products_);
  in.printing = choice(printing_);
  in.todayOnly = opthoje_->isChecked();
  in.firstDate = txtdata_->text();
  in.lastDate = txtdata2_->text();
  in.olderDebts = chkdebito_pendente_->isChecked();
  in.olderSessions = chkdebito_conexao_->isChecked();
  in.olderProducts = chkdebito_produto_->isChecked();
  in.changeToCredit = chkconverter_troco_->isVisibleTo(this) && chkconverter_troco_->isChecked();
  in.payWithCredit = chkcredito_->isVisibleTo(this) && chkcredito_->isChecked();
  in.handedOver = txtvalor_pago_->text();
  return in;
}

// Info_Cliente and the totals and change while the operator types.
void PaymentDialog::refresh() {
  const RegionalFormat& r = context_.regional;
  // The session and product options for older debts are usable only while chkdebito_pendente is
  // checked; refresh keeps this in step on every change.
  chkdebito_conexao_->setEnabled(chkdebito_pendente_->isChecked());
  chkdebito_produto_->setEnabled(chkdebito_pendente_->isChecked());
  txtdata_->setEnabled(optdata_->isChecked());
  txtdata2_->setEnabled(optdata_->isChecked());
  const payment::PaymentInput in = input();
  QString refusal;
  // When the period cannot be worked out, the summary stays default-constructed and the refusal
  // text is not shown here.
  const auto period = payment::periodOf(in, context_.clock.today(), r, &refusal);
  payment::AccountSummary s;
  if (!in.nome.isEmpty() && period) s = payment::Info_Cliente(context_.db, in.nome, *period);
  credit_->setText(grouped(s.credit, r));
  paidSessions_->setText(grouped(s.paidSessions, r));
  productsPaid_->setText(grouped(s.productsPaid, r));
  codesBought_->setText(grouped(s.codesBought, r));
  sessions_.amount->setText(grouped(s.unpaidSessions, r));
  products_.amount->setText(grouped(s.productsOnAccount, r));
  printing_.amount->setText(grouped(s.printingOnAccount, r));
  // There is no preview without a customer, so the total, amount due and change then start from 0.
  const auto preview = in.nome.isEmpty() ? std::nullopt : payment::preview(context_, in);
  double discounts = 0;
  // A discount counts only when its group is both paid and discounted; text that cannot be parsed
  // counts as 0.
  for (const GroupRow* g : {&sessions_, &products_, &printing_})
    if (g->pay->isChecked() && g->discount->isChecked())
      discounts += payment::typedAmount(g->discountAmount->text(), r).value_or(0);
  // Example: a preview total of 100 with 10 in discounts gives a total of 90. With 30 of credit
  // used, 60 is due; with 120 of credit used, the credit is capped at the total, so 0 is due.
  const double total = preview ? money::round(preview->total - discounts) : 0;
  const double due = preview ? money::round(total - std::min(preview->creditUsed, total)) : 0;
  total_->setText(grouped(due, r));
  const double handed = payment::typedAmount(in.handedOver, r).value_or(0);
  // Change is handed over minus due, so it shows negative when too little is handed over: 50
  // against 60 due shows -10.
  troco_->setText(context_.settings.currencySymbol() + u' ' + grouped(money::round(handed - due), r));
}

void PaymentDialog::cmdconfirmar_Click() {
  const auto done = payment::confirm(context_, input());
  // If confirm returns no result, the form is left as it was so the operator can correct it.
  if (!done) return;
  if (chkrecibo_->isChecked()) {
    ReportTargets targets;
    // An empty receiptPdf is passed along as it is; a non-empty path sends the receipt to that
    // PDF.
    targets.pdfPath = receiptPdf;
    QString error;
    // A print failure only raises MsgBox23 with the error as a warning; the payment already went
    // through, so the form is still reset below.
    if (!report_output::print(this, payment::Gerar_Recibo(context_, *done), context_.settings.shop(), targets, &error,
                              context_.settings.receiptCopies()))
      context_.prompt.tell(PromptMessage(kPay, QStringLiteral("MsgBox23")).thenText(error).withIcon(PromptIcon::Warning));
  }
  // Clears the amount paid and every group's choices, then refresh shows the account after the
  // payment.
  txtvalor_pago_->clear();
  for (const GroupRow* g : {&sessions_, &products_, &printing_}) {
    g->pay->setChecked(false);
    g->discount->setChecked(false);
    g->discountAmount->clear();
  }
  refresh();
}
