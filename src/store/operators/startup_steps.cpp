#include "store/operators/startup_steps.h"

#include "store/cash/cash_register.h"
#include "store/cash/register_commands.h"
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

std::optional<double> UnattendedStartup::openingAmount(CashRegister&, qint64 id) {
  log_(QStringLiteral("cash register %1 opened with opening amount 0").arg(id));
  return std::nullopt;
}

namespace startup {

bool operatorLogin(OperatorSession& session, StartupDialogs& dialogs) {
  OperatorFiles& files = session.files();
  session.logOut();
  if (!files.anyOperator()) {
    dialogs.createFirstOperator(session);
    // The window that created the administrator may have logged it in already.
    if (!files.anyOperator() || files.passwordFree() || session.loggedIn()) return true;
  } else if (files.passwordFree()) {
    return true;
  }
  return dialogs.login(session);
}

qint64 openRegisterIfNeeded(CashRegister& cash, StartupDialogs& dialogs, ActivityLog& activity, const Language& language) {
  const qint64 current = cash.Ler_Caixa_Atual();
  if (cash.Caixa_Aberto_Atual()) return 0;
  // Asked before the register exists: a start-up stopped meanwhile leaves no register opened
  // with an amount nobody gave.
  const std::optional<double> amount = dialogs.openingAmount(cash, current + 1);
  if (dialogs.stopped()) return 0;
  const qint64 id = cash.Abrir_Caixa();
  if (id > 0 && amount) cash_commands::recordOpeningAmount(cash, id, *amount, activity, language);
  return id;
}

}  // namespace startup
