#include "ui/operators/login_dialog.h"

#include <QComboBox>

#include "store/operators/operator_files.h"
#include "store/operators/operator_session.h"
#include "store/prompt/operator_prompt.h"
#include "ui/cash/widget_builders.h"
#include "ui/cash/window_texts.h"

LoginDialog::LoginDialog(OperatorSession& session, const Language& language, OperatorPrompt& prompt, QWidget* parent)
    : QDialog(parent), session_(session), prompt_(prompt) {
  setObjectName(QStringLiteral("Frmsenha_adm"));
  auto* form = new QFormLayout(this);
  cmboperador_ = new QComboBox(this);
  cmboperador_->setObjectName(QStringLiteral("cmboperador"));
  cmboperador_->setEditable(true);
  cmboperador_->addItems(session_.files().list());
  cmboperador_->setCurrentText(session_.proposedOperator());
  form->addRow(widgets::label(this, "lbloperador"), cmboperador_);
  txtsenha_ = widgets::field(this, form, "lblsenha", "txtsenha", QLineEdit::Password);
  widgets::confirmButtons(this, form, &LoginDialog::confirm);
  applyWindowTexts(this, language);
  if (!cmboperador_->currentText().isEmpty()) txtsenha_->setFocus();
}

void LoginDialog::confirm() {
  const QString section = objectName();
  switch (session_.login(cmboperador_->currentText(), txtsenha_->text())) {
    case OperatorSession::Login::Ok:
      accept();
      return;
    case OperatorSession::Login::Unknown:
      prompt_.tell(PromptMessage(section, QStringLiteral("MsgBox2")).withIcon(PromptIcon::Warning));
      break;
    case OperatorSession::Login::WrongPassword:
      prompt_.tell(PromptMessage(section, QStringLiteral("MsgBox1")).withIcon(PromptIcon::Warning));
      break;
  }
  txtsenha_->clear();
  txtsenha_->setFocus();
}
