/*
 * Shows one money field filled with the register's stored amount. On confirmation it parses the
 * value and refuses a missing or negative one with a warning. A valid amount is kept, recorded
 * against the register for Opening or BlindCount, and the window is accepted. NewRegister records
 * nothing and only keeps the amount for amount().
 */
#include "ui/cash/amount_dialog.h"


#include "store/cash/cash_register.h"
#include "store/money.h"
#include "store/cash/register_commands.h"
#include "store/operators/operator_session.h"
#include "store/prompt/operator_prompt.h"
#include "ui/cash/widget_builders.h"
#include "ui/money_edit.h"
#include "ui/translate_window.h"

AmountDialog::AmountDialog(Kind kind, CashContext context, qint64 idCaixa, QWidget* parent)
    : QDialog(parent), kind_(kind), context_(context), idCaixa_(idCaixa) {
  // Every kind but BlindCount uses the opening window's section, and so its title and language
  // keys.
  setObjectName(kind == Kind::BlindCount ? QStringLiteral("frmfechamento_caixa") : QStringLiteral("frmabertura_caixa"));
  auto* layout = new QFormLayout(this);
  txtvalor_ = widgets::moneyField(this, layout, "lblvalor", "txtvalor", context_.cash.regional(), context_.currency());
  // The amount already stored is the starting point of a correction.
  const QString stored = kind == Kind::BlindCount ? context_.cash.Valor_Caixa(idCaixa_) : context_.cash.Caixa_Inicial(idCaixa_);
  txtvalor_->setText(money::formatGrouped(money::storedValue(stored, context_.cash.regional()), context_.cash.regional()));
  txtvalor_->selectAll();
  widgets::confirmButtons(this, layout, &AmountDialog::confirm);
  Traduzir_Janela(this, context_.language, context_.cash.regional());
}

void AmountDialog::confirm() {
  const auto amount = money::parseTyped(txtvalor_->text(), context_.cash.regional());
  // An unreadable or empty entry (no value) and a negative one are both refused; zero is accepted.
  if (!amount || *amount < 0) {
    context_.prompt.tell(PromptMessage(objectName(), QStringLiteral("MsgBox1")).withIcon(PromptIcon::Warning));  // language-keys: dynamic
    txtvalor_->setFocus();
    return;
  }
  // Set before any recording, so amount() returns the value even for NewRegister, which records
  // nothing.
  amount_ = amount;
  if (kind_ == Kind::Opening)
    cash_commands::recordOpeningAmount(context_.cash, idCaixa_, *amount, context_.session, context_.language);
  else if (kind_ == Kind::BlindCount)
    cash_commands::recordCountedAmount(context_.cash, idCaixa_, *amount, context_.session, context_.language);
  accept();
}
