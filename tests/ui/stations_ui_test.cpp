/*
 * Drives the station windows against a live StationLinkFixture. The first test installs the
 * terminal grid in the main window, connects real station processes and follows the row colours
 * and the chat window as the stations report, chat and quit. The StationsDialogTest cases check
 * the address the stations dialog proposes and the define, print, save-list and change-address
 * paths. Each path is checked through the prompts it shows and what it leaves in the terminal list
 * and the database.
 */
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTableWidget>

#include "integration/station_link_fixture.h"
#include "store/database/database.h"
#include "ui/main_window.h"
#include "ui/stations/station_events_view.h"
#include "ui/stations/stations_dialog.h"
#include "ui/stations/terminal_grid_view.h"

namespace {

// The main window shows the terminal grid live, with its colours (a screenshot is written to
// $CRONOLETA_SCREENSHOT when it is set).
TEST_F(StationLinkFixture, TheMainWindowShowsTheStationsLiveWithTheirColours) {
  startServer();
  MainWindow window(*server);
  // The grid shows the link's grid and terminals, so rows change as the stations below report.
  QTableView* view = installTerminalGrid(window, link().grid(), link().terminals());
  connectStationEvents(link(), server->language(), &window);
  window.show();
  ASSERT_EQ(window.findChild<QTableView*>(QStringLiteral("tab_rede")), view);
  EXPECT_EQ(view->model()->columnCount(), 17);
  // The Status column is in the model but hidden in the view.
  EXPECT_TRUE(view->isColumnHidden(TerminalGridModel::Status));
  EXPECT_EQ(view->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Terminal"));

  StationProcess one(port, QStringLiteral("127.0.0.11")), two(port, QStringLiteral("127.0.0.12"));
  ASSERT_TRUE(one.waitFor(QStringLiteral("station=01")));
  ASSERT_TRUE(two.waitFor(QStringLiteral("station=02")));
  // Station one reports a code in use (stus=C), which turns row 0 Busy; station two stays linked
  // but idle; row 2 has no station connected.
  one.command(QStringLiteral("report cod=000000000101 tcod=I hini=09:00:00 hdur=01:00:00 vala=4 nome=\"Ana Souza\" nick=ana "
                             "gpr=Geral stus=C prog=Navegador serv=Internet paus=Nao"));
  two.command(QStringLiteral("chat preciso de ajuda"));
  // The row colours are read only after the report has reached the model.
  ASSERT_TRUE(waitUntil([&] { return view->model()->index(0, 1).data().toString() == QStringLiteral("000000000101"); }));
  auto colourOf = [view](int row) { return view->model()->index(row, 0).data(Qt::BackgroundRole).value<QColor>(); };
  EXPECT_EQ(colourOf(0), rowStateColour(RowColour::Busy));
  EXPECT_EQ(colourOf(1), rowStateColour(RowColour::Idle));
  EXPECT_EQ(colourOf(2), rowStateColour(RowColour::LinkDown));
  // The busy row is drawn in white text on its state colour.
  EXPECT_EQ(view->model()->index(0, 0).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::white));

  auto* messages = window.findChild<StationMessageWindow*>(QStringLiteral("frmmsg_mail"));
  ASSERT_NE(messages, nullptr);
  ASSERT_TRUE(waitUntil([&] { return messages->isVisible(); }));
  EXPECT_EQ(messages->text(), QStringLiteral("(10:00:00) - Terminal002: preciso de ajuda\n"));

  window.resize(1200, 300);
  const QString shot = qEnvironmentVariable("CRONOLETA_SCREENSHOT");
  // The screenshot is written only when the environment variable is set.
  if (!shot.isEmpty()) {
    EXPECT_TRUE(window.grab().save(shot));
  }

  two.command(QStringLiteral("quit"));
  // After station two quits, its row turns LinkDown once the server notices it.
  ASSERT_TRUE(waitUntil([&] { return colourOf(1) == rowStateColour(RowColour::LinkDown); }));
}

class StationsDialogTest : public StationLinkFixture {};

// The proposed address (this computer's, from Server.inf) shows as it is: no input mask of fixed
// groups that would garble "192.168.0.5".
TEST_F(StationsDialogTest, ProposesTheServerAddressAsItIs) {
  startServer(1);
  // The address is written to Server.inf before the dialog is built, since the dialog shows it as
  // soon as it opens.
  GravarINI(server->shop().serverInf(), QStringLiteral("Servidor"), QStringLiteral("IP"), QStringLiteral("192.168.0.5"));
  StationsDialog dialog(*server);
  auto* address = dialog.findChild<QLineEdit*>(QStringLiteral("txtip"));
  ASSERT_TRUE(address);
  EXPECT_EQ(address->text(), QStringLiteral("192.168.0.5"));
  EXPECT_TRUE(address->hasAcceptableInput());
}

TEST_F(StationsDialogTest, DefinesListsPrintsAndSavesTheStations) {
  startServer(2);
  StationsDialog dialog(*server);
  auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("txtidentificacao"));
  auto* address = dialog.findChild<QLineEdit*>(QStringLiteral("txtip"));
  auto* count = dialog.findChild<QSpinBox*>(QStringLiteral("txtquantidade"));
  auto* save = dialog.findChild<QPushButton*>(QStringLiteral("cmdsalvar"));
  auto* changeIp = dialog.findChild<QPushButton*>(QStringLiteral("cmdnovo_ip"));
  auto* list = dialog.findChild<QTableWidget*>(QStringLiteral("tab_computadores"));
  ASSERT_TRUE(name && address && count && save && changeIp && list);
  EXPECT_EQ(name->text(), QStringLiteral("SALA"));
  EXPECT_EQ(list->rowCount(), 3);
  // Changing an address needs a selected row, and none is selected yet.
  EXPECT_FALSE(changeIp->isEnabled());
  name->clear();
  // An empty identification disables saving.
  EXPECT_FALSE(save->isEnabled());

