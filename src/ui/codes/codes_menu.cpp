#include "ui/codes/codes_menu.h"

#include "ui/codes/dialog_entry.h"
#include "ui/codes/edit_code_dialogs.h"
#include "ui/codes/new_code_dialogs.h"
#include "ui/codes/quick_code_dialog.h"
#include "ui/codes/sale_dialogs.h"

void installCodesMenu(QMainWindow& window, Server& server, RunningCodes* running) {
  connectDialogEntry<SingleCodeDialog>(window, server, running, "mnucadastro_simples");
  connectDialogEntry<QuickCodeDialog>(window, server, running, "mnucodigo_rapido");
  connectDialogEntry<SaleDialog>(window, server, running, "mnuvenda_codigos");
  connectDialogEntry<EditCodesDialog>(window, server, running, "mnualterar_codigos");
  connectDialogEntry<WithdrawalDialog>(window, server, running, "mnuretirar_creditos");
}
