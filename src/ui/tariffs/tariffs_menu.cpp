#include "ui/tariffs/tariffs_menu.h"

#include <QAction>
#include <QMainWindow>

#include "ui/tariffs/price_dialogs.h"
#include "ui/tariffs/tariffs_dialog.h"

namespace {

template <class Dialog>
void connectEntry(QMainWindow& window, Server& server, const char* name) {
  QAction* action = window.findChild<QAction*>(QString::fromLatin1(name));
  if (!action) return;
  action->setEnabled(true);
  QWidget* parent = &window;
  QObject::connect(action, &QAction::triggered, parent, [&server, parent] {
    Dialog dialog(server, parent);
    dialog.exec();
  });
}

}  // namespace

void installTariffsMenu(QMainWindow& window, Server& server) {
  connectEntry<TariffsDialog>(window, server, "mnutarifas");
  connectEntry<ConverterDialog>(window, server, "mnuconversor");
  connectEntry<PriceTableDialog>(window, server, "mnutabela_precos");
  connectEntry<TimeForecastDialog>(window, server, "mnuprevisao_tempo");
}
