/*
 * Connects the main window's cash and operator entries to the windows and commands that serve
 * them, then hands the entries to guardEntries with their restrictions. Closing and shift change
 * share one path: canClose must allow it, and an optional blind count must be confirmed before the
 * closing window runs for the current register. Starting a register and changing operator both end
 * by asking the opening amount of the register they opened.
 */
#include "ui/cash/cash_menu.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>

#include "station_link/server.h"
#include "store/cash/cash_register.h"
#include "store/cash/register_commands.h"
#include "store/operators/operator_session.h"
#include "ui/cash/amount_dialog.h"
#include "ui/cash/cash_control_dialog.h"
#include "ui/cash/closing_dialog.h"
#include "ui/cash/movements_dialog.h"
#include "ui/cash/registers_report_dialog.h"
#include "ui/operators/change_operator_dialog.h"
#include "ui/operators/menu_rights.h"
#include "ui/operators/security_dialog.h"

namespace {

// Restrictions of the main window's commands.
constexpr int kStartRegister = 29;
constexpr int kRegistersReport = 31;
constexpr int kCashControl = 35;
constexpr int kSecurity = 48;

void askOpeningAmount(Server& server, QWidget* parent, qint64 id) {
  // An id of zero or below means no register was opened, so no amount is asked.
  if (id <= 0) return;
  AmountDialog opening(AmountDialog::Kind::Opening, CashContext::of(server), id, parent);
  opening.exec();
}

void closeRegister(Server& server, QWidget* parent, ClosingDialog::Mode mode) {
  const CashContext context = CashContext::of(server);
  // Nothing opens when canClose refuses.
  if (!cash_commands::canClose(context.cash, context.prompt)) return;
  const qint64 id = context.cash.current();
  // When the shop asks for a blind count first, cancelling the count also cancels the closing.
  if (cash_commands::blindCountFirst(context.cash, context.shop)) {
    AmountDialog count(AmountDialog::Kind::BlindCount, context, id, parent);
    if (count.exec() != QDialog::Accepted) return;
  }
  ClosingDialog closing(mode, context, id, parent);
  closing.exec();
}

}  // namespace

void installCashMenu(QMainWindow& window, Server& server) {
  QWidget* parent = &window;
  // The entries are the main window's own; each one this part serves is enabled and connected.
  auto wire = [&](const char* name, auto run) {
    // An entry missing from the window is skipped: nothing is connected, and a null action is
    // returned.
    QAction* action = window.findChild<QAction*>(QString::fromLatin1(name));
    if (!action) return action;
    action->setEnabled(true);
    // The window is the connection's context object, so each connection ends when the window is
    // destroyed.
    QObject::connect(action, &QAction::triggered, parent, run);
    return action;
  };

  wire("mnuiniciar_caixa", [&server, parent] {
    askOpeningAmount(server, parent, cash_commands::startRegister(server.cash(), server.prompt()));
  });
  wire("mnufechar_caixa", [&server, parent] { closeRegister(server, parent, ClosingDialog::Mode::Close); });
  wire("mnutroca_turno", [&server, parent] { closeRegister(server, parent, ClosingDialog::Mode::ShiftChange); });
  wire("mnusuprimento_caixa", [&server, parent] {
    MovementsDialog(CashMovements::Kind::Suprimento, CashContext::of(server), parent).exec();
  });
  wire("mnuretirada_caixa", [&server, parent] {
    MovementsDialog(CashMovements::Kind::Retirada, CashContext::of(server), parent).exec();
  });
  wire("mnucontrole_caixa", [&server, parent] {
    CashControlDialog(CashContext::of(server), parent).exec();
  });
  wire("mnurelatorio_caixas", [&server, parent] {
    RegistersReportDialog(CashContext::of(server), parent).exec();
  });
  wire("mnutroca_usuario", [&server, parent] {
    ChangeOperatorDialog change(CashContext::of(server), parent);
    if (change.exec() == QDialog::Accepted) askOpeningAmount(server, parent, change.openedRegister());
  });
  // Both security entries open the same window.
  auto security = [&server, parent] {
    SecurityDialog(server.operators(), server.language(), server.prompt(), parent).exec();
  };
  wire("mnuseguranca", security);
  wire("mnuoperadores", security);

  // Only one register is open at a time: starting one is offered while none is.
  CashRegister& cash = server.cash();
  // Only the start entry has an extra condition, that no register is open now. The close, shift
  // change, supply, withdrawal and change-operator entries are not in this list.
  guardEntries(window, server.operators(),
               {{"mnuiniciar_caixa", kStartRegister, [&cash] { return !cash.Caixa_Aberto_Atual(); }},
                {"mnucontrole_caixa", kCashControl},
                {"mnurelatorio_caixas", kRegistersReport},
                {"mnuseguranca", kSecurity},
                {"mnuoperadores", kSecurity}});
}
