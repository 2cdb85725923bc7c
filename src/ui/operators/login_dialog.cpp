/*
 * The start-up login: an editable list of operators, filled in with the proposed one, and a
 * password field. confirm passes both to OperatorSession::login and closes only on Ok. Unknown
 * operators and wrong passwords get different warnings through the prompt.
 */
#include "ui/operators/login_dialog.h"

#include <QComboBox>
#include <algorithm>

#include "store/operators/operator_files.h"
#include "store/operators/operator_session.h"
#include "store/prompt/operator_prompt.h"
#include "ui/cash/widget_builders.h"
#include "ui/translate_window.h"

namespace {
const QString kSection = QStringLiteral("Frmsenha_adm");
}

LoginDialog::LoginDialog(OperatorSession& session, const Language& language, OperatorPrompt& prompt, QWidget* parent)
    : QDialog(parent), session_(session), prompt_(prompt) {
  setObjectName(kSection);
  auto* form = new QFormLayout(this);
  cmboperador_ = new QComboBox(this);
  cmboperador_->setObjectName(QStringLiteral("cmboperador"));
  cmboperador_->setEditable(true);
  cmboperador_->addItems(session_.files().list());
  // The last operator; at a shop's first start, the one just created.
  const QString proposed = session_.proposedOperator();
  // An empty proposal leaves the combo box on its first item, if it has any.
  if (!proposed.isEmpty()) cmboperador_->setCurrentText(proposed);
  form->addRow(widgets::label(this, "lbloperador"), cmboperador_);
  txtsenha_ = widgets::field(this, form, "lblsenha", "txtsenha", QLineEdit::Password);
  widgets::confirmButtons(this, form, &LoginDialog::confirm);
  Traduzir_Janela(this, language, session_.regional());
  // Wide enough for the whole title: window managers cut a long title of a narrow dialog.
  setMinimumWidth(std::max(360, fontMetrics().horizontalAdvance(windowTitle()) + 160));
  // With an operator already filled in, the cursor starts in the password field.
  if (!cmboperador_->currentText().isEmpty()) txtsenha_->setFocus();
}

void LoginDialog::confirm() {
  switch (session_.login(cmboperador_->currentText(), txtsenha_->text())) {
    case OperatorSession::Login::Ok:
      accept();
      return;
    case OperatorSession::Login::Unknown:
      prompt_.tell(PromptMessage(kSection, QStringLiteral("MsgBox2")).withIcon(PromptIcon::Warning));
      break;
    case OperatorSession::Login::WrongPassword:
      prompt_.tell(PromptMessage(kSection, QStringLiteral("MsgBox1")).withIcon(PromptIcon::Warning));
      break;
  }
  // After a failure only the password is cleared; the operator's name stays for another try.
  txtsenha_->clear();
  txtsenha_->setFocus();
}
