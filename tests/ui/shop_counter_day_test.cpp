/*
 * Walks through one counter day over shared fixture state, using a ProductFixture database and a
 * CupsScheduler with a "Laser" queue. Catalogue, sale and quick-sale dialogs each live in their
 * own scope and change the same stock and sales tables. A print job is then scanned by a
 * PrintMonitor installed in a MainWindow, and its notice is corrected. The last checks read the
 * customer's unpaid account and count the quick sales that carry no debt.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "store/print_monitor/print_monitor.h"
#include "store/products/stock.h"
#include "support/cups_scheduler.h"
#include "support/find_child.h"
#include "support/product_fixture.h"
#include "ui/main_window.h"
#include "ui/print_monitor/print_monitor_menu.h"
#include "ui/print_monitor/print_notice.h"
#include "ui/products/catalogue_dialog.h"
#include "ui/products/quick_sale_dialog.h"
#include "ui/products/sale_dialog.h"

namespace {

// A counter's day with products and printing, offscreen: a product is registered, sold on account
// to a customer and in a quick sale by bar code; a job printed from a terminal in use is charged to
// its customer and corrected in the notice window; both debts are on the customer's account.
TEST(ShopCounterDay, ProductsAndPrintingEndOnTheCustomersAccount) {
  ProductFixture f;
  CupsScheduler cups;
  ASSERT_TRUE(cups.running()) << cups.log().toStdString();
  ASSERT_TRUE(cups.addQueue("Laser"));
  // The 0,80 expected for the print further down is the two corrected pages at this 0,40.
  f.db().exec("Update Produtos Set Valor_Unitario='0,40' Where Codigo=1");
  f.db().exec("Insert into Log (Codigo_Acesso, data, status, hora_i, origem, Nome, Nick) "
              "values ('000000000007','14/03/2026','S','09:30:00','127.0.0.5','Ana Souza','ana')");

  {
    CatalogueDialog catalogue(*f.server);
    child<QLineEdit>(&catalogue, "txtdescricao")->setText("SUCO");
    child<QLineEdit>(&catalogue, "txtcod_barra")->setText("7890000000017");
    child<QLineEdit>(&catalogue, "txtquantidade")->setText("10");
    child<QLineEdit>(&catalogue, "txtvalor_unitario")->setText("5,00");
    child<QPushButton>(&catalogue, "cmdadicionar")->click();
  }
  {
    // The sale goes to the customer "Ana Souza", and chkprazo puts it on her account rather than
    // having it paid at once.
    ProductSaleDialog sale(*f.server);
    child<QRadioButton>(&sale, "optcliente")->setChecked(true);
    child<QComboBox>(&sale, "cmbcliente")->setCurrentText("Ana Souza");
    sale.addScanned("7890000000017");
    child<QCheckBox>(&sale, "chkprazo")->setChecked(true);
    // The answer is queued before the click because finishing asks a yes/no question; the quick
    // sale below does the same.
    f.prompt.answer(true);
    child<QPushButton>(&sale, "cmdfinalizar")->click();
  }
  {
    QuickSaleDialog quick(*f.server);
    child<QLineEdit>(&quick, "txtcodigo")->setText("7890000000017");
    f.prompt.answer(true);
    child<QPushButton>(&quick, "cmdok")->click();
  }
  // Ten were registered, and one was sold on account and one in the quick sale, so 10 - 2 = 8.
  EXPECT_EQ(f.stock("SUCO"), "8");

  // The job has 3 pages, which is why the notice first shows "3".
  ASSERT_GT(cups.submit("Laser", "Trabalho.pdf", "aluno", "127.0.0.5", 3), 0);
  MainWindow window(*f.server);
  PrintMonitor monitor(PrintJobContext{f.db(), f.clock, f.server->regional(), f.server->cash(), f.prompt},
                       f.server->settings(), cups.server());
  installPrintMonitor(window, *f.server, monitor);
  bool finished = false;
  QObject::connect(&monitor, &PrintMonitor::scanFinished, [&] { finished = true; });
  ASSERT_TRUE(monitor.scan());
  // The flag is set by the scanFinished connection above, so the notice can be looked up only
  // after this wait.
  waitFor(finished, 15000);
  ASSERT_TRUE(finished);
  auto* notice = window.findChild<PrintNotice*>();
  ASSERT_NE(notice, nullptr);
  EXPECT_EQ(child<QLineEdit>(notice, "txtpaginas")->text(), "3");
  child<QLineEdit>(notice, "txtpaginas")->setText("2");
  child<QPushButton>(notice, "cmdok")->click();

  // The account lists the product sale before the print, and the quick sale is absent because it
  // was not made on account.
  const auto account = products::unpaidSales(f.db(), f.server->regional(), "Ana Souza");
  ASSERT_EQ(account.size(), 2u);
  EXPECT_EQ(account[0].descricao, "SUCO");
  EXPECT_DOUBLE_EQ(account[0].valor, 5.0);
  EXPECT_EQ(account[1].descricao, QString::fromUtf8("IMPRESSÃO"));
  EXPECT_EQ(account[1].quantidade, "2");
  EXPECT_DOUBLE_EQ(account[1].valor, 0.8);
  EXPECT_EQ(f.count("Select Count(*) From Venda_Produtos Where Avulsa=True And Debito=False"), 1);  // the quick sale
}

}  // namespace
