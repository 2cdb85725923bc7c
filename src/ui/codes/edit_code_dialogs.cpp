/*
 * Implements the code editing windows: EditCodesDialog holds all codes in memory, shows one at a
 * time and rereads them after each change, while RangeEditDialog and RenameCodeDialog open from it
 * as modal windows over the current code. The codes functions do the saving, renaming and range
 * changes and report success; the windows only gather fields and refresh. Database actions run
 * through code_widgets::guarded, so a failure is told to the operator.
 */
#include "ui/codes/edit_code_dialogs.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "charging/access_codes/code_editing.h"
#include "charging/access_codes/code_text.h"
#include "store/config/settings.h"
#include "store/money.h"
#include "store/prompt/operator_prompt.h"
#include "ui/money_edit.h"
#include "ui/translate_window.h"
#include "ui/codes/code_widgets.h"

namespace {

// Adds the pre-paid and post-paid options as one exclusive row, pre-paid checked first, and hands
// both buttons back through the out pointers.
void typeOptions(QWidget* parent, QFormLayout* form, QRadioButton** pre, QRadioButton** pos) {
  const auto options = code_widgets::optionRow(parent, form, {"optpre_pago", "optpos_pago"});
  *pre = options[0];
  *pos = options[1];
}

}  // namespace

EditCodesDialog::EditCodesDialog(CodeContext context, QWidget* parent) : QDialog(parent), context_(context) {
  setObjectName(QStringLiteral("frmalterar_codigos"));
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  layout->addLayout(form);
  txtcodigo_ = code_widgets::codeField(this, form, "lblcodigo", "txtcodigo", context_.settings.hideAccessCodes());
  // The code text cannot be edited here; changing it goes through cmdalterar_codigo and
  // RenameCodeDialog.
  txtcodigo_->setReadOnly(true);
  typeOptions(this, form, &optpre_pago_, &optpos_pago_);
  txtvalor_ = widgets::moneyField(this, form, "lblvalor", "txtvalor", context_.regional, shownCurrency(context_.settings));
  txturl_ = widgets::field(this, form, "lblurl", "txturl");
  txtdata_criacao_ = widgets::field(this, form, "lbldata_criacao", "txtdata_criacao");
  txtcliente_ = widgets::field(this, form, "lblcliente", "txtcliente");
  for (QLineEdit* shown : {txtdata_criacao_, txtcliente_}) shown->setReadOnly(true);
  auto* browse = new QHBoxLayout;
  layout->addLayout(browse);
  // The browse buttons pass raw indexes; showRow clamps them, so previous on the first row and
  // next on the last stay put.
  widgets::button(this, browse, "cmdprimeiro", [this] { showRow(0); });
  widgets::button(this, browse, "cmdanterior", [this] { showRow(index_ - 1); });
  widgets::button(this, browse, "cmdproximo", [this] { showRow(index_ + 1); });
  widgets::button(this, browse, "cmdultimo", [this] { showRow(int(rows_.size()) - 1); });
  auto* search = new QFormLayout;
  layout->addLayout(search);
  txtbusca_ = widgets::field(this, search, "lblbusca", "txtbusca");
  auto* buttons = new QHBoxLayout;
  layout->addLayout(buttons);
  widgets::button(this, buttons, "cmdbuscar", code_widgets::guarded(context_.prompt, this, &EditCodesDialog::find));
  widgets::button(this, buttons, "cmdsalvar", code_widgets::guarded(context_.prompt, this, &EditCodesDialog::save));
  widgets::button(this, buttons, "cmdalterar_codigo", code_widgets::guarded(context_.prompt, this, &EditCodesDialog::rename));
  widgets::button(this, buttons, "cmdalterar_em_serie", code_widgets::guarded(context_.prompt, this, &EditCodesDialog::changeRange));
  widgets::button(this, buttons, "cmdsair", &QDialog::reject);
  Traduzir_Janela(this, context_.language, context_.regional);
  reload({});
}

QString EditCodesDialog::currentCode() const {
  return index_ >= 0 && index_ < int(rows_.size()) ? rows_[index_].codigo : QString();
}

// Rereads every code and shows the last row whose code equals `keep`, else the first; with no
// codes index_ stays -1 and the fields keep their previous text, so currentCode() is then empty.
void EditCodesDialog::reload(const QString& keep) {
  rows_ = codes::allCodes(context_.db);
  int at = rows_.empty() ? -1 : 0;
  for (int i = 0; i < int(rows_.size()); ++i)
    if (rows_[i].codigo == keep) at = i;
  index_ = -1;
  showRow(at);
}