  name->setText(QStringLiteral("LOJA"));
  address->setText(QStringLiteral("127.0.0.20"));
  count->setValue(4);
  prompt.answer(true);
  save->click();
  EXPECT_TRUE(prompt.showed(QStringLiteral("frmcomputadores/MsgBox4")));
  EXPECT_EQ(list->rowCount(), 5);
  EXPECT_EQ(list->item(4, 2)->text(), QStringLiteral("127.0.0.24"));
  EXPECT_EQ(link().terminals().count(), 4);
  list->selectRow(1);
  EXPECT_TRUE(changeIp->isEnabled());

  QTemporaryDir out;
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(out.filePath(QStringLiteral("estacoes.pdf")));
  ASSERT_TRUE(dialog.printTo(printer));
  QFile pdf(out.filePath(QStringLiteral("estacoes.pdf")));
  ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
  // Only the PDF signature is checked, not the page content.
  EXPECT_TRUE(pdf.readAll().startsWith("%PDF"));
  EXPECT_TRUE(prompt.showed(QStringLiteral("frmcomputadores/MsgBox9")));

  ASSERT_TRUE(dialog.saveListTo(out.filePath(QStringLiteral("estacoes.txt"))));
  QFile txt(out.filePath(QStringLiteral("estacoes.txt")));
  ASSERT_TRUE(txt.open(QIODevice::ReadOnly));
  // Each line of the saved list holds number, name and address separated by tabs and ends in CRLF.
  EXPECT_TRUE(txt.readAll().contains("1\tTerminal001\t127.0.0.21\r\n"));
  // A missing folder makes saveListTo() return false and show MsgBox12.
  EXPECT_FALSE(dialog.saveListTo(out.filePath(QStringLiteral("no/such/folder/x.txt"))));
  EXPECT_TRUE(prompt.showed(QStringLiteral("frmcomputadores/MsgBox12")));

  NewAddressDialog change(*server, 1);
  change.findChild<QLineEdit*>(QStringLiteral("txtip"))->setText(QStringLiteral("127.0.0.22"));
  EXPECT_FALSE(change.confirm());
  EXPECT_TRUE(prompt.showed(QStringLiteral("frmnovo_ip/MsgBox3")));
  change.findChild<QLineEdit*>(QStringLiteral("txtip"))->setText(QStringLiteral("127.0.0.99"));
  EXPECT_TRUE(change.confirm());
  // The accepted address is written to Computadores for terminal 1.
  EXPECT_EQ(server->database().scalar(QStringLiteral("Select IP from Computadores Where Codigo=1")).toString(),
            QStringLiteral("127.0.0.99"));
}

}  // namespace
