/*
 * Tests the administrative history window and the report windows it opens. It covers grouped
 * searches over the Log table, printing to PDF, saving text, exporting xlsx, the prize draw, label
 * and card printing, charts, and the reports menu. The fixture pins the clock to 20/03/2026 18:00,
 * so the default month is 03/2026. It seeds five sessions, four in March and one in February, and
 * every expected count, percentage and total comes from them. Searches, exports and chart loads
 * finish later, so tests pump the event loop with waitFor. Output goes to the paths in targets(),
 * which point into a temporary directory whose files the tests read back.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTreeWidget>

#include "store/database/database.h"
#include "support/cash_fixture.h"
#include "support/find_child.h"
#include "support/qt_app.h"
#include "support/screenshot.h"
#include "support/server_fixture.h"
#include "support/window_captions.h"
#include <QAction>
#include <QChart>
#include <QBarSeries>
#include <QBarSet>
#include <QChartView>
#include <QLineSeries>
#include <QComboBox>
#include <QImage>

#include "ui/main_window.h"
#include "ui/reports/browse_window.h"
#include "ui/reports/chart_window.h"
#include "ui/reports/history_window.h"
#include "ui/reports/mail_settings_dialog.h"
#include "ui/reports/reports_menu.h"
#include "ui/reports/prize_draw_window.h"
#include "ui/reports/spreadsheet_progress.h"

namespace {

// Runs the event loop until `done` holds (at most a few seconds).
template <class Done>
bool waitFor(Done done) {
  // done() is polled while events are processed in 20 ms slices, up to 10000 ms. The final done()
  // is returned instead of true, so a timeout yields false and the caller's ASSERT fails.
  QElapsedTimer t;
  t.start();
  while (!done() && t.elapsed() < 10000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  return done();
}

class HistoryWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ensureApplication();
    // The clock is set before start(), so the server and the windows see 20/03/2026 from the
    // beginning.
    f.clock.set(QDateTime(QDate(2026, 3, 20), QTime(18, 0)));
    Server& server = f.start();
    Database& db = server.database();
    // Three customers over March; 1 session of Ana on 02/03 and 15/02 outside the month.
    const char* rows[][5] = {{"02/03/2026", "T1", "Ana", "ana", "02:00:00"},
                             {"03/03/2026", "T2", "Bruno", "bru", "01:00:00"},
                             {"04/03/2026", "T1", "Carla", "car", "00:30:00"},
                             {"05/03/2026", "T1", "Ana", "ana", "01:00:00"},
                             {"15/02/2026", "T3", "Bruno", "bru", "05:00:00"}};
    // The bind order {r[0], r[4], r[1], r[2], r[3]} fills data, tempo_total, origem, Nome and
    // Nick. Every row costs '2,00' and starts at 10:00, so March adds up to 4 × 2,00 = 8,00, and
    // every chart point sits at hour 10.
    for (const auto& r : rows)
      db.exec(QStringLiteral("INSERT INTO Log (Codigo_Acesso, data, status, hora_i, hora_f, tempo_total, valor_total,"
                             " origem, Tipo_Codigo, Nome, Nick, Pagamento) VALUES ('000000000001', ?, 'N', '10:00:00',"
                             " '11:00:00', ?, '2,00', ?, 'I', ?, ?, 1)"),
              {r[0], r[4], r[1], r[2], r[3]});
  }

  // Returns column c of every top-level row, top to bottom.
  QStringList column(QTreeWidget* grid, int c) {
    QStringList out;
    for (int i = 0; i < grid->topLevelItemCount(); ++i) out << grid->topLevelItem(i)->text(c);
    return out;
  }

  // A timeout inside this helper fails the test, but the ASSERT only returns from search. The
  // caller keeps running.
  void search(HistoryWindow& window, const char* option) {
    child<QRadioButton>(&window, option)->setChecked(true);
    child<QPushButton>(&window, "cmdpesquisa_historico")->click();
    ASSERT_TRUE(waitFor([&] { return !window.searching(); }));
  }

  ServerFixture f;
  QTemporaryDir out;
};

TEST_F(HistoryWindowTest, SearchesPrintsSavesAndExportsAMonth) {
  HistoryWindow window(*f.server);
  EXPECT_EQ(missingCaptions(&window, f.server->language()), QStringList());
  EXPECT_EQ(missingCaptions(&window, Language(f.shop.shop().languagesFolder(), "English.tcl")), QStringList());
  // The month field starts at the pinned clock's month, and printing stays disabled until a search
  // has filled the table.
  EXPECT_EQ(child<QLineEdit>(&window, "txtmes")->text(), "03/2026");
  EXPECT_FALSE(child<QPushButton>(&window, "cmdimprimir")->isEnabled());

  search(window, "optTerminais_Utilizados");
  auto* grid = child<QTreeWidget>(&window, "tab_historico");
  EXPECT_EQ(column(grid, 1), (QStringList{"T1", "T2"}));
  // T1 has three March sessions and T2 one. That gives 3/4 = 75,00% and 1/4 = 25,00%. T3's
  // February session is outside the month, which is also why Registros is 4.
  EXPECT_EQ(column(grid, 3), (QStringList{"75,00%", "25,00%"}));
  EXPECT_EQ(grid->headerItem()->text(1), "Terminal");
  EXPECT_EQ(child<QLabel>(&window, "Registros")->text(), "4");
  EXPECT_FALSE(child<QPushButton>(&window, "cmdsorteio")->isEnabled()) << "terminals are no customers";
  EXPECT_TRUE(child<QPushButton>(&window, "cmdimprimir")->isEnabled());
  saveScreenshot(&window, "frmauxiliar_administrativo");

  window.targets().pdfPath = out.filePath("historico.pdf");
  child<QPushButton>(&window, "cmdimprimir")->click();
  const QString printed = pdfText(out.filePath("historico.pdf"));
  EXPECT_TRUE(printed.contains("Terminais mais utilizados")) << qPrintable(printed);
  EXPECT_TRUE(printed.contains("75,00%")) << qPrintable(printed);

  // The save path has no extension. The window adds ".txt", and the header's issue time comes from
  // the pinned clock.
  window.targets().savePath = out.filePath("historico");
  child<QPushButton>(&window, "cmdsalvar_historico")->click();
  QFile saved(out.filePath("historico.txt"));
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(saved.readAll());
  EXPECT_TRUE(text.startsWith("Cronoleta - Relatório de histórico\nRelatório: Terminais mais utilizados\nPeríodo: 03/2026\n"
                              "Emitido em 20/03/2026 às 18:00:00\n"))
      << qPrintable(text);
  EXPECT_TRUE(text.contains("1º  T1")) << qPrintable(text);

  window.targets().savePath = out.filePath("historico.xlsx");
  // openExports is off, so nothing is launched, but lastOpened still records the file the window
  // would have opened.
  window.targets().openExports = false;
  child<QPushButton>(&window, "cmdexportar_execel")->click();
  // The progress window is looked up right after the click, while the export is still running.
  auto* progress = window.findChild<SpreadsheetProgress*>();
  ASSERT_NE(progress, nullptr) << "the export shows its progress window";
  EXPECT_EQ(missingCaptions(progress, f.server->language()), QStringList());
  EXPECT_EQ(missingCaptions(progress, Language(f.shop.shop().languagesFolder(), "English.tcl")), QStringList());
  // MsgBox16 marks the end of the export, so the file is only read after it appears.
  ASSERT_TRUE(waitFor([&] { return f.prompt.showed("frmauxiliar_administrativo/MsgBox16"); }));
  QFile sheet(out.filePath("historico.xlsx"));
  ASSERT_TRUE(sheet.open(QIODevice::ReadOnly));
  // An xlsx file is a zip archive, so it starts with "PK".
  EXPECT_EQ(sheet.read(2), "PK");
  EXPECT_EQ(window.targets().lastOpened, out.filePath("historico.xlsx"));
}

// The end date comes before the start, so the click shows MsgBox22, starts no search and leaves no
// table.
TEST_F(HistoryWindowTest, AReversedRangeRunsNothing) {
  HistoryWindow window(*f.server);
  child<QRadioButton>(&window, "optdata")->setChecked(true);
  child<QLineEdit>(&window, "txtdata")->setText("10/03/2026");
  child<QLineEdit>(&window, "txtdata2")->setText("01/03/2026");
  child<QPushButton>(&window, "cmdpesquisa_historico")->click();
  EXPECT_FALSE(window.searching());
  EXPECT_FALSE(window.table());
  EXPECT_EQ(f.prompt.shown(), QStringList{"frmauxiliar_administrativo/MsgBox22"});
}

TEST_F(HistoryWindowTest, TheTopCustomersGoToAPrizeDrawThatNeverRepeatsAWinner) {
  HistoryWindow window(*f.server);
  search(window, "optClientes_Conectados");
  auto* grid = child<QTreeWidget>(&window, "tab_historico");
  EXPECT_EQ(column(grid, 1), (QStringList{"Ana", "Bruno", "Carla"}));
  // Each customer's March time is summed and sorted longest first. Ana has 02:00 + 01:00 =
  // 03:00:00. Bruno has 01:00:00, because his 05:00:00 falls in February. Carla has 00:30:00.
  EXPECT_EQ(column(grid, 3), (QStringList{"03:00:00", "01:00:00", "00:30:00"}));
  ASSERT_TRUE(child<QPushButton>(&window, "cmdsorteio")->isEnabled());
  child<QPushButton>(&window, "cmdsorteio")->click();
  auto* draw = window.findChild<PrizeDrawWindow*>();
  ASSERT_NE(draw, nullptr);
  EXPECT_EQ(missingCaptions(draw, f.server->language()), QStringList());
  EXPECT_EQ(missingCaptions(draw, Language(f.shop.shop().languagesFolder(), "English.tcl")), QStringList());
  QStringList winners;
  // Three draws over three customers must name each once, as "Name (nick)". A fourth draw has
  // nobody left and shows frmsorteador/MsgBox1.
  for (int i = 0; i < 3; ++i) {
    child<QPushButton>(draw, "cmdsortear")->click();
    winners << child<QLabel>(draw, "Ganhador")->text();
  }
  winners.sort();
  EXPECT_EQ(winners, (QStringList{"Ana (ana)", "Bruno (bru)", "Carla (car)"}));
  child<QPushButton>(draw, "cmdsortear")->click();
  EXPECT_TRUE(f.prompt.showed("frmsorteador/MsgBox1"));
}

TEST_F(HistoryWindowTest, TheListedCustomersGoToTheLabelAndCardPrinters) {
  Database& db = f.server->database();
  // Ana is registered with a full address, Bruno is registered with blank address fields, and
  // Carla has no Clientes row. These three cases separate labels, which need an address, from
  // cards, which need registration.
  db.exec("INSERT INTO Clientes (Codigo, Nome, Nick, Rua, Numero, Bairro, Cidade, UF, CEP, Grupo) VALUES"
          " (1, 'Ana', 'ana', 'Rua das Flores', '10', 'Centro', 'Recife', 'PE', '50000-000', 'NORMAL'),"
          " (2, 'Bruno', 'bru', '', '', '', '', '', '', 'NORMAL')");  // Carla is not registered
  HistoryWindow window(*f.server);
  search(window, "optClientes_Conectados");
  window.targets().pdfPath = out.filePath("etiquetas.pdf");

  // Labels: the customers' label printer, for those with an address.
  child<QPushButton>(&window, "cmdetiquetas")->click();
  auto* labels = window.findChild<QDialog*>("frmetiquetas");
  ASSERT_NE(labels, nullptr);
  child<QPushButton>(labels, "cmdimprimir")->click();
  const QString printedLabels = pdfText(out.filePath("etiquetas.pdf"));
  EXPECT_TRUE(printedLabels.contains("Rua das Flores")) << qPrintable(printedLabels);
  EXPECT_FALSE(printedLabels.contains("Bruno")) << qPrintable(printedLabels);

  // Cards: refused while the shop's card heading is missing, then printed for the registered.
  window.targets().pdfPath = out.filePath("cartoes.pdf");
  // While no usable Empresa row exists, card printing shows MsgBox17 and writes no PDF.
  child<QPushButton>(&window, "cmdgerar_cartao")->click();
  EXPECT_TRUE(f.prompt.showed("frmauxiliar_administrativo/MsgBox17"));
  EXPECT_FALSE(QFile::exists(out.filePath("cartoes.pdf")));
  // The table is emptied first, so the inserted row is the only company whose name heads the
  // cards.
  db.exec("DELETE FROM Empresa");
  db.exec("INSERT INTO Empresa (Codigo, Nome_Fantasia, COD) VALUES (1, 'Lan Rapida', 'LR')");
  child<QPushButton>(&window, "cmdgerar_cartao")->click();
  const QString printedCards = pdfText(out.filePath("cartoes.pdf"));
  EXPECT_TRUE(printedCards.contains("Lan Rapida")) << qPrintable(printedCards);
  EXPECT_TRUE(printedCards.contains("Bruno")) << qPrintable(printedCards);
  EXPECT_FALSE(printedCards.contains("Carla")) << qPrintable(printedCards);
}

TEST_F(HistoryWindowTest, ChartsOfTheMonthDrawPrintAndSaveAsPng) {
  HistoryWindow window(*f.server);
  child<QPushButton>(&window, "cmdgrafico")->click();
  auto* charts = window.findChild<ChartWindow*>();
  ASSERT_NE(charts, nullptr);
  EXPECT_EQ(missingCaptions(charts, f.server->language()), QStringList());
  EXPECT_EQ(missingCaptions(charts, Language(f.shop.shop().languagesFolder(), "English.tcl")), QStringList());
  // The chart combo offers four kinds.
  EXPECT_EQ(child<QComboBox>(charts, "cmbgrafico")->count(), 4);
  // The figures are read on a worker thread: the window answers meanwhile, the chart comes after.
  ASSERT_TRUE(waitFor([&] { return !charts->drawing(); }));

  // Sessions per terminal of March: T1 3, T2 1 (the February session is outside).
  auto* bars = qobject_cast<QBarSeries*>(charts->view()->chart()->series().value(0));
  ASSERT_NE(bars, nullptr);
  // There are two bars, T1 and T2. The first holds T1's three March sessions.
  EXPECT_EQ(bars->barSets().front()->count(), 2);
  EXPECT_EQ(bars->barSets().front()->at(0), 3);

  // By weekday and hour: every March session starts at 10:00; 02/03 and 05/03 are a Monday and
  // a Thursday.
  charts->showKind(ChartWindow::Kind::SessionsByWeekdayHour);
  // showKind starts a new load at once, so drawing() is already true when it returns.
  EXPECT_TRUE(charts->drawing());
  ASSERT_TRUE(waitFor([&] { return !charts->drawing(); }));
  const auto series = charts->view()->chart()->series();
  // There are seven line series, one per weekday, with x as the starting hour. Hour 10 holds one
  // session on Monday and one on Thursday, and hour 11 is empty.
  ASSERT_EQ(series.size(), 7);
  EXPECT_EQ(static_cast<QLineSeries*>(series[1])->at(10).y(), 1);  // Monday
  EXPECT_EQ(static_cast<QLineSeries*>(series[4])->at(10).y(), 1);  // Thursday
  EXPECT_EQ(static_cast<QLineSeries*>(series[1])->at(11).y(), 0);
  saveScreenshot(charts, "frmgrafico");

  // As with the text report, the path has no extension and the window adds ".png".
  charts->targets().savePath = out.filePath("semana");
  child<QPushButton>(charts, "cmdsalvar_png")->click();
  QImage png(out.filePath("semana.png"));
  EXPECT_FALSE(png.isNull());
  EXPECT_GT(png.width(), 100);
  charts->targets().pdfPath = out.filePath("semana.pdf");
  child<QPushButton>(charts, "cmdimprimir")->click();
  QFile pdf(out.filePath("semana.pdf"));
  ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
  EXPECT_EQ(pdf.read(4), "%PDF");

  // Revenue per day of March: 2,00 on days 2, 3, 4 and 5.
  // Two charts asked for in a row: the last one is drawn.
  charts->showKind(ChartWindow::Kind::SessionsPerTerminal);
  charts->showKind(ChartWindow::Kind::RevenuePerDay);
  ASSERT_TRUE(waitFor([&] { return !charts->drawing(); }));
  auto* days = qobject_cast<QBarSeries*>(charts->view()->chart()->series().value(0));
  ASSERT_NE(days, nullptr);
  // There is one bar per day of March, 31 in all. Index 0 is day 1, which is empty. Index 1 is day
  // 2, with one session at 2,00.
  EXPECT_EQ(days->barSets().front()->count(), 31);
  EXPECT_EQ(days->barSets().front()->at(1), 2);
  EXPECT_EQ(days->barSets().front()->at(0), 0);
}

// Each menu entry is triggered twice, yet only one window of each kind exists. The four consulta
// entries give four BrowseWindows, and the history and mail entries give one window each.
TEST_F(HistoryWindowTest, TheMenuEntriesOpenOneWindowEach) {
  MainWindow main(*f.server);
  installReportsMenu(main, *f.server);
  const char* entries[] = {"mnuhistorico", "mnuconsulta_vendas_produtos", "mnuconsulta_conexoes", "mnuconsulta_codigos",
                           "mnuconsulta_vendas_codigos", "mnuconfig_email"};
  for (const char* name : entries) {
    QAction* entry = main.findChild<QAction*>(name);
    ASSERT_NE(entry, nullptr) << name;
    EXPECT_TRUE(entry->isEnabled()) << name;
    EXPECT_FALSE(entry->text().isEmpty()) << name;
    entry->trigger();
    entry->trigger();
  }
  EXPECT_EQ(main.findChildren<HistoryWindow*>().size(), 1);
  EXPECT_EQ(main.findChildren<BrowseWindow*>().size(), 4);
  EXPECT_EQ(main.findChildren<MailSettingsDialog*>().size(), 1);
}

TEST_F(HistoryWindowTest, BrowsingWindowsFilterTotalAndSave) {
  for (BrowseKind kind : {BrowseKind::Conexoes, BrowseKind::Codigos, BrowseKind::VendasCodigos,
                          BrowseKind::VendasProdutos}) {
    BrowseWindow window(*f.server, kind);
    EXPECT_EQ(missingCaptions(&window, f.server->language()), QStringList()) << window.objectName().toStdString();
    EXPECT_EQ(missingCaptions(&window, Language(f.shop.shop().languagesFolder(), "English.tcl")), QStringList())
        << window.objectName().toStdString();
  }
  BrowseWindow connections(*f.server, BrowseKind::Conexoes);
  child<QPushButton>(&connections, "cmdpesquisar")->click();
  // Connections are limited to the current month: four rows at 2,00 each make a total of 8,00.
  EXPECT_EQ(child<QLabel>(&connections, "Registros")->text(), "4") << "March only";
  EXPECT_EQ(child<QLabel>(&connections, "Total")->text(), "8,00");
  // The filter "an" keeps only Ana's two sessions.
  child<QLineEdit>(&connections, "txtfiltro")->setText("an");
  child<QPushButton>(&connections, "cmdpesquisar")->click();
  auto* grid = child<QTreeWidget>(&connections, "tab_consulta");
  EXPECT_EQ(column(grid, 0), (QStringList{"05/03/2026", "02/03/2026"})) << "Ana's, newest first";
  EXPECT_EQ(grid->headerItem()->text(7), "Nome");
  connections.targets().savePath = out.filePath("conexoes");
  child<QPushButton>(&connections, "cmdsalvar")->click();
  QFile saved(out.filePath("conexoes.txt"));
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  EXPECT_TRUE(QString::fromUtf8(saved.readAll()).contains("Consulta de conexões"));

  // The print monitor's view: the product sales of one day.
  f.server->database().exec(QStringLiteral("INSERT INTO Venda_Produtos (Codigo, Data, Hora, \"Descrição\", Quantidade,"
                                           " Nome, Nick, Avulsa, Debito, Valor_Total) VALUES"
                                           " (1, '20/03/2026', '10:00:00', 'Impressão', '3', 'Ana', 'ana', 0, 1, '1,50'),"
                                           " (2, '19/03/2026', '10:00:00', 'Coca', '1', 'Ana', 'ana', 0, 0, '3,00')"));
  BrowseWindow sales(*f.server, BrowseKind::VendasProdutos);
  // showDay lists the sales of one date, so the 19/03 sale and its 3,00 are left out of the rows
  // and the total.
  sales.showDay(QDate(2026, 3, 20));
  EXPECT_EQ(column(child<QTreeWidget>(&sales, "tab_consulta"), 2), QStringList{"Impressão"});
  EXPECT_EQ(child<QLabel>(&sales, "Total")->text(), "1,50");
}

}  // namespace
