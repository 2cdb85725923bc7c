/*
 * Tests the product windows. It checks their captions in both languages and the catalogue's add
 * and edit form with its open action. It also covers a sale on account with its printed receipt,
 * bar-code input from a scanner compared with a person typing, and a quick sale next to the menu
 * entries. The last test covers restocking and the stock history with its month filter, export and
 * print. Each test starts from the fixture's data plus one soft drink with a bar code, stock 2 and
 * price 3,50, and writes its output files into a temporary directory owned by the fixture.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QThread>
#include <QTreeWidget>

#include "store/config/ini_file.h"
#include "support/cash_fixture.h"
#include "support/find_child.h"
#include "support/product_fixture.h"
#include "support/screenshot.h"
#include "support/window_captions.h"
#include "ui/main_window.h"
#include "ui/products/bought_products_dialog.h"
#include "ui/products/catalogue_dialog.h"
#include "ui/products/category_dialog.h"
#include "ui/products/listing_actions.h"
#include "ui/products/products_menu.h"
#include "ui/products/quick_sale_dialog.h"
#include "ui/products/sale_dialog.h"
#include "ui/products/stock_dialogs.h"

namespace {

class ProductWindows : public ::testing::Test {
 protected:
  void SetUp() override {
    // Stock 2 at 3,50: selling 2 gives a total of 7,00 and stock 0, a quick sale of one leaves 1,
    // and restocking 24 brings it to 26.
    f.addProduct("REFRIGERANTE", "2", "3,50", "R1", "7891234567895", false, "1");
    f.prompt.clear();
  }
  void expectCaptions(QWidget* window) {
    EXPECT_EQ(missingCaptions(window, f.server->language()), QStringList()) << window->objectName().toStdString();
    EXPECT_EQ(missingCaptions(window, Language(f.shop.shop().languagesFolder(), "English.tcl")), QStringList())
        << window->objectName().toStdString();
  }
  // Keys as a keyboard (or a scanner) sends them to `target`, `gapMs` apart.
  static void type(QWidget* target, const QString& text, int gapMs) {
    // Each character goes out as its own key press with no key code, only the text, as input from
    // a scanner arrives.
    for (const QChar c : text) {
      QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
      QApplication::sendEvent(target, &press);
      // A zero gap sends the keys back to back. The dialog takes that as a scan, while 80 ms
      // between keys counts as typing.
      if (gapMs) QThread::msleep(gapMs);
    }
    // Enter ends every burst, which is what makes the dialog act on the collected characters.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
  }

  ProductFixture f;
  QTemporaryDir out;
};

TEST_F(ProductWindows, EveryWindowHasItsCaptionsInBothLanguages) {
  ProductSaleDialog sale(*f.server);
  QuickSaleDialog quick(*f.server);
  CatalogueDialog catalogue(*f.server);
  CategoryDialog categories(*f.server);
  RestockDialog restock(*f.server);
  StockHistoryDialog history(*f.server);
  ShortProductsDialog shortList(*f.server);
  BoughtProductsDialog bought(*f.server, "Ana Souza");
  // Every window is checked in both languages, and a failure names the window by its object name.
  for (QWidget* w : std::initializer_list<QWidget*>{&sale, &quick, &catalogue, &categories, &restock, &history,
                                                    &shortList, &bought})
    expectCaptions(w);
  EXPECT_EQ(sale.windowTitle(), "Venda de produtos");
  saveScreenshot(&sale, "frmvenda");
  saveScreenshot(&catalogue, "frmcadastro_produtos");
}

TEST_F(ProductWindows, TheCatalogueAddsAndChangesThroughTheForm) {
  CatalogueDialog dialog(*f.server);
  auto* grid = child<QTreeWidget>(&dialog, "tab_produtos");
  EXPECT_EQ(grid->topLevelItemCount(), 2);  // the seed product is listed: its price is the page's
  // Alter stays disabled until a row of the grid is selected.
  EXPECT_FALSE(child<QPushButton>(&dialog, "cmdalterar")->isEnabled());
  child<QLineEdit>(&dialog, "txtdescricao")->setText("SALGADO");
  child<QLineEdit>(&dialog, "txtquantidade")->setText("10");
  // The price is typed as "4,5". Selecting the row shows it back as "4,50", so the form displays
  // two decimals.
  child<QLineEdit>(&dialog, "txtvalor_unitario")->setText("4,5");
  child<QPushButton>(&dialog, "cmdadicionar")->click();
  // An empty prompt log means the add raised no message, and a failure lists whatever was shown.
  EXPECT_TRUE(f.prompt.shown().isEmpty()) << f.prompt.shown().join(u',').toStdString();
  ASSERT_EQ(grid->topLevelItemCount(), 3);
  EXPECT_EQ(f.stock("SALGADO"), "10");
  // The new row is found by its description in column 1, because its position in the grid is not
  // fixed.
  for (int i = 0; i < grid->topLevelItemCount(); ++i)
    if (grid->topLevelItem(i)->text(1) == "SALGADO") grid->topLevelItem(i)->setSelected(true);
  EXPECT_TRUE(child<QPushButton>(&dialog, "cmdalterar")->isEnabled());
  EXPECT_EQ(child<QLineEdit>(&dialog, "txtvalor_unitario")->text(), "4,50");
  child<QLineEdit>(&dialog, "txtdescricao")->setText("SALGADO ASSADO");
  child<QPushButton>(&dialog, "cmdalterar")->click();
  EXPECT_EQ(f.count("Select Count(*) From Produtos Where Descrição='SALGADO ASSADO'"), 1);
  // The save path points into the temp directory and openExports is off. lastOpened then shows
  // which file cmdabrir used.
  dialog.actions()->targets.savePath = out.filePath("produtos.txt");
  dialog.actions()->targets.openExports = false;
  child<QPushButton>(&dialog, "cmdabrir")->click();
  EXPECT_EQ(dialog.actions()->targets.lastOpened, out.filePath("produtos.txt"));
}

TEST_F(ProductWindows, ASaleOnAccountToACustomerWithItsReceipt) {
  // Receipt printing is switched on in config.ini before the dialog is built, and receiptPdf sends
  // the receipt to a file that the test reads back.
  GravarINI(f.shop.shop().configIni(), "Recibo Produtos", "Imprimir", "1");
  ProductSaleDialog dialog(*f.server);
  dialog.receiptPdf = out.filePath("recibo.pdf");
  EXPECT_FALSE(child<QCheckBox>(&dialog, "chkprazo")->isEnabled());  // a walk-in pays now
  EXPECT_FALSE(child<QPushButton>(&dialog, "cmdprodutos_adquiridos")->isEnabled());
  // Choosing a customer fills the nick label and enables the bought-products button, which a
  // walk-in sale leaves disabled.
  child<QRadioButton>(&dialog, "optcliente")->setChecked(true);
  child<QComboBox>(&dialog, "cmbcliente")->setCurrentText("Ana Souza");
  EXPECT_EQ(child<QLabel>(&dialog, "Nick_Cliente")->text(), "ana");
  EXPECT_TRUE(child<QPushButton>(&dialog, "cmdprodutos_adquiridos")->isEnabled());
  // Index 0 is the soft drink, listed with its reference in brackets.
  child<QComboBox>(&dialog, "cmbproduto")->setCurrentIndex(0);
  EXPECT_EQ(child<QComboBox>(&dialog, "cmbproduto")->currentText(), "REFRIGERANTE (R1)");
  child<QLineEdit>(&dialog, "txtquantidade")->setText("2");
  child<QPushButton>(&dialog, "cmdadicionar")->click();
  EXPECT_EQ(child<QTreeWidget>(&dialog, "tab_itens")->topLevelItemCount(), 1);
  EXPECT_EQ(child<QLineEdit>(&dialog, "txttotal")->text(), "7,00");
  // On account, the paid-amount field is disabled.
  child<QCheckBox>(&dialog, "chkprazo")->setChecked(true);
  EXPECT_FALSE(child<QLineEdit>(&dialog, "txtvalor_pago")->isEnabled());
  // Finishing asks a question, so the yes answer is queued before the click.
  f.prompt.answer(true);
  child<QPushButton>(&dialog, "cmdfinalizar")->click();
  // The single sale row carries the customer's name and the debit flag. Stock drops from 2 to 0,
  // and the item list is emptied for the next sale.
  const Row r = f.db().query("Select * From Venda_Produtos").front();
  EXPECT_EQ(r.text("Nome"), "Ana Souza");
  EXPECT_TRUE(r.flag("Debito"));
  EXPECT_EQ(f.stock("REFRIGERANTE"), "0");
  EXPECT_EQ(child<QTreeWidget>(&dialog, "tab_itens")->topLevelItemCount(), 0);
  const QString receipt = pdfText(out.filePath("recibo.pdf"));
  EXPECT_TRUE(receipt.contains("REFRIGERANTE")) << receipt.toStdString();
  EXPECT_TRUE(receipt.contains("Ana Souza"));
}

TEST_F(ProductWindows, AScannerBurstEndedByEnterAddsTheLineWhereverTheFocusIs) {
  ProductSaleDialog dialog(*f.server);
  auto* quantity = child<QLineEdit>(&dialog, "txtquantidade");
  auto* lines = child<QTreeWidget>(&dialog, "tab_itens");
  // The whole bar code lands in the quantity field at scanner speed. The dialog adds the product,
  // and quantity stays at its default of 1 instead of holding the digits.
  type(quantity, "7891234567895", 0);  // a scanner: fast, into whatever field has the focus
  ASSERT_EQ(lines->topLevelItemCount(), 1) << quantity->text().toStdString() << " "
                                           << f.prompt.shown().join(u',').toStdString();
  EXPECT_EQ(lines->topLevelItem(0)->text(0), "REFRIGERANTE");
  EXPECT_EQ(quantity->text(), "1");  // the burst did not stay in the quantity field
  // A person typing the same into the quantity field is only typing.
  quantity->clear();
  // At 80 ms between keys the same digits are typing: no line is added, and the text stays in the
  // field.
  type(quantity, "789", 80);
  EXPECT_EQ(lines->topLevelItemCount(), 1);
  EXPECT_EQ(quantity->text(), "789");
  // An unknown code is told.
  f.prompt.clear();
  // Seven zeros match no product, so MsgBox2 is the only message shown.
  type(child<QLineEdit>(&dialog, "txtcodigo_barra"), "0000000", 0);
  EXPECT_EQ(f.prompt.shown(), QStringList{"frmvenda/MsgBox2"});
}

TEST_F(ProductWindows, AQuickSaleByBarCodeFromTheMainWindowsMenu) {
  MainWindow window(*f.server);
  installProductsMenu(window, *f.server);
  // Every products entry must exist after installProductsMenu and be enabled.
  for (const char* name : {"mnuvenda", "mnucadastro_produtos", "mnucadastro_categoria", "mnurepor_estoque",
                           "mnuprodutos_falta", "mnuconsulta_estoque", "mnuvenda_rapida"}) {
    auto* action = window.findChild<QAction*>(name);
    ASSERT_NE(action, nullptr) << name;
    EXPECT_TRUE(action->isEnabled()) << name;
  }
  EXPECT_EQ(window.findChild<QAction*>("mnuvenda_rapida")->text(), QString::fromUtf8("Venda rápi&da por código..."));
  // The quick sale is built directly rather than through the menu action; the menu part only
  // checks the entries.
  QuickSaleDialog dialog(*f.server);
  child<QLineEdit>(&dialog, "txtcodigo")->setText("7891234567895");
  f.prompt.answer(true);
  child<QPushButton>(&dialog, "cmdok")->click();
  // One unit sold from 2 leaves 1, and the sale is flagged Avulsa.
  EXPECT_EQ(f.stock("REFRIGERANTE"), "1");
  EXPECT_EQ(f.db().query("Select Avulsa From Venda_Produtos").front().flag("Avulsa"), true);
}

TEST_F(ProductWindows, TheStockHistoryFiltersTotalsAndExports) {
  RestockDialog restock(*f.server);
  child<QLineEdit>(&restock, "txtcodigo_barra")->setText("7891234567895");
  // returnPressed is emitted by hand, as Enter in the bar-code field would emit it, so the product
  // is picked by its code.
  Q_EMIT child<QLineEdit>(&restock, "txtcodigo_barra")->returnPressed();
  EXPECT_EQ(child<QComboBox>(&restock, "cmbproduto")->currentText(), "REFRIGERANTE");
  child<QLineEdit>(&restock, "txtquantidade")->setText("24");
  child<QLineEdit>(&restock, "txtvalor_unitario")->setText("1,50");
  child<QPushButton>(&restock, "cmdok")->click();
  // 2 in stock plus 24 restocked gives 26.
  EXPECT_EQ(f.stock("REFRIGERANTE"), "26");

  StockHistoryDialog history(*f.server);
  EXPECT_EQ(child<QTreeWidget>(&history, "tab_estoque")->topLevelItemCount(), 1);
  // The cost total is 24 × 1,50 = 36,00.
  EXPECT_EQ(child<QLabel>(&history, "Total_Custo")->text(), "36,00");
  child<QRadioButton>(&history, "optmes")->setChecked(true);
  // A month that cannot exist is refused with MsgBox3.
  child<QLineEdit>(&history, "txtdata_i")->setText("13/2026");
  f.prompt.clear();
  history.search();
  EXPECT_EQ(f.prompt.shown(), QStringList{"frmconsulta_estoque/MsgBox3"});
  // A month without the restock lists nothing, while the restock's own month lists its one row
  // again.
  child<QLineEdit>(&history, "txtdata_i")->setText("02/2026");
  history.search();
  EXPECT_EQ(child<QTreeWidget>(&history, "tab_estoque")->topLevelItemCount(), 0);
  child<QLineEdit>(&history, "txtdata_i")->setText("03/2026");
  history.search();
  EXPECT_EQ(child<QTreeWidget>(&history, "tab_estoque")->topLevelItemCount(), 1);
  // The export goes into the temp directory, and a non-empty file is enough here.
  history.actions()->targets.savePath = out.filePath("estoque.xlsx");
  history.actions()->targets.openExports = false;
  child<QPushButton>(&history, "cmdexportar")->click();
  EXPECT_GT(QFileInfo(out.filePath("estoque.xlsx")).size(), 0);
  // Printing writes the PDF at pdfPath, whose text has to name the product.
  history.actions()->targets.savePath = out.filePath("estoque.pdf");
  history.actions()->targets.pdfPath = out.filePath("estoque.pdf");
  child<QPushButton>(&history, "cmdimprimir")->click();
  EXPECT_TRUE(pdfText(out.filePath("estoque.pdf")).contains("REFRIGERANTE"));
}

}  // namespace
