#include "ui/operators/window_startup.h"

#include "station_link/server.h"
#include "ui/cash/amount_dialog.h"
#include "ui/operators/login_dialog.h"
#include "ui/operators/security_dialog.h"

bool WindowStartup::login(OperatorSession& session) {
  LoginDialog dialog(session, server_.language(), server_.prompt());
  return dialog.exec() == QDialog::Accepted;
}

void WindowStartup::createFirstOperator(OperatorSession& session) {
  SecurityDialog dialog(session, server_.language(), server_.prompt());
  dialog.closeOnceSaved();
  dialog.exec();
}

void WindowStartup::openingAmount(CashRegister& cash, qint64 id) {
  AmountDialog dialog(AmountDialog::Kind::Opening,
                      CashContext{cash, server_.operators(), server_.language(), server_.prompt(), server_.shop()}, id);
  dialog.exec();
}
