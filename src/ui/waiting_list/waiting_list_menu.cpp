/*
 * Connects the main window's mnufila and mnubloquear_horarios entries so that they open the
 * waiting list and blocked hours dialogs.
 */
#include "ui/waiting_list/waiting_list_menu.h"

#include "ui/server_dialog_entry.h"
#include "ui/waiting_list/blocked_hours_dialog.h"
#include "ui/waiting_list/waiting_list_dialog.h"

void installWaitingListMenu(QMainWindow& window, Server& server) {
  connectServerDialogEntry<WaitingListDialog>(window, server, "mnufila");
  connectServerDialogEntry<BlockedHoursDialog>(window, server, "mnubloquear_horarios");
}
