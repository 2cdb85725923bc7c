/*
 * Runs one customer from registration to settlement against a live server and a station process,
 * driving each window through its named child widgets. Adding the customer calls the register
 * window's offerCode hook, which opens a sale dialog to tie a post-paid code to that name. Station
 * logins then write terminal log rows, and the test sets their prices by hand and adds a product
 * bought on debt. The payment window settles all of it, and the database, the code's balance and
 * the closing report are checked. Every prompt answer is queued before the click that raises its
 * prompt.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

#include "charging/payment/account.h"
#include "integration/station_link_fixture.h"
#include "station_link/station_running_codes.h"
#include "store/cash/closing_report.h"
#include "store/customers/customer_blocks.h"
#include "store/database/database.h"
#include "support/find_child.h"
#include "ui/codes/code_windows.h"
#include "ui/codes/sale_dialogs.h"
#include "ui/customers/customer_register_dialog.h"
#include "ui/payment/payment_dialog.h"

namespace {

// A customer's account from the register to the payment: registered in its window with a
// linked post-paid code, two uses at a reference station and a product on account, all paid in
// the payment window with a discount and the change kept as credit; the register shows it.
class CustomerAccountRoad : public StationLinkFixture {};

TEST_F(CustomerAccountRoad, ARegisteredCustomerUsesThePlaceOnAccountAndPaysEverything) {
  // Writes this setting before startServer, so the server is already running with it when the
  // payment window's change-conversion tick is used.
  config(QStringLiteral("Converter Troco"), QStringLiteral("Utilizar"), QStringLiteral("1"));
  startServer();
  StationRunningCodes running(link());
  Database& db = server->database();
  // A code with a zero balance that is neither sold nor linked, which is what lets the sale dialog
  // offer it for linking.
  db.exec("Insert into Codigo_Acesso (Codigo_Acesso,status,Valor_Disponivel,Tipo_Codigo,URL,Data_Criacao,Vendido,Vinculado) "
          "values ('000000000777','N','0,00','I','www','14/03/2026',0,0)");
  // Discount reason 90 is looked up later through the reason combo's item data, not its text.
  db.exec("Insert into Descontos (Codigo, Motivo_Desconto, Fixo, Relativo, Absoluto) values (90,'CLIENTE FIEL',0,'0','0,00')");
  const CodeContext context = codeContext(*server, &running);

  CustomerRegisterDialog registerWindow(context);
  // The register window calls this hook with the new customer's name after the prompt offering a
  // code is answered yes. The lambda links the seeded code as post-paid in a sale dialog of its
  // own.
  registerWindow.offerCode = [&](const QString& nome) {
    SaleDialog sale(context);
    child<QRadioButton>(&sale, "optcliente")->setChecked(true);
    child<QComboBox>(&sale, "cmbcliente")->setCurrentText(nome);
    child<QRadioButton>(&sale, "optcodigopos_pago")->setChecked(true);
    auto* list = child<QTreeWidget>(&sale, "lista");
    // Rows are matched on the code held in Qt::UserRole, because the displayed text may not be the
    // bare code.
    for (int i = 0; i < list->topLevelItemCount(); ++i)
      if (list->topLevelItem(i)->data(0, Qt::UserRole).toString() == "000000000777") list->topLevelItem(i)->setSelected(true);
    // Queued before the finish click so the sale dialog's confirmation is accepted.
    prompt.answer(true);
    child<QPushButton>(&sale, "cmdfinalizar")->click();
  };
  child<QLineEdit>(&registerWindow, "txtnome")->setText("Dora Reis");
  child<QLineEdit>(&registerWindow, "txtnick")->setText("dora");
  prompt.answer(true);  // register a code now
  child<QPushButton>(&registerWindow, "cmdadicionar")->click();
  // On failure, the message lists every prompt key that was shown, in order.
  ASSERT_TRUE(prompt.showed("frmvenda_codigos/MsgBox12")) << prompt.shown().join(' ').toStdString();
  // The Links table now ties the code to the customer, so station logins resolve to that name.
  ASSERT_EQ(db.scalar("Select Nome From Links Where Codigo_Acesso='000000000777'").toString(), "Dora Reis");

  // Two uses at a reference station.
  StationProcess station(port, QStringLiteral("127.0.0.11"));
  ASSERT_TRUE(station.waitFor(QStringLiteral("station=01")));
  // Each pass waits for the use-th acceptance line, so a second login is not satisfied by the
  // first one's output.
  for (int use = 1; use <= 2; ++use) {
    station.command(QStringLiteral("login 000000000777"));
    ASSERT_TRUE(waitUntil([&] { return station.output().count(QStringLiteral("login accepted: name=Dora Reis")) == use; }))
        << station.output().toStdString();
    // Waits until terminal record 0 carries the code, so the session is known to be open before
    // logout.
    ASSERT_TRUE(waitUntil([&] { return record(0).Codigo == QStringLiteral("000000000777"); }));
    // The predicate never holds, so this waits the full 1100 ms to let the session run past a
    // second.
    waitUntil([] { return false; }, 1100);
    station.command(QStringLiteral("logout"));
    // Each logout has to complete its own log row before the next login starts.
    ASSERT_TRUE(station.waitFor(QStringLiteral("log row %1 completed: 1").arg(use))) << station.output().toStdString();
  }
  // Two rows with status N, one per use.
  ASSERT_TRUE(waitUntil([&] { return db.scalar("Select Count(*) From Log Where Nome='Dora Reis' And status='N'").toInt() == 2; }));
  // The prices of the uses as the tariff would have given them, and a coffee bought on account.
  db.exec("Update Log Set valor_total='2,50', Desconto='0,00' Where Nome='Dora Reis'");
  // Debito=1 puts the coffee on the customer's account. Its date is copied from the Log row so it
  // falls in the same period as the uses, since the station dates those by its own clock.
  db.exec("Insert into Venda_Produtos (Codigo, Data, Hora, Descrição, Quantidade, Nome, Nick, Avulsa, Debito, Valor_Total, "
          "Desconto, ID_Caixa) values (1, ?, '10:00:00', 'CAFÉ', '1', 'Dora Reis', 'dora', 0, 1, '4,00', '0,00', ?)",
          {db.scalar("Select data From Log Where Nome='Dora Reis'").toString(), server->cash().current()});
  // 2 × 2,50 for the uses plus 4,00 for the coffee gives 9,00.
  EXPECT_DOUBLE_EQ(customers::openDebt(db, "Dora Reis"), 9.0);

  PaymentDialog payment(context);
  auto* list = child<QListWidget>(&payment, "lstclientes");
  list->setCurrentItem(list->findItems("Dora Reis", Qt::MatchExactly).value(0));
  // The station dates its uses by its own clock: the period covers the whole year.
  child<QRadioButton>(&payment, "optdata")->setChecked(true);
  // With optdata set, only items dated from 01/01/2026 to 31/12/2026 are summed.
  child<QLineEdit>(&payment, "txtdata")->setText("01/01/2026");
  child<QLineEdit>(&payment, "txtdata2")->setText("31/12/2026");
  child<QCheckBox>(&payment, "chktotal_pos_pago")->setChecked(true);
  child<QCheckBox>(&payment, "chktotal_produtos")->setChecked(true);
  child<QCheckBox>(&payment, "chkdesconto_pos_pago")->setChecked(true);
  child<QLineEdit>(&payment, "txtdesconto_pos_pago")->setText("1,00");
  auto* reasons = child<QComboBox>(&payment, "txtmotivo_pos_pago");
  // Picks the entry whose item data is 90, the reason seeded above.
  reasons->setCurrentIndex(reasons->findData(90));
  // The change is kept as credit on the code instead of being handed back in cash.
  child<QCheckBox>(&payment, "chkconverter_troco")->setChecked(true);
  // Unticked, so no receipt file is produced.
  child<QCheckBox>(&payment, "chkrecibo")->setChecked(false);
  child<QLineEdit>(&payment, "txtvalor_pago")->setText("10,00");
  // 9,00 minus the 1,00 discount gives 8,00.
  EXPECT_EQ(child<QLabel>(&payment, "Valor_total")->text(), "8,00");
  prompt.answer(true);  // the terminal record still names the code until its use is settled
  child<QPushButton>(&payment, "cmdconfirmar")->click();
  // Prompt key shown after a successful confirmation.
  ASSERT_TRUE(prompt.showed("frmefetuar_pagamento/MsgBox1")) << prompt.shown().join(' ').toStdString();

  // Every used and product item is now paid.
  EXPECT_DOUBLE_EQ(customers::openDebt(db, "Dora Reis"), 0.0);
  // 10,00 paid minus 8,00 due leaves 2,00 credited to the linked code.
  EXPECT_EQ(db.scalar("Select Valor_Disponivel From Codigo_Acesso Where Codigo_Acesso='000000000777'").toString(), "2,00");
  const ClosingReport report = ClosingReport::computed(server->cash(), server->cash().current(), "adm");
  // 5,00 of uses minus the 1,00 discount gives 4,00.
  EXPECT_DOUBLE_EQ(report.totals.conexoesPagas, 4.0);
  EXPECT_DOUBLE_EQ(report.totals.produtosPagos, 4.0);
  // The 2,00 of change is counted as prepaid code value.
  EXPECT_DOUBLE_EQ(report.totals.codigosPrePagos, 2.0);
  // All 10,00 handed over enters the register: 4 + 4 + 2.
  EXPECT_DOUBLE_EQ(report.totals.totalCaixa() - report.totals.caixaInicial, 10.0);
  EXPECT_TRUE(report.lines(server->language(), "frmfechamento", server->regional()).join('\n').contains("10,00"));
}

}  // namespace
