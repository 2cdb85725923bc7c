/*
 * Runs one access code end to end, from a started server to a separate station process. The code
 * is created with SingleCodeDialog and sold to Ana Souza with SaleDialog. Both dialogs get
 * codeContext with a StationRunningCodes built on link(). The station then logs in with the code.
 * The test waits for the grid row and a Log status of "S", and after logout it checks status "N",
 * the customer's name and a nonzero total time.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

#include "integration/station_link_fixture.h"
#include "station_link/station_running_codes.h"
#include "store/database/database.h"
#include "support/find_child.h"
#include "ui/codes/code_windows.h"
#include "ui/codes/new_code_dialogs.h"
#include "ui/codes/sale_dialogs.h"

namespace {

// The whole road of a code: made and sold at the counter through the windows, typed at a
// station, running in the grid, recorded in Log and completed when the customer leaves.
class CounterSaleLogin : public StationLinkFixture {};

TEST_F(CounterSaleLogin, ACodeSoldAtTheCounterLogsACustomerInAtAStation) {
  startServer();
  StationRunningCodes running(link());
  server->database().exec("Insert into Clientes (Codigo, Nome, Nick, Grupo) values (1,'Ana Souza','ana','NORMAL')");

  SingleCodeDialog newCode(codeContext(*server, &running));
  // "4711" is stored as "000000004711", the key the sale list and station use.
  child<QLineEdit>(&newCode, "txtcodigo")->setText("4711");
  child<QLineEdit>(&newCode, "txtvalor")->setText("10,00");
  child<QLineEdit>(&newCode, "txturl")->setText("www.loja.com");
  child<QPushButton>(&newCode, "cmdadicionar")->click();

  SaleDialog sale(codeContext(*server, &running));
  child<QRadioButton>(&sale, "optcliente")->setChecked(true);
  child<QComboBox>(&sale, "cmbcliente")->setCurrentText("Ana Souza");
  auto* list = child<QTreeWidget>(&sale, "lista");
  // Rows are matched on their Qt::UserRole code, not the shown text.
  for (int i = 0; i < list->topLevelItemCount(); ++i)
    if (list->topLevelItem(i)->data(0, Qt::UserRole).toString() == "000000004711") list->topLevelItem(i)->setSelected(true);
  child<QLineEdit>(&sale, "txtvalor")->setText("10,00");
  prompt.answer(true);
  child<QPushButton>(&sale, "cmdfinalizar")->click();
  ASSERT_TRUE(prompt.showed("frmvenda_codigos/MsgBox12")) << prompt.shown().join(' ').toStdString();

  // The station must report its number before commands are sent to it.
  StationProcess station(port, QStringLiteral("127.0.0.11"));
  ASSERT_TRUE(station.waitFor(QStringLiteral("station=01")));
  station.command(QStringLiteral("login 000000004711"));
  ASSERT_TRUE(station.waitFor(QStringLiteral("login accepted: name=Ana Souza"))) << station.output().toStdString();
  // The server records the login asynchronously, so the grid and Log are polled rather than read
  // at once.
  ASSERT_TRUE(waitUntil([&] { return record(0).Codigo == QStringLiteral("000000004711"); }));
  EXPECT_EQ(link().grid().cell(0, TerminalGridModel::Code), QStringLiteral("000000004711"));
  EXPECT_EQ(link().grid().colour(0), RowColour::Busy);
  ASSERT_TRUE(waitUntil([&] {
    return server->database().scalar("Select status from Log Where Codigo_Acesso='000000004711'").toString() == "S";
  }));

  // A predicate that never holds just waits out the 1200 limit, so the session lasts long enough
  // that tempo_total cannot read "00:00:00".
  waitUntil([] { return false; }, 1200);  // a second of use
  station.command(QStringLiteral("logout"));
  ASSERT_TRUE(station.waitFor(QStringLiteral("completed: 1"))) << station.output().toStdString();
  const Row done = server->database().query("Select * from Log Where Codigo_Acesso='000000004711'").front();
  EXPECT_EQ(done.text("status"), "N");
  EXPECT_EQ(done.text("Nome"), "Ana Souza");
  EXPECT_NE(done.text("tempo_total"), "00:00:00");
}

}  // namespace
