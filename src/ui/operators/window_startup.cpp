/*
 * Answers the start-up steps with modal windows that share the server's language and prompt, and
 * keeps the first-start wizard's plan for the steps that follow.
 */
#include "ui/operators/window_startup.h"

#include <utility>

#include "station_link/server.h"
#include "ui/cash/amount_dialog.h"
#include "ui/operators/login_dialog.h"

bool WindowStartup::login(OperatorSession& session) {
  LoginDialog dialog(session, server_.language(), server_.prompt());
  return dialog.exec() == QDialog::Accepted;
}

void WindowStartup::createFirstOperator(OperatorSession& session) {
  FirstStartWizard wizard(session, server_.settings(), server_.language(), server_.prompt());
  wizard.exec();
  plan_ = wizard.plan();
}

std::optional<double> WindowStartup::openingAmount(CashRegister& cash, qint64 id) {
  // std::exchange clears the planned amount, so only the first register opened after the wizard
  // uses it, and any later one asks.
  if (const std::optional<double> planned = std::exchange(plan_.openingAmount, std::nullopt)) return planned;
  AmountDialog dialog(AmountDialog::Kind::NewRegister,
                      CashContext{cash, server_.operators(), server_.language(), server_.prompt(), server_.shop()}, id);
  dialog.exec();
  return dialog.amount();
}
