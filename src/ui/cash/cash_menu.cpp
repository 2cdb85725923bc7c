#include "ui/cash/cash_menu.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

#include "station_link/server.h"
#include "store/cash/cash_register.h"
#include "store/cash/register_commands.h"
#include "store/operators/operator_session.h"
#include "ui/cash/amount_dialog.h"
#include "ui/cash/closing_dialog.h"
#include "ui/cash/movements_dialog.h"
#include "ui/cash/registers_report_dialog.h"
#include "ui/operators/change_operator_dialog.h"
#include "ui/operators/security_dialog.h"

namespace {

const QString kMain = QStringLiteral("frmprincipal_adm");

// Restrictions of the main window's commands.
constexpr int kStartRegister = 29;
constexpr int kRegistersReport = 31;
constexpr int kSecurity = 48;

void askOpeningAmount(Server& server, QWidget* parent, qint64 id) {
  if (id <= 0) return;
  AmountDialog opening(AmountDialog::Kind::Opening, CashContext::of(server), id, parent);
  opening.exec();
}

void closeRegister(Server& server, QWidget* parent, ClosingDialog::Mode mode) {
  const CashContext context = CashContext::of(server);
  if (!cash_commands::canClose(context.cash, context.prompt)) return;
  const qint64 id = context.cash.current();
  if (cash_commands::blindCountFirst(context.cash, context.shop)) {
    AmountDialog count(AmountDialog::Kind::BlindCount, context, id, parent);
    if (count.exec() != QDialog::Accepted) return;
  }
  ClosingDialog closing(mode, context, id, parent);
  closing.exec();
}

}  // namespace

void installCashMenu(QMainWindow& window, Server& server) {
  const Language& language = server.language();
  QWidget* parent = &window;
  // The main window lays out every menu entry; the cash commands enable and run its entries.
  // A window without them (a bare main window) gets them added.
  auto menu = [&](const char* name) {
    if (auto* existing = window.findChild<QMenu*>(QString::fromLatin1(name))) return existing;
    auto* m = window.menuBar()->addMenu(language.text(kMain, QString::fromLatin1(name)));
    m->setObjectName(QString::fromLatin1(name));
    return m;
  };
  auto action = [&](QMenu* m, const char* name, auto run) {
    QAction* a = window.findChild<QAction*>(QString::fromLatin1(name));
    if (!a) {
      a = m->addAction(language.text(kMain, QString::fromLatin1(name)));
      a->setObjectName(QString::fromLatin1(name));
    }
    a->setEnabled(true);
    QObject::connect(a, &QAction::triggered, parent, run);
    return a;
  };

  QMenu* caixa = menu("mnucaixa");
  QAction* iniciar = action(caixa, "mnuiniciar_caixa", [&server, parent] {
    askOpeningAmount(server, parent, cash_commands::startRegister(server.cash(), server.prompt()));
  });
  action(caixa, "mnufechar_caixa", [&server, parent] { closeRegister(server, parent, ClosingDialog::Mode::Close); });
  action(caixa, "mnutroca_turno", [&server, parent] { closeRegister(server, parent, ClosingDialog::Mode::ShiftChange); });
  action(caixa, "mnusuprimento_caixa", [&server, parent] {
    MovementsDialog(CashMovements::Kind::Suprimento, CashContext::of(server), parent).exec();
  });
  action(caixa, "mnuretirada_caixa", [&server, parent] {
    MovementsDialog(CashMovements::Kind::Retirada, CashContext::of(server), parent).exec();
  });
  QAction* relatorio = action(caixa, "mnurelatorio_caixas", [&server, parent] {
    RegistersReportDialog(CashContext::of(server), parent).exec();
  });

  QMenu* operadores = menu("mnuarquivo");
  action(operadores, "mnutroca_usuario", [&server, parent] {
    ChangeOperatorDialog change(CashContext::of(server), parent);
    if (change.exec() == QDialog::Accepted) askOpeningAmount(server, parent, change.openedRegister());
  });
  QAction* seguranca = action(operadores, "mnuseguranca", [&server, parent] {
    SecurityDialog(server.operators(), server.language(), server.prompt(), parent).exec();
  });

  auto enable = [&server, iniciar, relatorio, seguranca] {
    const OperatorSession& session = server.operators();
    iniciar->setEnabled(!session.Restrito(kStartRegister));
    relatorio->setEnabled(!session.Restrito(kRegistersReport));
    seguranca->setEnabled(!session.Restrito(kSecurity));
  };
  QObject::connect(caixa, &QMenu::aboutToShow, parent, enable);
  QObject::connect(operadores, &QMenu::aboutToShow, parent, enable);
  enable();
}
