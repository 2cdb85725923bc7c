/*
 * Asks for an access code and runs one command on it: change its type, free it, or link it to a
 * customer chosen from a list. The window's section and the customer list depend on the command,
 * and confirm runs through code_widgets::guarded.
 */
#include "ui/codes/code_command_dialog.h"

#include <QFormLayout>
#include <QVBoxLayout>

#include "charging/access_codes/code_commands.h"
#include "charging/access_codes/code_lookups.h"
#include "charging/access_codes/code_text.h"
#include "store/prompt/operator_prompt.h"
#include "store/config/settings.h"
#include "ui/codes/code_widgets.h"
#include "ui/translate_window.h"

CodeCommandDialog::CodeCommandDialog(Command command, CodeContext context, QWidget* parent)
    : QDialog(parent), command_(command), context_(context) {
  // Link uses its own section and is the only command that adds the customer combo.
  setObjectName(command == Command::Link ? QStringLiteral("frmvincular_codigo") : QStringLiteral("frmcomando_codigo"));
  auto* form = new QFormLayout(this);
  // Whether the code field hides what is typed comes from the hideAccessCodes setting.
  txtcodigo_ = code_widgets::codeField(this, form, "lblcodigo", "txtcodigo", context_.settings.hideAccessCodes());
  if (command == Command::Link) {
    cmbcliente_ = code_widgets::combo(this, form, "lblcliente", "cmbcliente");
    code_widgets::fillCustomers(cmbcliente_, context_.db);
  }
  widgets::confirmButtons(this, form, code_widgets::guarded(context_.prompt, this, &CodeCommandDialog::confirm));
  Traduzir_Janela(this, context_.language, context_.regional);
}

void CodeCommandDialog::confirm() {
  const QString code = txtcodigo_->text();
  // The type change and the freeing act on a stored code; say so instead of doing nothing.
  if (command_ != Command::Link && (access_code::check(code) != access_code::TypedCode::Ok ||
                                    !codes::Codigo_Existente(context_.db, access_code::padded(code)))) {
    context_.prompt.tell(PromptMessage(QStringLiteral("frmcomando_codigo"), QStringLiteral("MsgBox1"))
                             .withIcon(PromptIcon::Warning));
    txtcodigo_->setFocus();
    return;
  }
  bool done = false;
  switch (command_) {
    case Command::ChangeType: done = codes::Alterar_Tipo_Codigo(context_, code); break;
    case Command::Free: done = codes::Alterar_Status_Codigo(context_, code); break;
    case Command::Link: done = codes::Vincular_Codigo(context_, code, cmbcliente_->currentText()); break;
  }
  // The dialog closes only on success; after a failed command it stays open with its input.
  if (done) accept();
}
