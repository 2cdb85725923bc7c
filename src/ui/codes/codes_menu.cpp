#include "ui/codes/codes_menu.h"

#include <QAction>
#include <QMainWindow>
#include <memory>

#include "station_link/server.h"
#include "charging/access_codes/code_commands.h"
#include "store/operators/operator_session.h"
#include "ui/codes/code_command_dialog.h"
#include "ui/codes/code_widgets.h"
#include "ui/codes/code_windows.h"
#include "ui/codes/edit_code_dialogs.h"
#include "ui/codes/new_code_dialogs.h"
#include "ui/codes/quick_code_dialog.h"
#include "ui/codes/sale_dialogs.h"
#include "ui/operators/menu_rights.h"

namespace {

// Opens the window `make` builds on the entry `name`.
template <class Make>
void connectWindow(QMainWindow& window, Server& server, RunningCodes* running, const char* name, Make make) {
  QAction* action = window.findChild<QAction*>(QString::fromLatin1(name));
  if (!action) return;
  action->setEnabled(true);
  QWidget* parent = &window;
  QObject::connect(action, &QAction::triggered, parent, [&server, running, parent, make] {
    try {
      const auto dialog = make(codeContext(server, running), parent);
      dialog->exec();
    } catch (const DatabaseError& e) {
      code_widgets::tellDatabaseFailure(server.prompt(), e);
    }
  });
}

template <class Dialog>
void connectEntry(QMainWindow& window, Server& server, RunningCodes* running, const char* name) {
  connectWindow(window, server, running, name,
                [](const CodeContext& context, QWidget* parent) { return std::make_unique<Dialog>(context, parent); });
}

void connectCommand(QMainWindow& window, Server& server, RunningCodes* running, const char* name,
                    CodeCommandDialog::Command command) {
  connectWindow(window, server, running, name, [command](const CodeContext& context, QWidget* parent) {
    return std::make_unique<CodeCommandDialog>(command, context, parent);
  });
}

// Restrictions of the main window's code commands (docs/cash_and_operators.md).
constexpr int kNewCodes = 43;
constexpr int kCodeSales = 50;

}  // namespace

void installCodesMenu(QMainWindow& window, Server& server, RunningCodes* running) {
  connectEntry<SingleCodeDialog>(window, server, running, "mnucadastro_simples");
  connectEntry<QuickCodeDialog>(window, server, running, "mnucodigo_rapido");
  connectEntry<SaleDialog>(window, server, running, "mnuvenda_codigos");
  connectEntry<EditCodesDialog>(window, server, running, "mnualterar_codigos");
  connectEntry<WithdrawalDialog>(window, server, running, "mnuretirar_creditos");
  connectCommand(window, server, running, "mnualterar_tipo", CodeCommandDialog::Command::ChangeType);
  connectCommand(window, server, running, "mnuliberar_codigo", CodeCommandDialog::Command::Free);
  connectCommand(window, server, running, "mnuvincular_codigo", CodeCommandDialog::Command::Link);
  guardEntries(window, server.operators(),
               {{"mnucadastro_simples", kNewCodes},
                {"mnucodigo_rapido", kNewCodes},
                {"mnuvenda_codigos", kCodeSales},
                {"mnuretirar_creditos", kCodeSales},
                {"mnuvincular_codigo", kCodeSales},
                {"mnualterar_tipo", codes::kChangeType}});
}
