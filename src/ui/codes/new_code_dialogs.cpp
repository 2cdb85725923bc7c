#include "ui/codes/new_code_dialogs.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QSpinBox>
#include <QVBoxLayout>

#include "charging/access_codes/code_creation.h"
#include "store/config/settings.h"
#include "ui/cash/window_texts.h"
#include "ui/codes/code_widgets.h"

namespace {

// The credit, URL and type fields every new-code window has.
void typeOptions(QWidget* parent, QFormLayout* form, QRadioButton** expira, QRadioButton** indeterminado) {
  const auto options = code_widgets::optionRow(parent, form, {"optexpira", "opttempo_indeterminado"});
  *expira = options[0];
  *indeterminado = options[1];
}

void applyDefaults(const codes::NewCodeDefaults& d, QLineEdit* valor, QLineEdit* url, QRadioButton* expira,
                   QRadioButton* indeterminado) {
  valor->setText(d.credit);
  url->setText(d.url);
  (d.prepaid ? expira : indeterminado)->setChecked(true);
}

}  // namespace

SingleCodeDialog::SingleCodeDialog(CodeContext context, QWidget* parent) : QDialog(parent), context_(context) {
  setObjectName(QStringLiteral("frmsimples"));
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  layout->addLayout(form);
  txtcodigo_ = code_widgets::codeField(this, form, "lblcodigo", "txtcodigo", context_.settings.hideAccessCodes());
  txtvalor_ = widgets::field(this, form, "lblvalor", "txtvalor");
  txturl_ = widgets::field(this, form, "lblurl", "txturl");
  typeOptions(this, form, &optexpira_, &opttempo_indeterminado_);
  auto* buttons = new QHBoxLayout;
  layout->addLayout(buttons);
  widgets::button(this, buttons, "cmdaleatorio", [this] { txtcodigo_->setText(access_code::generate(12, random_)); });
  widgets::button(this, buttons, "cmdvarios", [this] { SeriesDialog(context_, this).exec(); });
  widgets::button(this, buttons, "cmdadicionar", &SingleCodeDialog::add)->setDefault(true);
  widgets::button(this, buttons, "cmdsair", &QDialog::reject);
  applyWindowTexts(this, context_.language);
  loadDefaults();
}

void SingleCodeDialog::loadDefaults() {
  applyDefaults(codes::newCodeDefaults(context_.settings), txtvalor_, txturl_, optexpira_, opttempo_indeterminado_);
}

void SingleCodeDialog::add() {
  QString stored, highest;
  const bool created = codes::createSingle(
      context_, {txtcodigo_->text(), txtvalor_->text(), txturl_->text(), optexpira_->isChecked()}, &stored, &highest);
  if (!stored.isEmpty()) txtcodigo_->setText(stored);
  if (!created) {
    if (!highest.isEmpty()) txtcodigo_->setText(highest);
    (txturl_->text().trimmed().isEmpty() ? txturl_ : txtcodigo_)->setFocus();
    return;
  }
  txtcodigo_->clear();
  loadDefaults();
}

SeriesDialog::SeriesDialog(CodeContext context, QWidget* parent) : QDialog(parent), context_(context) {
  setObjectName(QStringLiteral("frmvarios"));
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  layout->addLayout(form);
  txtnumero_ = widgets::field(this, form, "lblnumero", "txtnumero");
  const auto modes = code_widgets::optionRow(this, form, {"optseguenciais", "optaleatorio"});
  optseguenciais_ = modes[0];
  optaleatorio_ = modes[1];
  digitos_ = new QSpinBox(this);
  digitos_->setObjectName(QStringLiteral("digitos"));
  digitos_->setRange(1, access_code::kLength);
  digitos_->setValue(access_code::kLength);
  form->addRow(widgets::label(this, "lbldigitos"), digitos_);
  txtadi_cartao_ = code_widgets::codeField(this, form, "lbladi_cartao", "txtadi_cartao", context_.settings.hideAccessCodes());
  txtfixo_ = widgets::field(this, form, "lblfixo", "txtfixo");
  txtfixo_->setMaxLength(11);
  txtvalor_ = widgets::field(this, form, "lblvalor", "txtvalor");
  txturl_ = widgets::field(this, form, "lblurl", "txturl");
  typeOptions(this, form, &optexpira_, &opttempo_indeterminado_);
  auto* buttons = new QHBoxLayout;
  layout->addLayout(buttons);
  widgets::button(this, buttons, "cmdaleatorio",
                  [this] { txtadi_cartao_->setText(access_code::generate(digitos_->value(), random_)); });
  widgets::button(this, buttons, "cmdiniciar", &SeriesDialog::start)->setDefault(true);
  widgets::button(this, buttons, "cmdsair", &QDialog::reject);
  applyWindowTexts(this, context_.language);
  loadDefaults();
}

void SeriesDialog::loadDefaults() {
  applyDefaults(codes::newCodeDefaults(context_.settings), txtvalor_, txturl_, optexpira_, opttempo_indeterminado_);
}

void SeriesDialog::start() {
  codes::SeriesInput input{txtnumero_->text(),    optaleatorio_->isChecked(), digitos_->value(), txtadi_cartao_->text(),
                           txtfixo_->text(),      txtvalor_->text(),          txturl_->text(),   optexpira_->isChecked()};
  if (codes::createSeries(context_, input, random_, nullptr)) loadDefaults();
}
