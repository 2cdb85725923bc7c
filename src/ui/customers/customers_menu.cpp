/*
 * Connects six entries of the main window's menu to their dialogs, one connectDialogEntry call per
 * dialog type, each with the object name of its menu action. Every entry receives the same server
 * and the same view of running codes.
 */
#include "ui/customers/customers_menu.h"

#include "ui/codes/dialog_entry.h"
#include "ui/customers/blocked_customers_dialog.h"
#include "ui/customers/customer_register_dialog.h"
#include "ui/customers/group_dialogs.h"
#include "ui/customers/mileage_dialogs.h"
#include "ui/payment/payment_dialog.h"

void installCustomersMenu(QMainWindow& window, Server& server, RunningCodes* running) {
  connectDialogEntry<PaymentDialog>(window, server, running, "mnuefetuar_pagamento");
  connectDialogEntry<CustomerRegisterDialog>(window, server, running, "mnucadastro_clientes");
  connectDialogEntry<BlockedCustomersDialog>(window, server, running, "mnuclientes_bloqueados");
  connectDialogEntry<CustomerGroupsDialog>(window, server, running, "mnutipodecliente");
  connectDialogEntry<DiscountReasonsDialog>(window, server, running, "mnucadastro_descontos");
  connectDialogEntry<MileageDialog>(window, server, running, "mnumilhagem");
}
