/*
 * Hands the counter to another operator. The dialog takes the current operator's password, the new
 * operator and that operator's password, and lets Trocar_Usuario do the change. opened_ keeps the
 * register that call returns.
 */
#include "ui/operators/change_operator_dialog.h"

#include <QComboBox>

#include "store/cash/cash_register.h"
#include "store/cash/register_commands.h"
#include "store/operators/change_operator.h"
#include "store/operators/operator_files.h"
#include "store/operators/operator_session.h"
#include "ui/cash/amount_dialog.h"
#include "ui/cash/widget_builders.h"
#include "ui/translate_window.h"

ChangeOperatorDialog::ChangeOperatorDialog(CashContext context, QWidget* parent) : QDialog(parent), context_(context) {
  setObjectName(QStringLiteral("frmtroca_usuario"));
  auto* form = new QFormLayout(this);
  auto* atual = new QLineEdit(context_.session.name(), this);
  atual->setObjectName(QStringLiteral("txtoperador_atual"));
  atual->setReadOnly(true);
  form->addRow(widgets::label(this, "lbloperador_atual"), atual);
  txtsenha_atual_ = widgets::field(this, form, "lblsenha_atual", "txtsenha_atual", QLineEdit::Password);
  // With nobody logged in there is no current password to give, so the field stays disabled.
  txtsenha_atual_->setEnabled(context_.session.loggedIn());
  cmbnovo_ = new QComboBox(this);
  cmbnovo_->setObjectName(QStringLiteral("cmbnovo"));
  cmbnovo_->setEditable(true);
  cmbnovo_->addItems(context_.session.files().list());
  // Cleared after filling, so the list offers every operator but none is picked for the user.
  cmbnovo_->setCurrentText(QString());
  form->addRow(widgets::label(this, "lblnovo"), cmbnovo_);
  txtsenha_nova_ = widgets::field(this, form, "lblsenha_nova", "txtsenha_nova", QLineEdit::Password);
  widgets::confirmButtons(this, form, &ChangeOperatorDialog::confirm);
  Traduzir_Janela(this, context_.language, context_.cash.regional());
}

void ChangeOperatorDialog::confirm() {
  // The leaving operator counts the cash first when the shop asks for it.
  context_.cash.Ler_Caixa_Atual();
  // A cancelled blind count leaves the dialog open and changes nothing.
  if (context_.cash.Caixa_Aberto_Atual() && cash_commands::blindCountFirst(context_.cash, context_.shop)) {
    AmountDialog count(AmountDialog::Kind::BlindCount, context_, context_.cash.current(), this);
    if (count.exec() != QDialog::Accepted) return;
  }
  opened_ = Trocar_Usuario(context_.session, context_.cash, context_.prompt, txtsenha_atual_->text(),
                           cmbnovo_->currentText(), txtsenha_nova_->text());
  // A result of 0 or less keeps the dialog open and opened_ at that value, so openedRegister()
  // shows the change as not done.
  if (opened_ > 0) accept();
}
