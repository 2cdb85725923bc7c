/*
 * Hands the counter from one operator to another. The checks run in order, and any refusal returns
 * 0 before the register is touched.
 */
#include "store/operators/change_operator.h"

#include "store/cash/cash_register.h"
#include "store/database/database.h"
#include "store/operators/operator_files.h"
#include "store/operators/operator_session.h"
#include "store/prompt/operator_prompt.h"

namespace {
const QString kSection = QStringLiteral("frmtroca_usuario");
}

qint64 Trocar_Usuario(OperatorSession& session, CashRegister& cash, OperatorPrompt& prompt,
                      const QString& leavingPassword, const QString& newName, const QString& newPassword) {
  auto refuse = [&](PromptMessage message) {
    prompt.tell(message.withIcon(PromptIcon::Warning));
    return qint64(0);
  };
  const QString leaving = session.name();
  // A leaving operator who is logged in proves it; a password-free counter has nobody to ask.
  if (session.loggedIn() && session.check(leaving, leavingPassword) != OperatorSession::Login::Ok)
    return refuse(PromptMessage(kSection, QStringLiteral("MsgBox1")));
  // The new name is checked for existence before its password, so an unknown operator gets MsgBox3
  // rather than MsgBox2.
  if (!session.files().exists(newName)) return refuse(PromptMessage(kSection, QStringLiteral("MsgBox3")));
  if (session.check(newName, newPassword) != OperatorSession::Login::Ok)
    return refuse(PromptMessage(kSection, QStringLiteral("MsgBox2")));

  cash.Ler_Caixa_Atual();
  {
    // Closing the open register and opening the next share one transaction and are committed
    // together.
    Transaction tx(cash.database());
    if (cash.Caixa_Aberto_Atual()) {
      cash.close(cash.current(), leaving, QString());
    }
    cash.Abrir_Caixa();
    tx.commit();
  }
  // The new operator is logged in only after the commit.
  session.becomeLoggedIn(newName, true);
  prompt.tell(PromptMessage(kSection, QStringLiteral("MsgBox4")).withIcon(PromptIcon::Information));
  return cash.current();
}
