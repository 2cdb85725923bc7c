/*
 * Wires the report entries of the main window to windows that open once and are reused while open,
 * and adds four entries to the menu mnurelatorios that the main window lacks. The added entries'
 * captions are read again from the language file on every language change. The enabled state of
 * every wired entry is recomputed from the operator's restriction whenever any menu is about to
 * show. openDaySales is separate: it opens a new product-sales window for one day and shares
 * nothing with the menu entries.
 */
#include "ui/reports/reports_menu.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QPointer>
#include <functional>

#include "station_link/server.h"
#include "store/language/language_file.h"
#include "store/operators/operator_session.h"
#include "ui/reports/browse_window.h"
#include "ui/reports/history_window.h"
#include "ui/reports/mail_settings_dialog.h"

namespace {

// The restriction of the history and query windows.
constexpr int kHistory = 4;

// Opens a window once; a second click brings the open one forward.
template <class Make>
void openOnce(QPointer<QDialog>& open, Make make) {
  if (!open) {
    open = make();
    // QPointer turns null when its window is destroyed, and WA_DeleteOnClose makes closing destroy
    // it, so a closed window is built again on the next click.
    open->setAttribute(Qt::WA_DeleteOnClose);
  }
  open->show();
  open->raise();
  open->activateWindow();
}

}  // namespace

void installReportsMenu(QMainWindow& window, Server& server) {
  QMenu* menu = window.findChild<QMenu*>(QStringLiteral("mnurelatorios"));
  // Without this menu nothing is added or wired, not even the entries the main window lays out
  // itself.
  if (!menu) return;
  // Entries of this part that the main window does not lay out; their captions are in the main
  // window's section.
  QList<QAction*> added;
  for (const char* name : {"mnuconsulta_conexoes", "mnuconsulta_codigos", "mnuconsulta_vendas_codigos", "mnuconfig_email"}) {
    added << menu->addAction(QString());
    added.back()->setObjectName(QString::fromLatin1(name));
  }
  // The action list is captured by value so the slot keeps its own copy after this function
  // returns; using the menu as context ends the connection when the menu is destroyed.
  auto translate = [&server, added] {
    for (QAction* a : added)
      a->setText(server.language().text(QStringLiteral("frmprincipal_adm"), a->objectName()));  // language-keys: dynamic
  };
  translate();
  QObject::connect(&server, &Server::languageChanged, menu, translate);

  using Make = std::function<QDialog*()>;
  auto browse = [&server, &window](BrowseKind kind) -> Make {
    return [&server, &window, kind] { return new BrowseWindow(server, kind, &window); };
  };
  const std::pair<const char*, Make> entries[] = {
      {"mnuhistorico", [&server, &window] { return new HistoryWindow(server, &window); }},
      {"mnuconsulta_vendas_produtos", browse(BrowseKind::VendasProdutos)},
      {"mnuconsulta_conexoes", browse(BrowseKind::Conexoes)},
      {"mnuconsulta_codigos", browse(BrowseKind::Codigos)},
      {"mnuconsulta_vendas_codigos", browse(BrowseKind::VendasCodigos)},
      {"mnuconfig_email", [&server, &window] { return new MailSettingsDialog(server, &window); }}};
  QList<QAction*> wired;
  for (const auto& entry : entries) {
    // The lookup is by object name across the whole window, so the four entries added above are
    // found here too; a missing entry is skipped and is left out of the enable rule.
    QAction* action = window.findChild<QAction*>(QString::fromLatin1(entry.first));
    if (!action) continue;
    wired << action;
    // Each entry gets its own shared pointer, which every copy of the lambda shares, so each entry
    // has at most one open window.
    auto open = std::make_shared<QPointer<QDialog>>();
    QObject::connect(action, &QAction::triggered, &window, [open, make = entry.second] { openOnce(*open, make); });
  }
  auto enable = [&server, wired] {
    for (QAction* a : wired) a->setEnabled(!server.operators().Restrito(kHistory));
  };
  // Every menu of the window triggers the check, not only mnurelatorios, so a change of
  // restriction shows the next time any menu opens.
  for (QMenu* m : window.findChildren<QMenu*>()) QObject::connect(m, &QMenu::aboutToShow, menu, enable);
  enable();
}

// Unlike the menu entries, each call makes a new window, which deletes itself when closed.
void openDaySales(QWidget* parent, Server& server, const QDate& day) {
  auto* sales = new BrowseWindow(server, BrowseKind::VendasProdutos, parent);
  sales->setAttribute(Qt::WA_DeleteOnClose);
  sales->showDay(day);
  sales->show();
}
