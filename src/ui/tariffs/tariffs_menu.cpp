/*
 * Binds each of the four tariff windows to its named main-window menu entry through
 * connectServerDialogEntry, each with the server.
 */
#include "ui/tariffs/tariffs_menu.h"

#include "ui/server_dialog_entry.h"
#include "ui/tariffs/price_dialogs.h"
#include "ui/tariffs/tariffs_dialog.h"

void installTariffsMenu(QMainWindow& window, Server& server) {
  connectServerDialogEntry<TariffsDialog>(window, server, "mnutarifas");
  connectServerDialogEntry<ConverterDialog>(window, server, "mnuconversor");
  connectServerDialogEntry<PriceTableDialog>(window, server, "mnutabela_precos");
  connectServerDialogEntry<TimeForecastDialog>(window, server, "mnuprevisao_tempo");
}
