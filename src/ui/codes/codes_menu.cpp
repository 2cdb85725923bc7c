#include "ui/codes/codes_menu.h"

#include <QAction>
#include <QMainWindow>

#include "station_link/server.h"
#include "ui/codes/code_widgets.h"
#include "ui/codes/code_windows.h"
#include "ui/codes/edit_code_dialogs.h"
#include "ui/codes/new_code_dialogs.h"
#include "ui/codes/quick_code_dialog.h"
#include "ui/codes/sale_dialogs.h"

namespace {

template <class Dialog>
void connectEntry(QMainWindow& window, Server& server, RunningCodes* running, const char* name) {
  QAction* action = window.findChild<QAction*>(QString::fromLatin1(name));
  if (!action) return;
  action->setEnabled(true);
  QWidget* parent = &window;
  QObject::connect(action, &QAction::triggered, parent, [&server, running, parent] {
    try {
      Dialog dialog(codeContext(server, running), parent);
      dialog.exec();
    } catch (const DatabaseError& e) {
      code_widgets::tellDatabaseFailure(server.prompt(), e);
    }
  });
}

}  // namespace

void installCodesMenu(QMainWindow& window, Server& server, RunningCodes* running) {
  connectEntry<SingleCodeDialog>(window, server, running, "mnucadastro_simples");
  connectEntry<QuickCodeDialog>(window, server, running, "mnucodigo_rapido");
  connectEntry<SaleDialog>(window, server, running, "mnuvenda_codigos");
  connectEntry<EditCodesDialog>(window, server, running, "mnualterar_codigos");
  connectEntry<WithdrawalDialog>(window, server, running, "mnuretirar_creditos");
}
