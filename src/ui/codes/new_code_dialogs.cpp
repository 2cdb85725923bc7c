/*
 * Implements the windows that create codes: SingleCodeDialog adds one code and SeriesDialog a
 * series, both using NewCodeTerms for credit, URL and expiry type. Random codes come from each
 * window's own random_ source, which setRandom can replace. codes::createSingle and
 * codes::createSeries do the creating; after a success the terms go back to the configured
 * defaults.
 */
#include "ui/codes/new_code_dialogs.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QSpinBox>
#include <QVBoxLayout>

#include "charging/access_codes/code_creation.h"
#include "store/config/settings.h"
#include "ui/money_edit.h"
#include "ui/translate_window.h"
#include "ui/codes/code_widgets.h"

NewCodeTerms::NewCodeTerms(QWidget* parent, QFormLayout* form, const RegionalFormat& regional, const QString& currency) {
  txtvalor = widgets::moneyField(parent, form, "lblvalor", "txtvalor", regional, currency);
  txturl = widgets::field(parent, form, "lblurl", "txturl");
  // optexpira comes first, so it is checked until loadDefaults runs.
  const auto types = code_widgets::optionRow(parent, form, {"optexpira", "opttempo_indeterminado"});
  optexpira = types[0];
  opttempo_indeterminado = types[1];
}

// Fills credit and URL from the defaults, then checks optexpira when the default is prepaid or the
// post-paid option is disabled, otherwise opttempo_indeterminado.
void NewCodeTerms::loadDefaults(const Settings& settings) {
  const codes::NewCodeDefaults d = codes::newCodeDefaults(settings);
  txtvalor->setText(d.credit);
  txturl->setText(d.url);
  (d.prepaid || !opttempo_indeterminado->isEnabled() ? optexpira : opttempo_indeterminado)->setChecked(true);
}

SingleCodeDialog::SingleCodeDialog(CodeContext context, QWidget* parent) : QDialog(parent), context_(context) {
  setObjectName(QStringLiteral("frmsimples"));
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  layout->addLayout(form);
  txtcodigo_ = code_widgets::codeField(this, form, "lblcodigo", "txtcodigo", context_.settings.hideAccessCodes());
  terms_ = std::make_unique<NewCodeTerms>(this, form, context_.regional, shownCurrency(context_.settings));
  auto* buttons = new QHBoxLayout;
  layout->addLayout(buttons);
  // Draws a 12-character code into the field without saving it; cmdadicionar stores it.
  widgets::button(this, buttons, "cmdaleatorio", [this] { txtcodigo_->setText(access_code::generate(12, random_)); });
  // The series window is modal over this one and gets the same context.
  widgets::button(this, buttons, "cmdvarios", [this] { SeriesDialog(context_, this).exec(); });
  widgets::button(this, buttons, "cmdadicionar", code_widgets::guarded(context_.prompt, this, &SingleCodeDialog::add))->setDefault(true);
  widgets::button(this, buttons, "cmdsair", &QDialog::reject);
  Traduzir_Janela(this, context_.language, context_.regional);
  // Defaults are loaded last, once every control they touch exists.
  terms_->loadDefaults(context_.settings);
}

void SingleCodeDialog::add() {
  // Either out string, when filled, replaces the typed code: `stored` in any case, then `highest`
  // only on failure.
  QString stored, highest;
  const bool created = codes::createSingle(
      context_, {txtcodigo_->text(), terms_->txtvalor->text(), terms_->txturl->text(), terms_->optexpira->isChecked()},
      &stored, &highest);
  if (!stored.isEmpty()) txtcodigo_->setText(stored);
  // On failure the fields are kept for correction; focus goes to the URL when it is blank, else to
  // the code.
  if (!created) {
    if (!highest.isEmpty()) txtcodigo_->setText(highest);
    (terms_->txturl->text().trimmed().isEmpty() ? terms_->txturl : txtcodigo_)->setFocus();
    return;
  }
  // After a success the window stays open, cleared and back on the defaults, for the next code.
  txtcodigo_->clear();
  terms_->loadDefaults(context_.settings);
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
  // The digit count runs from 1 to access_code::kLength and starts at the full length.
  digitos_->setRange(1, access_code::kLength);
  digitos_->setValue(access_code::kLength);
  form->addRow(widgets::label(this, "lbldigitos"), digitos_);
  txtadi_cartao_ = code_widgets::codeField(this, form, "lbladi_cartao", "txtadi_cartao", context_.settings.hideAccessCodes());
  txtfixo_ = widgets::field(this, form, "lblfixo", "txtfixo");
  // The fixed part is capped at 11 characters, one fewer than a code field.
  txtfixo_->setMaxLength(11);
  terms_ = std::make_unique<NewCodeTerms>(this, form, context_.regional, shownCurrency(context_.settings));
  auto* buttons = new QHBoxLayout;
  layout->addLayout(buttons);
  // Draws a code of the chosen digit count into txtadi_cartao.
  widgets::button(this, buttons, "cmdaleatorio",
                  [this] { txtadi_cartao_->setText(access_code::generate(digitos_->value(), random_)); });
  widgets::button(this, buttons, "cmdiniciar", code_widgets::guarded(context_.prompt, this, &SeriesDialog::start))->setDefault(true);
  widgets::button(this, buttons, "cmdsair", &QDialog::reject);
  Traduzir_Janela(this, context_.language, context_.regional);
  terms_->loadDefaults(context_.settings);
}

void SeriesDialog::start() {
  const codes::SeriesInput input{txtnumero_->text(),         optaleatorio_->isChecked(), digitos_->value(),
                                 txtadi_cartao_->text(),     txtfixo_->text(),           terms_->txtvalor->text(),
                                 terms_->txturl->text(),     terms_->optexpira->isChecked()};
  // No out pointer is passed for the result; on failure the fields are kept, on success only the
  // terms are reset.
  if (codes::createSeries(context_, input, random_, nullptr)) terms_->loadDefaults(context_.settings);
}
