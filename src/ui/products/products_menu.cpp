#include "ui/products/products_menu.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>

#include "station_link/server.h"
#include "store/language/language_file.h"
#include "ui/codes/code_widgets.h"
#include "ui/products/bar_code_dialog.h"
#include "ui/products/catalogue_dialog.h"
#include "ui/products/category_dialog.h"
#include "ui/products/quick_sale_dialog.h"
#include "ui/products/sale_dialog.h"
#include "ui/products/stock_dialogs.h"

namespace {

template <class Dialog>
void connectEntry(QMainWindow& window, Server& server, QAction* action) {
  if (!action) return;
  action->setEnabled(true);
  QWidget* parent = &window;
  QObject::connect(action, &QAction::triggered, parent, [&server, parent] {
    try {
      Dialog dialog(server, parent);
      dialog.exec();
    } catch (const DatabaseError& e) {
      code_widgets::tellDatabaseFailure(server.prompt(), e);
    }
  });
}

template <class Dialog>
void connectEntry(QMainWindow& window, Server& server, const char* name) {
  connectEntry<Dialog>(window, server, window.findChild<QAction*>(QString::fromLatin1(name)));
}

}  // namespace

void installProductsMenu(QMainWindow& window, Server& server) {
  connectEntry<ProductSaleDialog>(window, server, "mnuvenda");
  connectEntry<CatalogueDialog>(window, server, "mnucadastro_produtos");
  connectEntry<CategoryDialog>(window, server, "mnucadastro_categoria");
  connectEntry<RestockDialog>(window, server, "mnurepor_estoque");
  connectEntry<ShortProductsDialog>(window, server, "mnuprodutos_falta");
  connectEntry<StockHistoryDialog>(window, server, "mnuconsulta_estoque");
  connectEntry<BarCodeDialog>(window, server, "mnucodigo_barra");
  // The quick sale has no entry of its own in the laid-out menus: it joins the products menu,
  // with a key so that a scanner-equipped counter reaches it at once.
  if (auto* menu = window.findChild<QMenu*>(QStringLiteral("mnuprodutos"))) {
    QAction* quick = menu->addAction(QString());
    quick->setObjectName(QStringLiteral("mnuvenda_rapida"));
    quick->setText(server.language().text(QStringLiteral("frmprincipal_adm"), QStringLiteral("mnuvenda_rapida")));
    quick->setShortcut(QKeySequence(Qt::Key_F9));
    connectEntry<QuickSaleDialog>(window, server, quick);
  }
}
