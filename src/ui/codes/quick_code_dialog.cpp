/*
 * Implements the quick code window, which creates one code and records its sale in one step
 * through codes::sellQuickCode. The buyer is a walk-in or a customer from the list, and the sale
 * amount drives the discount fields. After a successful sale a receipt and a label may be printed
 * before the form is reset for the next code.
 */
#include "ui/codes/quick_code_dialog.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "charging/access_codes/quick_code.h"
#include "store/config/settings.h"
#include "store/language/language_file.h"
#include "store/operators/operator_services.h"
#include "store/prompt/operator_prompt.h"
#include "ui/cash/report_output.h"
#include "ui/money_edit.h"
#include "ui/translate_window.h"
#include "ui/codes/code_widgets.h"
#include "ui/codes/discount_fields.h"
#include "ui/codes/receipt_printer.h"

namespace {
// The window's object name, also the section for its language texts and prompt messages.
const QString kQuick = QStringLiteral("frmcodigo_rapido");
// The operator restriction of the post-paid option (docs/cash_and_operators.md).
constexpr int kPostPaidOptions = 28;
}  // namespace

QuickCodeDialog::QuickCodeDialog(CodeContext context, QWidget* parent) : QDialog(parent), context_(context) {
  setObjectName(kQuick);
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  layout->addLayout(form);
  txtcodigo_ = code_widgets::codeField(this, form, "lblcodigo", "txtcodigo", context_.settings.hideAccessCodes());
  terms_ = std::make_unique<NewCodeTerms>(this, form, context_.regional, shownCurrency(context_.settings));
  const auto buyers = code_widgets::optionRow(this, form, {"optavulsa", "optcliente"});
  optavulsa_ = buyers[0];
  optcliente_ = buyers[1];
  cmbcliente_ = code_widgets::combo(this, form, "lblcliente", "cmbcliente");
  code_widgets::fillCustomers(cmbcliente_, context_.db);
  txtvalor_venda_ = widgets::moneyField(this, form, "lblvalor_venda", "txtvalor_venda", context_.regional, shownCurrency(context_.settings));
  // The discount follows txtvalor_venda, so a fixed reason is refilled as the sale amount is
  // typed.
  discount_ = new DiscountFields(context_, this, form, txtvalor_venda_);
  auto* buttons = new QHBoxLayout;
  layout->addLayout(buttons);
  chkrecibo_ = code_widgets::check(this, buttons, "chkrecibo");
  chkrecibo_->setChecked(context_.settings.printCodeReceipt());
  widgets::button(this, buttons, "cmdaleatorio", [this] { txtcodigo_->setText(access_code::generate(12, random_)); });
  widgets::button(this, buttons, "cmdfinalizar", code_widgets::guarded(context_.prompt, this, &QuickCodeDialog::finish))->setDefault(true);
  widgets::button(this, buttons, "cmdsair", &QDialog::reject);

  // A post-paid code carries no credit.
  connect(terms_->opttempo_indeterminado, &QRadioButton::toggled, this, [this](bool on) {
    // Choosing post-paid zeroes the credit in the regional format, for example "00000,00" when the
    // decimal separator is a comma.
    if (on) terms_->txtvalor->setText(QStringLiteral("00000") + context_.regional.decimal + QStringLiteral("00"));
  });
  connect(optcliente_, &QRadioButton::toggled, cmbcliente_, &QWidget::setEnabled);
  // Starts disabled because optavulsa, the first buyer option, is the one checked.
  cmbcliente_->setEnabled(false);
  terms_->opttempo_indeterminado->setEnabled(!context_.permissions.Restrito(kPostPaidOptions));
  Traduzir_Janela(this, context_.language, context_.regional);
  // Must follow the setEnabled above: with post-paid disabled the defaults fall back to optexpira,
  // and a post-paid default that changes the check zeroes the credit just loaded, through the
  // toggled handler.
  terms_->loadDefaults(context_.settings);
}

void QuickCodeDialog::finish() {
  const bool customer = optcliente_->isChecked();
  codes::SaleInput sale;
  sale.buyer = customer ? codes::Buyer::Customer : codes::Buyer::WalkIn;
  // A walk-in sale carries no customer name.
  sale.nome = customer ? cmbcliente_->currentText() : QString();
  sale.amount = txtvalor_venda_->text();
  sale.discount = discount_->ticked();
  sale.discountAmount = discount_->discount();
  sale.reason = discount_->reason();
  codes::SaleRecord record;
  const codes::NewCode code{txtcodigo_->text(), terms_->txtvalor->text(), terms_->txturl->text(),
                            terms_->optexpira->isChecked()};
  // A refused sale leaves every field as typed.
  if (!codes::sellQuickCode(context_, code, sale, &record))
    return;
  if (chkrecibo_->isChecked()) printCodeReceipt(context_, record, receiptPdf);
  // The label takes the code from the sale record and the URL trimmed.
  if (context_.settings.printQuickCodeLabel()) printLabel(record.code, code.url.trimmed());
  txtcodigo_->clear();
  txtvalor_venda_->clear();
  terms_->loadDefaults(context_.settings);
}

// [Imprimir Etiqueta] Ativo: a label with the new code and its start page for the customer.
void QuickCodeDialog::printLabel(const QString& code, const QString& url) {
  // Each line is a language text from this window's section followed by the code or the URL.
  const QStringList lines{context_.language.text(kQuick, QStringLiteral("DispositivoSaida1")) + code,
                          context_.language.text(kQuick, QStringLiteral("DispositivoSaida2")) + url};
  ReportTargets targets;
  targets.pdfPath = labelPdf;
  QString error;
  // A print failure only warns with MsgBox16 and the error text; the sale has already been
  // recorded by then.
  if (!report_output::print(this, lines, context_.settings.shop(), targets, &error))
    context_.prompt.tell(PromptMessage(kQuick, QStringLiteral("MsgBox16")).thenText(error).withIcon(PromptIcon::Warning));
}
