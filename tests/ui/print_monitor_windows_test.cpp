/*
 * Tests the print-monitor windows against one recorded print job. The notice prices the job and
 * lets the operator correct its page count, and it opens the day's product sales. The history
 * dialog filters, totals, switches the monitor off and deletes jobs. The main-window menu shows a
 * notice for each recorded job. Before each test the fixture sets a unit price of 0,50, records a
 * single job of 3 pages and 2 MiB, and clears the prompt log, so each test starts from that one
 * charge and sees only its own messages.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include "store/config/ini_file.h"
#include "store/print_monitor/print_monitor.h"
#include "support/find_child.h"
#include "support/product_fixture.h"
#include "support/window_captions.h"
#include "ui/main_window.h"
#include "ui/print_monitor/monitor_history_dialog.h"
#include "ui/print_monitor/print_monitor_menu.h"
#include "ui/print_monitor/print_notice.h"
#include "ui/reports/browse_window.h"

namespace {

class PrintMonitorWindows : public ::testing::Test {
 protected:
  void SetUp() override {
    // This unit price is what the charge uses: 3 pages at 0,50 show as 1,50 in the notice, and 2
    // pages as 1,00.
    f.db().exec("Update Produtos Set Valor_Unitario='0,50' Where Codigo=1");
    SpoolerJob job;
    job.id = 12;
    job.printer = "Laser";
    job.host = "127.0.0.9";
    job.document = "Prova.pdf";
    job.pages = 3;
    // 2 × 1024 × 1024 bytes, which the history grid's column 10 shows as "2,00 MB".
    job.bytes = 2 * 1024 * 1024;
    job.submitted = QDateTime(QDate(2026, 3, 14), QTime(12, 59, 1), Qt::UTC);
    // Only one job is passed in, so front() takes its recorded entry, which the notices are built
    // from.
    recorded = print_jobs::Registrar_Trabalhos(context(), {job}).front();
    // Cleared after registering, so the prompt.shown() checks in the tests compare only the
    // messages raised by the windows.
    f.prompt.clear();
  }
  PrintJobContext context() { return PrintJobContext{f.db(), f.clock, f.server->regional(), f.server->cash(), f.prompt}; }
  void expectCaptions(QWidget* window) {
    // Checks both the configured language and English, so a caption missing from either file fails
    // and names the window by its object name.
    EXPECT_EQ(missingCaptions(window, f.server->language()), QStringList()) << window->objectName().toStdString();
    EXPECT_EQ(missingCaptions(window, Language(f.shop.shop().languagesFolder(), "English.tcl")), QStringList())
        << window->objectName().toStdString();
  }

  ProductFixture f;
  print_jobs::RecordedJob recorded;
};

TEST_F(PrintMonitorWindows, TheNoticeCorrectsThePagesOfTheCharge) {
  auto* notice = new PrintNotice(*f.server, recorded);
  expectCaptions(notice);
  EXPECT_EQ(child<QLabel>(notice, "Documento")->text(), "Prova.pdf");
  EXPECT_EQ(child<QLabel>(notice, "Valor")->text(), "1,50");
  // Editing the page count recomputes the value before confirming; OK then stores both the new
  // total and the new page count.
  child<QLineEdit>(notice, "txtpaginas")->setText("2");
  EXPECT_EQ(child<QLabel>(notice, "Valor")->text(), "1,00");
  child<QPushButton>(notice, "cmdok")->click();
  EXPECT_EQ(f.db().query("Select Valor_Total From Venda_Produtos").front().text("Valor_Total"), "1,00");
  EXPECT_EQ(f.db().query("Select Total_Paginas From Monitor_Impressao").front().text("Total_Paginas"), "2");
}

TEST_F(PrintMonitorWindows, TheNoticeOpensTheDaysProductSales) {
  QWidget mainWindow;
  auto* notice = new PrintNotice(*f.server, recorded, &mainWindow);
  auto* sales = child<QPushButton>(notice, "cmdconsultar_vendas");
  ASSERT_TRUE(sales->isEnabled());
  sales->click();
  // The sales window belongs to the main window: it stays when the notice is closed.
  auto* window = mainWindow.findChild<BrowseWindow*>("frmconsulta_vendas_produtos");
  ASSERT_NE(window, nullptr);
  // The sales window's parent is the main window, not the notice.
  EXPECT_EQ(window->parent(), &mainWindow);
  ASSERT_TRUE(window->table());
  ASSERT_EQ(window->table()->rows.size(), 1u) << "the charge of the job, sold today";
  EXPECT_TRUE(window->table()->rows.front().join(u' ').contains(QStringLiteral("IMPRESSÃO")))
      << window->table()->rows.front().join(u' ').toStdString();
}

TEST_F(PrintMonitorWindows, TheHistoryFiltersCountsSwitchesOffAndDeletes) {
  MonitorHistoryDialog dialog(*f.server);
  expectCaptions(&dialog);
  auto* grid = child<QTreeWidget>(&dialog, "tab_impressao");
  ASSERT_EQ(grid->topLevelItemCount(), 1);
  EXPECT_EQ(grid->topLevelItem(0)->text(10), "2,00 MB");
  EXPECT_EQ(child<QLabel>(&dialog, "Total_Paginas")->text(), "3");
  child<QComboBox>(&dialog, "cmbcom_cliente")->setCurrentIndex(1);  // with customer
  dialog.Pesquisar();
  // The only job has no customer, so filtering on "with customer" empties the grid.
  EXPECT_EQ(grid->topLevelItemCount(), 0);
  child<QComboBox>(&dialog, "cmbcom_cliente")->setCurrentIndex(2);  // without
  child<QComboBox>(&dialog, "cmbpagamento")->setCurrentIndex(2);    // unpaid
  child<QLineEdit>(&dialog, "txtorigem")->setText("127.0.0.9");
  dialog.Pesquisar();
  ASSERT_EQ(grid->topLevelItemCount(), 1);

  child<QCheckBox>(&dialog, "chkdesativar")->setChecked(true);
  // Ticking the box writes the setting to config.ini at once, and a monitor built after that
  // refuses to scan.
  EXPECT_EQ(LerINI(f.shop.shop().configIni(), "Monitor Impressao", "Desativar"), "1");
  PrintMonitor monitor(context(), f.server->settings(), "127.0.0.1:1");
  EXPECT_FALSE(monitor.scan());

  grid->topLevelItem(0)->setSelected(true);
  // The answer is queued before the click, because deleting asks a question first.
  f.prompt.answer(true);
  child<QPushButton>(&dialog, "cmdexcluir")->click();
  // Deleting shows these two messages in this order. With yes as the answer, the grid row and the
  // job's charge in Venda_Produtos are both gone.
  EXPECT_EQ(f.prompt.shown(), (QStringList{"frmmonitor_impressao/MsgBox1", "frmmonitor_impressao/MsgBox4"}));
  EXPECT_EQ(grid->topLevelItemCount(), 0);
  EXPECT_EQ(f.count("Select Count(*) From Venda_Produtos"), 0);
}

TEST_F(PrintMonitorWindows, TheMenuEntryOpensTheHistoryAndEveryRecordedJobShowsItsNotice) {
  MainWindow window(*f.server);
  PrintMonitor monitor(context(), f.server->settings(), "127.0.0.1:1");
  installPrintMonitor(window, *f.server, monitor);
  EXPECT_TRUE(window.findChild<QAction*>("mnumonitor_impressao")->isEnabled());
  // Emitting the signal by hand stands for a scan that recorded a job. installPrintMonitor has to
  // run first so that the window receives it.
  Q_EMIT monitor.jobRecorded(recorded);
  auto* notice = window.findChild<PrintNotice*>();
  ASSERT_NE(notice, nullptr);
  EXPECT_TRUE(notice->isVisible());
  // The notice is shown without being modal, so the main window stays usable while it is open.
  EXPECT_FALSE(notice->isModal());
}

}  // namespace
