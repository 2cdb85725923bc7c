/*
 * Builds the drop-down menu under the main window's mnupacotes action and links its sale,
 * sold-packages and register entries to their dialogs. It also wires the automatic recharge entry
 * and guards the register entry with restriction kPackages. If the window has no mnupacotes
 * action, no menu is built, but the recharge entry and the guard are still set up.
 */
#include "ui/packages/packages_menu.h"

#include <QMenu>

#include "store/operators/operator_session.h"
#include "ui/operators/menu_rights.h"
#include "ui/packages/auto_recharge_dialog.h"
#include "ui/packages/package_sale_dialog.h"
#include "ui/packages/packages_dialog.h"
#include "ui/packages/sold_packages_dialog.h"
#include "ui/server_dialog_entry.h"

namespace {

constexpr int kPackages = 44;  // the operator may not keep the package register

QAction* entry(QMenu* menu, const char* name) {
  // The caption starts empty. The entry is identified by its object name, which guardEntries uses
  // to find the register entry.
  QAction* action = menu->addAction(QString());
  action->setObjectName(QString::fromLatin1(name));
  return action;
}

}  // namespace

void installPackagesMenu(QMainWindow& window, Server& server) {
  QAction* packages = window.findChild<QAction*>(QStringLiteral("mnupacotes"));
  if (packages) {
    auto* menu = new QMenu(&window);
    connectServerDialogEntry<PackageSaleDialog>(window, server, entry(menu, "mnuvenda_pacotes"));
    connectServerDialogEntry<SoldPackagesDialog>(window, server, entry(menu, "mnuconsulta_pacotes"));
    menu->addSeparator();
    connectServerDialogEntry<PackagesDialog>(window, server, entry(menu, "mnucadastro_pacotes"));
    packages->setMenu(menu);
    packages->setEnabled(true);
  }
  connectServerDialogEntry<AutoRechargeDialog>(window, server, "mnurecarga_automatica");
  // Only the register entry is guarded; the sale and sold-packages entries carry no restriction
  // here.
  guardEntries(window, server.operators(), {{"mnucadastro_pacotes", kPackages}});
}
