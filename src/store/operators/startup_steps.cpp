#include "store/operators/startup_steps.h"

#include "store/cash/cash_register.h"
#include "store/operators/operator_files.h"
#include "store/operators/operator_session.h"
#include "store/language/language_file.h"

bool UnattendedStartup::login(OperatorSession& session) {
  session.logOut();
  log_(QStringLiteral("operators are defined but nobody can log in without a window: running unattended, with no "
                      "operator at the counter"));
  // The owner reads it in the activity log of the operator last at the counter.
  const QString last = session.proposedOperator();
  if (!last.isEmpty())
    session.registrarAtividade(last, session.language().text(QStringLiteral("Inicio_Servidor"), QStringLiteral("String1")));
  return true;
}

void UnattendedStartup::createFirstOperator(OperatorSession&) {
  log_(QStringLiteral("no operator yet: starting password-free; create the administrator in the security "
                      "dialog of the windowed server"));
}

void UnattendedStartup::openingAmount(CashRegister& cash, qint64 id) {
  log_(QStringLiteral("cash register %1 opened with opening amount %2").arg(id).arg(cash.Caixa_Inicial(id)));
}

namespace startup {

bool operatorLogin(OperatorSession& session, StartupDialogs& dialogs) {
  OperatorFiles& files = session.files();
  session.logOut();
  if (!files.anyOperator()) {
    dialogs.createFirstOperator(session);
    if (!files.anyOperator() || files.passwordFree()) return true;
  } else if (files.passwordFree()) {
    return true;
  }
  return dialogs.login(session);
}

qint64 openRegisterIfNeeded(CashRegister& cash, StartupDialogs& dialogs) {
  cash.Ler_Caixa_Atual();
  if (cash.Caixa_Aberto_Atual()) return 0;
  const qint64 id = cash.Abrir_Caixa();
  if (id > 0) dialogs.openingAmount(cash, id);
  return id;
}

}  // namespace startup