void EditCodesDialog::showRow(int index) {
  if (rows_.empty()) return;
  // For example with 5 rows, index 7 shows row 4 and index -1 shows row 0.
  index_ = qBound(0, index, int(rows_.size()) - 1);
  // A record of type "I" checks post-paid; any other type checks pre-paid.
  const codes::CodeRecord& r = rows_[index_];
  txtcodigo_->setText(r.codigo);
  (r.tipo == u"I" ? optpos_pago_ : optpre_pago_)->setChecked(true);
  txtvalor_->setText(money::formatPattern(money::storedValue(r.valorDisponivel, context_.regional),
                                          QStringLiteral("00000.00"), context_.regional));
  txturl_->setText(r.url);
  txtdata_criacao_->setText(r.dataCriacao);
  txtcliente_->setText(codes::linkedCustomer(context_.db, r.codigo));
}

void EditCodesDialog::find() {
  // The search text goes through access_code::padded before an exact comparison with each loaded
  // code; the first equal one is shown, and no match brings MsgBox5 of frmalterar_codigos.
  const QString wanted = access_code::padded(txtbusca_->text());
  for (int i = 0; i < int(rows_.size()); ++i)
    if (rows_[i].codigo == wanted) return showRow(i);
  context_.prompt.tell(PromptMessage(QStringLiteral("frmalterar_codigos"), QStringLiteral("MsgBox5")));
}

void EditCodesDialog::save() {
  // The pre-paid option's state is sent as the type; only a successful save rereads the list,
  // staying on the same code.
  if (codes::saveCode(context_, {currentCode(), txtvalor_->text(), txturl_->text(), optpre_pago_->isChecked()}))
    reload(currentCode());
}

void EditCodesDialog::changeRange() {
  // The range starts at the shown code; the list is reread whether or not the range window changed
  // anything.
  RangeEditDialog(context_, currentCode(), this).exec();
  reload(currentCode());
}

void EditCodesDialog::rename() {
  if (currentCode().isEmpty()) return;
  RenameCodeDialog dialog(context_, currentCode(), this);
  dialog.exec();
  // Rereads whether the rename was confirmed or cancelled, looking for the code as it was before.
  reload(currentCode());
}

RangeEditDialog::RangeEditDialog(CodeContext context, const QString& firstCode, QWidget* parent)
    : QDialog(parent), context_(context) {
  setObjectName(QStringLiteral("frmalterar_em_serie"));
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  layout->addLayout(form);
  txtcodigo_ = code_widgets::codeField(this, form, "lblcodigo", "txtcodigo", context_.settings.hideAccessCodes());
  txtcodigo_->setText(firstCode);
  txtnumero_ = widgets::field(this, form, "lblnumero", "txtnumero");
  auto* fields = new QVBoxLayout;
  // The three check boxes share this one row, above the value, URL and type rows they are paired
  // with in start().
  form->addRow(fields);
  chkvalor_ = code_widgets::check(this, fields, "chkvalor");
  txtvalor_ = widgets::moneyField(this, form, "lblvalor", "txtvalor", context_.regional, shownCurrency(context_.settings));
  chkurl_ = code_widgets::check(this, fields, "chkurl");
  txturl_ = widgets::field(this, form, "lblurl", "txturl");
  chktipo_codigo_ = code_widgets::check(this, fields, "chktipo_codigo");
  typeOptions(this, form, &optpre_pago_, &optpos_pago_);
  auto* buttons = new QHBoxLayout;
  layout->addLayout(buttons);
  // cmdiniciar is the default button, so Enter starts the change; the window stays open afterwards
  // for another range.
  widgets::button(this, buttons, "cmdiniciar", code_widgets::guarded(context_.prompt, this, &RangeEditDialog::start))->setDefault(true);
  widgets::button(this, buttons, "cmdsair", &QDialog::reject);
  Traduzir_Janela(this, context_.language, context_.regional);
}

void RangeEditDialog::start() {
  codes::changeRange(context_, {txtcodigo_->text(), txtnumero_->text(), chkvalor_->isChecked(), txtvalor_->text(),
                                chkurl_->isChecked(), txturl_->text(), chktipo_codigo_->isChecked(),
                                optpre_pago_->isChecked()});
}

RenameCodeDialog::RenameCodeDialog(CodeContext context, const QString& code, QWidget* parent)
    : QDialog(parent), context_(context), code_(code) {
  setObjectName(QStringLiteral("frmalterar_codigo_acesso"));
  auto* form = new QFormLayout(this);
  QLineEdit* atual = widgets::field(this, form, "lblcodigo_atual", "txtcodigo_atual");
  // The current code is shown masked or plain by the same hideAccessCodes setting as the entry
  // fields, and cannot be edited.
  atual->setText(access_code::shown(code, context_.settings.hideAccessCodes()));
  atual->setReadOnly(true);
  txtnovo_codigo_ = code_widgets::codeField(this, form, "lblnovo_codigo", "txtnovo_codigo", context_.settings.hideAccessCodes());
  widgets::confirmButtons(this, form, &RenameCodeDialog::confirm);
  Traduzir_Janela(this, context_.language, context_.regional);
}

void RenameCodeDialog::confirm() {
  // The window closes only when renameCode succeeds; otherwise it stays open for another attempt.
  if (codes::renameCode(context_, code_, txtnovo_codigo_->text())) accept();
}
