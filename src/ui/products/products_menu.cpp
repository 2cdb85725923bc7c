#include "ui/products/products_menu.h"

#include <QMenu>

#include "store/language/language_file.h"
#include "ui/products/bar_code_dialog.h"
#include "ui/products/catalogue_dialog.h"
#include "ui/products/category_dialog.h"
#include "ui/products/quick_sale_dialog.h"
#include "ui/products/sale_dialog.h"
#include "ui/products/stock_dialogs.h"
#include "ui/server_dialog_entry.h"

void installProductsMenu(QMainWindow& window, Server& server) {
  connectServerDialogEntry<ProductSaleDialog>(window, server, "mnuvenda");
  connectServerDialogEntry<CatalogueDialog>(window, server, "mnucadastro_produtos");
  connectServerDialogEntry<CategoryDialog>(window, server, "mnucadastro_categoria");
  connectServerDialogEntry<RestockDialog>(window, server, "mnurepor_estoque");
  connectServerDialogEntry<ShortProductsDialog>(window, server, "mnuprodutos_falta");
  connectServerDialogEntry<StockHistoryDialog>(window, server, "mnuconsulta_estoque");
  connectServerDialogEntry<BarCodeDialog>(window, server, "mnucodigo_barra");
  // The quick sale has no entry of its own in the laid-out menus: it joins the products menu,
  // with a key so that a scanner-equipped counter reaches it at once.
  if (auto* menu = window.findChild<QMenu*>(QStringLiteral("mnuprodutos"))) {
    QAction* quick = menu->addAction(QString());
    quick->setObjectName(QStringLiteral("mnuvenda_rapida"));
    quick->setText(server.language().text(QStringLiteral("frmprincipal_adm"), QStringLiteral("mnuvenda_rapida")));
    quick->setShortcut(QKeySequence(Qt::Key_F11));  // F5-F9 are the session actions
    connectServerDialogEntry<QuickSaleDialog>(window, server, quick);
  }
}
