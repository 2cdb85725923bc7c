/*
 * Runs PrintMonitor against a real CUPS scheduler started by the test support. Jobs submitted to
 * the Laser queue are found by scan(), recorded in Monitor_Impressao and charged in Venda_Produtos
 * at the page price. A job whose origin matches a terminal with a use in Log is charged to that
 * use's customer, and any other origin gets '------'. scan() hands the work to a worker thread and
 * reports through jobRecorded and scanFinished, so scanOnce() connects to both, waits on the event
 * loop and disconnects. Repeated scans, page corrections, deletion, the INI switch and the
 * per-scan job cap are checked on the resulting rows.
 */
#include <gtest/gtest.h>

#include <QElapsedTimer>

#include "store/cash/cash_register.h"
#include "store/config/ini_file.h"
#include "store/print_monitor/print_monitor.h"
#include "store/products/stock.h"
#include "support/cups_scheduler.h"
#include "support/product_fixture.h"

namespace {

class PrintMonitorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Every test needs the scheduler running; its log is printed if it is not.
    ASSERT_TRUE(cups.running()) << cups.log().toStdString();
    ASSERT_TRUE(cups.addQueue("Laser"));
    Database& db = f.db();
    // At 0,50 per page, 3 pages cost 1,50 and 2 pages cost 1,00 in the tests below.
    db.exec("Update Produtos Set Valor_Unitario='0,50' Where Codigo=1");  // the price of a page
    db.exec("Insert into Computadores (Codigo, \"Identificação\", IP, Porta, Adm) values (5,'Micro05','127.0.0.5','0',0)");
    // A use runs on terminal 5: its station writes its address as the origin.
    db.exec("Insert into Log (Codigo_Acesso, data, status, hora_i, origem, Nome, Nick) "
            "values ('000000000007','14/03/2026','S','09:30:00','127.0.0.5','Ana Souza','ana')");
    // Starts each test with no shown boxes, so later checks of prompt.shown() see only their own.
    f.prompt.clear();
  }
  PrintJobContext context() {
    return PrintJobContext{f.db(), f.clock, f.server->regional(), f.server->cash(), f.prompt};
  }
  // One scan through the worker thread, waited for on the event loop.
  std::vector<print_jobs::RecordedJob> scanOnce(PrintMonitor& monitor) {
    std::vector<print_jobs::RecordedJob> recorded;
    auto c = QObject::connect(&monitor, &PrintMonitor::jobRecorded,
                              [&](const print_jobs::RecordedJob& r) { recorded.push_back(r); });
    bool finished = false;
    auto d = QObject::connect(&monitor, &PrintMonitor::scanFinished, [&] { finished = true; });
    EXPECT_TRUE(monitor.scan());
    // scan() returns while the worker still runs, so scanning() is already true here.
    EXPECT_TRUE(monitor.scanning());  // the scheduler is asked off the event loop
    waitFor(finished, 15000);
    EXPECT_TRUE(finished);
    // Both lambdas capture locals of this call by reference; left connected, the next scan would
    // write into a finished frame.
    QObject::disconnect(c);
    QObject::disconnect(d);
    return recorded;
  }
  int count(const char* sql) { return f.count(QString::fromUtf8(sql)); }

  ProductFixture f;
  CupsScheduler cups;
};

TEST_F(PrintMonitorTest, AJobFromATerminalInUseIsChargedToItsCustomerOnceAndCorrected) {
  ASSERT_GT(cups.submit("Laser", "Trabalho escolar.pdf", "aluno", "127.0.0.5", 3), 0);
  PrintMonitor monitor(context(), f.server->settings(), cups.server());
  auto recorded = scanOnce(monitor);
  ASSERT_EQ(recorded.size(), 1u);
  const print_jobs::RecordedJob job = recorded.front();
  EXPECT_EQ(job.nome, "Ana Souza");
  EXPECT_EQ(job.codigoAcesso, "000000000007");
  EXPECT_EQ(job.pages, 3);
  const Row m = f.db().query("Select * From Monitor_Impressao").front();
  EXPECT_EQ(m.text("Impressora"), "Laser");
  EXPECT_EQ(m.text("Origem"), "127.0.0.5");
  EXPECT_EQ(m.text("Documento"), "Trabalho escolar.pdf");
  EXPECT_EQ(m.text("Total_Paginas"), "3");
  EXPECT_EQ(m.text("Nick"), "ana");
  EXPECT_TRUE(m.flag("Debito"));
  EXPECT_TRUE(m.text("Tamanho").endsWith(" KB"));
  const Row v = f.db().query("Select * From Venda_Produtos").front();
  EXPECT_EQ(v.text("Descrição"), QString::fromUtf8("IMPRESSÃO"));
  // 3 pages × 0,50 = 1,50.
  EXPECT_EQ(v.text("Valor_Total"), "1,50");
  EXPECT_TRUE(v.flag("Debito"));
  EXPECT_EQ(v.integer("ID_Caixa"), f.server->cash().current());

  // The job is still in the queue at the next scans: recorded and charged once.
  EXPECT_TRUE(scanOnce(monitor).empty());
  EXPECT_TRUE(scanOnce(monitor).empty());
  EXPECT_EQ(count("Select Count(*) From Monitor_Impressao"), 1);
  EXPECT_EQ(count("Select Count(*) From Venda_Produtos"), 1);
  // The monitor only reads the queue.
  EXPECT_EQ(spooler::Listar_Trabalhos(cups.server(), "Laser").size(), 1u);

  // The notice window's correction from 3 to 2 pages.
  print_jobs::RecordedJob corrected = job;
  // A page count that is not a number is refused with one box.
  EXPECT_FALSE(print_jobs::correctPages(context(), corrected, "dois"));
  EXPECT_EQ(f.prompt.shown(), QStringList{"frmmensagem_impressao/MsgBox2"});
  // Two pages reprice the charge, 2 × 0,50 = 1,00, and Total_Paginas follows.
  ASSERT_TRUE(print_jobs::correctPages(context(), corrected, "2"));
  EXPECT_EQ(f.db().query("Select Valor_Total From Venda_Produtos").front().text("Valor_Total"), "1,00");
  EXPECT_EQ(f.db().query("Select Total_Paginas From Monitor_Impressao").front().text("Total_Paginas"), "2");
  // What the customer's payment settles.
  const auto unpaid = products::unpaidSales(f.db(), f.server->regional(), "Ana Souza");
  ASSERT_EQ(unpaid.size(), 1u);
  // The corrected 1,00 is what remains unpaid for Ana Souza.
  EXPECT_DOUBLE_EQ(unpaid[0].valor, 1.0);
}

