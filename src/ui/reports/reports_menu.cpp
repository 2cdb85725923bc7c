#include "ui/reports/reports_menu.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QPointer>

#include "station_link/server.h"
#include "store/language/language_file.h"
#include "store/operators/operator_session.h"
#include "ui/reports/browse_window.h"
#include "ui/reports/history_window.h"

namespace {

// The restriction of the history and query windows.
constexpr int kHistory = 4;

// Opens a window once; a second click brings the open one forward.
template <class Make>
void openOnce(QPointer<QDialog>& open, Make make) {
  if (!open) {
    open = make();
    open->setAttribute(Qt::WA_DeleteOnClose);
  }
  open->show();
  open->raise();
  open->activateWindow();
}

}  // namespace

void installReportsMenu(QMainWindow& window, Server& server) {
  QMenu* menu = window.findChild<QMenu*>(QStringLiteral("mnurelatorios"));
  if (!menu) return;
  // Entries of this part that the main window does not lay out; their captions are in the main
  // window's section.
  QList<QAction*> added;
  for (const char* name : {"mnuconsulta_conexoes", "mnuconsulta_codigos", "mnuconsulta_vendas_codigos"}) {
    added << menu->addAction(QString());
    added.back()->setObjectName(QString::fromLatin1(name));
  }
  auto translate = [&server, added] {
    for (QAction* a : added)
      a->setText(server.language().text(QStringLiteral("frmprincipal_adm"), a->objectName()));  // language-keys: dynamic
  };
  translate();
  QObject::connect(&server, &Server::languageChanged, menu, translate);

  struct Entry {
    const char* name;
    std::optional<BrowseKind> browse;  // none: the history window
  };
  const Entry entries[] = {{"mnuhistorico", std::nullopt},
                           {"mnuconsulta_vendas_produtos", BrowseKind::VendasProdutos},
                           {"mnuconsulta_conexoes", BrowseKind::Conexoes},
                           {"mnuconsulta_codigos", BrowseKind::Codigos},
                           {"mnuconsulta_vendas_codigos", BrowseKind::VendasCodigos}};
  QList<QAction*> wired;
  for (const Entry& e : entries) {
    QAction* action = window.findChild<QAction*>(QString::fromLatin1(e.name));
    if (!action) continue;
    wired << action;
    auto open = std::make_shared<QPointer<QDialog>>();
    const auto browse = e.browse;
    QObject::connect(action, &QAction::triggered, &window, [&server, &window, open, browse] {
      openOnce(*open, [&]() -> QDialog* {
        if (browse) return new BrowseWindow(server, *browse, &window);
        return new HistoryWindow(server, &window);
      });
    });
  }
  auto enable = [&server, wired] {
    for (QAction* a : wired) a->setEnabled(!server.operators().Restrito(kHistory));
  };
  for (QMenu* m : window.findChildren<QMenu*>()) QObject::connect(m, &QMenu::aboutToShow, menu, enable);
  enable();
}

void openDaySales(QMainWindow& window, Server& server, const QDate& day) {
  auto* sales = new BrowseWindow(server, BrowseKind::VendasProdutos, &window);
  sales->setAttribute(Qt::WA_DeleteOnClose);
  sales->showDay(day);
  sales->show();
}
