#include "ui/operators/change_operator_dialog.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "store/cash/cash_register.h"
#include "store/cash/register_commands.h"
#include "store/operators/change_operator.h"
#include "store/operators/operator_files.h"
#include "store/operators/operator_session.h"
#include "ui/cash/amount_dialog.h"
#include "ui/cash/window_texts.h"

ChangeOperatorDialog::ChangeOperatorDialog(CashContext context, QWidget* parent) : QDialog(parent), context_(context) {
  setObjectName(QStringLiteral("frmtroca_usuario"));
  auto* form = new QFormLayout(this);
  auto label = [&](const char* name) {
    auto* l = new QLabel(this);
    l->setObjectName(QString::fromLatin1(name));
    return l;
  };
  auto* atual = new QLabel(context_.session.name(), this);
  atual->setObjectName(QStringLiteral("txtoperador_atual"));
  form->addRow(label("lbloperador_atual"), atual);
  txtsenha_atual_ = new QLineEdit(this);
  txtsenha_atual_->setObjectName(QStringLiteral("txtsenha_atual"));
  txtsenha_atual_->setEchoMode(QLineEdit::Password);
  txtsenha_atual_->setEnabled(context_.session.loggedIn());
  form->addRow(label("lblsenha_atual"), txtsenha_atual_);
  cmbnovo_ = new QComboBox(this);
  cmbnovo_->setObjectName(QStringLiteral("cmbnovo"));
  cmbnovo_->setEditable(true);
  cmbnovo_->addItems(context_.session.files().list());
  cmbnovo_->setCurrentText(QString());
  form->addRow(label("lblnovo"), cmbnovo_);
  txtsenha_nova_ = new QLineEdit(this);
  txtsenha_nova_->setObjectName(QStringLiteral("txtsenha_nova"));
  txtsenha_nova_->setEchoMode(QLineEdit::Password);
  form->addRow(label("lblsenha_nova"), txtsenha_nova_);
  auto* cmdok = new QPushButton(this);
  cmdok->setObjectName(QStringLiteral("cmdok"));
  cmdok->setDefault(true);
  auto* cmdcancelar = new QPushButton(this);
  cmdcancelar->setObjectName(QStringLiteral("cmdcancelar"));
  form->addRow(cmdcancelar, cmdok);
  connect(cmdok, &QPushButton::clicked, this, &ChangeOperatorDialog::confirm);
  connect(cmdcancelar, &QPushButton::clicked, this, &QDialog::reject);
  applyWindowTexts(this, context_.language);
}

void ChangeOperatorDialog::confirm() {
  // The leaving operator counts the cash first when the shop asks for it.
  context_.cash.Ler_Caixa_Atual();
  if (context_.cash.Caixa_Aberto_Atual() && cash_commands::blindCountFirst(context_.cash, context_.shop)) {
    AmountDialog count(AmountDialog::Kind::BlindCount, context_, context_.cash.current(), this);
    if (count.exec() != QDialog::Accepted) return;
  }
  opened_ = Trocar_Usuario(context_.session, context_.cash, context_.prompt, txtsenha_atual_->text(),
                           cmbnovo_->currentText(), txtsenha_nova_->text());
  if (opened_ > 0) accept();
}