TEST_F(PrintMonitorTest, AJobFromATerminalWithoutSessionIsChargedWithoutCustomerAndDeletedWithItsCharge) {
  ASSERT_GT(cups.submit("Laser", "Curriculo.docx", "visitante", "127.0.0.9", 2), 0);
  ASSERT_GT(cups.submit("Laser", "Foto.jpg", "aluno", "\\\\127.0.0.5", 1), 0);
  PrintMonitor monitor(context(), f.server->settings(), cups.server());
  const auto recorded = scanOnce(monitor);
  ASSERT_EQ(recorded.size(), 2u);
  const Row walkIn = f.db().query("Select * From Venda_Produtos Where Nome='------'").front();
  EXPECT_EQ(walkIn.text("Descrição"), QString::fromUtf8("IMPRESSÃO (127.0.0.9)"));
  EXPECT_EQ(walkIn.text("Nick"), "------");
  // 2 pages × 0,50 = 1,00.
  EXPECT_EQ(walkIn.text("Valor_Total"), "1,00");
  EXPECT_EQ(count("Select Count(*) From Monitor_Impressao Where Codigo_Acesso='------'"), 1);
  // Leading backslashes of a Windows machine name are not part of it.
  EXPECT_EQ(count("Select Count(*) From Monitor_Impressao Where Origem='127.0.0.5' And Nome='Ana Souza'"), 1);

  print_jobs::HistoryFilter without;
  without.withCustomer = print_jobs::HistoryFilter::Customer::Without;
  const auto rows = print_jobs::history(f.db(), f.server->regional(), without);
  ASSERT_EQ(rows.size(), 1u);
  // Preset yes for any question deleteJobs puts to the operator.
  f.prompt.answer(true);
  // Deleting the walk-in job also removes its Venda_Produtos charge.
  ASSERT_TRUE(print_jobs::deleteJobs(context(), {rows[0].codigo}));
  EXPECT_EQ(count("Select Count(*) From Monitor_Impressao"), 1);
  EXPECT_EQ(count("Select Count(*) From Venda_Produtos"), 1);  // only the customer's charge is left
  EXPECT_EQ(count("Select Count(*) From Venda_Produtos Where Nome='Ana Souza'"), 1);
}

TEST_F(PrintMonitorTest, TheSwitchOffSkipsTheScan) {
  ASSERT_GT(cups.submit("Laser", "a.pdf", "u", "127.0.0.5", 1), 0);
  // Desativar=1 makes scan() refuse. The same monitor scans again once the value is 0, so the
  // switch is read at scan time.
  GravarINI(f.shop.shop().configIni(), "Monitor Impressao", "Desativar", "1");
  PrintMonitor monitor(context(), f.server->settings(), cups.server());
  EXPECT_FALSE(monitor.scan());
  GravarINI(f.shop.shop().configIni(), "Monitor Impressao", "Desativar", "0");
  EXPECT_EQ(scanOnce(monitor).size(), 1u);
}

TEST_F(PrintMonitorTest, OneScanReadsAtMostAHundredJobsOfAQueue) {
  for (int i = 0; i < 101; ++i) ASSERT_GT(cups.submit("Laser", QStringLiteral("Doc %1").arg(i), "u", "127.0.0.9", 1), 0);
  PrintMonitor monitor(context(), f.server->settings(), cups.server());
  // A scan stops at 100 jobs of a queue.
  EXPECT_EQ(scanOnce(monitor).size(), 100u);
  EXPECT_EQ(count("Select Count(*) From Monitor_Impressao Where Documento='Doc 100'"), 0);  // the newest waits
}

TEST(PrintMonitorWithoutScheduler, AnAbsentSchedulerYieldsNoJobsAndNeverHoldsTheLoop) {
  ProductFixture f;
  // Nothing listens on port 1, so every question to the scheduler fails.
  PrintMonitor monitor(PrintJobContext{f.db(), f.clock, f.server->regional(), f.server->cash(), f.prompt},
                       f.server->settings(), "127.0.0.1:1");
  bool finished = false;
  int seen = -1;
  QObject::connect(&monitor, &PrintMonitor::scanFinished, [&](int jobs, qint64) { finished = true, seen = jobs; });
  QElapsedTimer onLoop;
  onLoop.start();
  ASSERT_TRUE(monitor.scan());
  // scan() must return within 100 ms because the failing query runs on the worker thread.
  EXPECT_LT(onLoop.elapsed(), 100);
  EXPECT_FALSE(monitor.scan());  // not while one runs
  waitFor(finished, 15000);
  ASSERT_TRUE(finished);
  // A failed query still ends the scan, with a job count of 0.
  EXPECT_EQ(seen, 0);
}

}  // namespace
