/*
 * Wires the main window's code menu entries to their windows: each entry is enabled and, when
 * chosen, opens its modal dialog over a context built at that moment. guardEntries then ties six
 * of the entries to operator restriction numbers.
 */
#include "ui/codes/codes_menu.h"

#include <memory>

#include "charging/access_codes/code_commands.h"
#include "store/operators/operator_session.h"
#include "ui/codes/code_command_dialog.h"
#include "ui/codes/dialog_entry.h"
#include "ui/codes/edit_code_dialogs.h"
#include "ui/codes/new_code_dialogs.h"
#include "ui/codes/quick_code_dialog.h"
#include "ui/codes/sale_dialogs.h"
#include "ui/operators/menu_rights.h"

namespace {

// The three commands share CodeCommandDialog; `command` is captured by value, so each entry opens
// the dialog in its own mode.
void connectCommand(QMainWindow& window, Server& server, RunningCodes* running, const char* name,
                    CodeCommandDialog::Command command) {
  connectWindowEntry(window, server, running, name, [command](const CodeContext& context, QWidget* parent) {
    return std::make_unique<CodeCommandDialog>(command, context, parent);
  });
}

// Restrictions of the main window's code commands (docs/cash_and_operators.md).
constexpr int kNewCodes = 43;
constexpr int kCodeSales = 50;

}  // namespace

void installCodesMenu(QMainWindow& window, Server& server, RunningCodes* running) {
  // Windows built from the context alone go through connectDialogEntry; an entry missing from the
  // window is skipped without error.
  connectDialogEntry<SingleCodeDialog>(window, server, running, "mnucadastro_simples");
  connectDialogEntry<QuickCodeDialog>(window, server, running, "mnucodigo_rapido");
  connectDialogEntry<SaleDialog>(window, server, running, "mnuvenda_codigos");
  connectDialogEntry<EditCodesDialog>(window, server, running, "mnualterar_codigos");
  connectDialogEntry<WithdrawalDialog>(window, server, running, "mnuretirar_creditos");
  connectCommand(window, server, running, "mnualterar_tipo", CodeCommandDialog::Command::ChangeType);
  connectCommand(window, server, running, "mnuliberar_codigo", CodeCommandDialog::Command::Free);
  connectCommand(window, server, running, "mnuvincular_codigo", CodeCommandDialog::Command::Link);
  // mnualterar_codigos and mnuliberar_codigo are not listed here and take no restriction from this
  // call.
  guardEntries(window, server.operators(),
               {{"mnucadastro_simples", kNewCodes},
                {"mnucodigo_rapido", kNewCodes},
                {"mnuvenda_codigos", kCodeSales},
                {"mnuretirar_creditos", kCodeSales},
                {"mnuvincular_codigo", kCodeSales},
                {"mnualterar_tipo", codes::kChangeType}});
}
