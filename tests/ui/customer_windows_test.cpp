/*
 * Drives each customer window through its named child widgets: payment, groups, discount reasons,
 * registration, blocking, query and printing, and mileage. Every test also checks that its window
 * has captions in both the server language and English. A shared fixture seeds two customers and a
 * single discount reason. Results are checked in the database, in the grids and labels, and in the
 * PDF or export files written into a temporary folder. Answers to the fixture's scripted prompt
 * are queued before the click that asks, and the test then checks which prompt keys were shown.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QFileInfo>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTreeWidget>

#include "store/cash/cash_register.h"
#include "store/config/settings.h"
#include "support/cash_fixture.h"
#include "support/code_fixture.h"
#include "support/find_child.h"
#include "support/qt_app.h"
#include "support/screenshot.h"
#include "support/window_captions.h"
#include "store/customers/customer_records.h"
#include "ui/customers/blocked_customers_dialog.h"
#include "ui/customers/customer_query_dialog.h"
#include "ui/customers/customer_register_dialog.h"
#include "ui/customers/customers_menu.h"
#include "ui/customers/group_dialogs.h"
#include "ui/customers/mileage_dialogs.h"
#include "ui/customers/print_dialogs.h"
#include "ui/main_window.h"
#include "ui/payment/payment_dialog.h"

namespace {

// SetUp runs before each test, and every test builds its windows on the same CodeFixture server.
class CustomerWindows : public ::testing::Test {
 protected:
  void SetUp() override {
    ensureApplication();
    Database& db = f.server->database();
    db.exec("Insert into Clientes (Codigo, Nome, Nick, Grupo) values (1,'Ana Souza','ana','NENHUM')");
    db.exec("Insert into Clientes (Codigo, Nome, Nick, Grupo) values (2,'Bruno','bruno','NENHUM')");
    // Clears the stock discount reasons so each test starts with exactly one, code 1.
    db.exec("Delete From Descontos");
    db.exec("Insert into Descontos (Codigo, Motivo_Desconto, Fixo, Relativo, Absoluto) values (1,'AMIGO',0,'0','0,00')");
  }
  // An empty list means no caption is missing. The window's object name is printed on failure.
  void expectCaptions(QWidget* window) {
    EXPECT_EQ(missingCaptions(window, f.server->language()), QStringList()) << window->objectName().toStdString();
    EXPECT_EQ(missingCaptions(window, Language(f.shop.shop().languagesFolder(), "English.tcl")), QStringList())
        << window->objectName().toStdString();
  }
  // Clears the selection first, then selects every row whose first or second column matches, so a
  // text found in several rows selects them all.
  void selectRow(QTreeWidget* grid, const QString& text) {
    grid->clearSelection();
    for (int i = 0; i < grid->topLevelItemCount(); ++i)
      if (grid->topLevelItem(i)->text(0) == text || grid->topLevelItem(i)->text(1) == text) grid->topLevelItem(i)->setSelected(true);
  }

  // Supplies the server, database, scripted prompt and recorded sounds the tests inspect.
  CodeFixture f;
  // Destination for the PDFs and exports, removed when the fixture is destroyed.
  QTemporaryDir out;
};

TEST_F(CustomerWindows, APaymentRunInItsWindowShowsInTheRegister) {
  Database& db = f.server->database();
  const qint64 reg = f.server->cash().current();
  // Three unpaid log rows (Pagamento=0) of 1,00 each, all in the current register.
  for (const char* v : {"1,00", "1,00", "1,00"})
    db.exec("Insert into Log (data, Nome, Nick, Tipo_Codigo, Pagamento, valor_total, Desconto, status, ID_Caixa) values "
            "('14/03/2026','Ana Souza','ana','I',0,?,'0,00','N',?)", {QString::fromLatin1(v), reg});
  // A 2,50 product sale on debt (Debito=1) for the same customer.
  db.exec("Insert into Venda_Produtos (Codigo, Data, Descrição, Nome, Debito, Valor_Total, Desconto, ID_Caixa) values "
          "(1,'14/03/2026','CAFÉ','Ana Souza',1,'2,50','0,00',?)", {reg});

  db.exec("Update Clientes Set Data_Nasc='14/03/1990' Where Nome='Ana Souza'");  // today
  PaymentDialog dialog(f.context());
  dialog.receiptPdf = out.filePath("recibo.pdf");
  EXPECT_EQ(dialog.windowTitle(), "Pagamento de débitos do cliente");
  expectCaptions(&dialog);
  auto* list = child<QListWidget>(&dialog, "lstclientes");
  // The list holds the two seeded customers.
  ASSERT_EQ(list->count(), 2);
  // Selecting the customer loads the owed amounts. The birthday set above also shows MsgBox22 and
  // plays Niver.wav once.
  list->setCurrentRow(0);
  EXPECT_TRUE(f.prompt.showed("frmefetuar_pagamento/MsgBox22"));
  EXPECT_EQ(f.sounds->played.filter("Niver.wav").size(), 1) << f.sounds->played.join(' ').toStdString();
  // 3 × 1,00 of uses.
  EXPECT_EQ(child<QLabel>(&dialog, "Valor_pos_pago")->text(), "3,00");
  EXPECT_EQ(child<QLabel>(&dialog, "Valor_produtos")->text(), "2,50");
  child<QCheckBox>(&dialog, "chktotal_pos_pago")->setChecked(true);
  child<QCheckBox>(&dialog, "chktotal_produtos")->setChecked(true);
  child<QCheckBox>(&dialog, "chkdesconto_pos_pago")->setChecked(true);
  // Ticking the discount box is what enables its amount field.
  EXPECT_TRUE(child<QLineEdit>(&dialog, "txtdesconto_pos_pago")->isEnabled());
  child<QLineEdit>(&dialog, "txtdesconto_pos_pago")->setText("1,00");
  // 3,00 − 1,00 + 2,50 gives 4,50.
  EXPECT_EQ(child<QLabel>(&dialog, "Valor_total")->text(), "4,50");
  child<QLineEdit>(&dialog, "txtvalor_pago")->setText("5,00");
  // 5,00 − 4,50 gives 0,50. endsWith allows the label to carry text before the amount.
  EXPECT_TRUE(child<QLabel>(&dialog, "Valor_troco")->text().endsWith("0,50"));
  child<QCheckBox>(&dialog, "chkrecibo")->setChecked(true);
  saveScreenshot(&dialog, "frmefetuar_pagamento");
  child<QPushButton>(&dialog, "cmdconfirmar")->click();

  // Confirming marks every log row as paid and clears every debt flag on product sales.
  EXPECT_EQ(f.count("Select Count(*) From Log Where Pagamento=0"), 0);
  EXPECT_EQ(f.count("Select Count(*) From Venda_Produtos Where Debito=1"), 0);
  const CashTotals totals = f.server->cash().Calcular_Totais_Caixa(reg);
  EXPECT_DOUBLE_EQ(totals.conexoesPagas, 2.0);  // less the discount
  // The products are not discounted: the full 2,50.
  EXPECT_DOUBLE_EQ(totals.produtosPagos, 2.5);
  // Cash taken in is 2,00 + 2,50.
  EXPECT_DOUBLE_EQ(totals.totalCaixa() - totals.caixaInicial, 4.5);
  EXPECT_TRUE(pdfText(dialog.receiptPdf).contains("RECIBO DE PAGAMENTO"));
  // After paying, the label is reloaded and shows nothing owed.
  EXPECT_EQ(child<QLabel>(&dialog, "Valor_pos_pago")->text(), "0,00");
  EXPECT_EQ(f.sounds->played.filter("Caixa.wav").size(), 1);

  // Nothing ticked now: refused.
  child<QPushButton>(&dialog, "cmdconfirmar")->click();
  // A second confirm with no total ticked is refused with MsgBox16.
  EXPECT_TRUE(f.prompt.showed("frmefetuar_pagamento/MsgBox16"));
  // A search that finds nobody.
  child<QLineEdit>(&dialog, "txtbusca")->setText("Zé");
  child<QPushButton>(&dialog, "cmdbusca")->click();
  EXPECT_TRUE(f.prompt.showed("frmefetuar_pagamento/MsgBox8"));
  // A search that finds nobody leaves the list as it was.
  EXPECT_EQ(list->count(), 2);
}

TEST_F(CustomerWindows, GroupsAreKeptInTheirWindow) {
  CustomerGroupsDialog dialog(f.context());
  dialog.targets.pdfPath = out.filePath("grupos.pdf");
  dialog.targets.savePath = out.filePath("grupos.txt");
  expectCaptions(&dialog);
  child<QLineEdit>(&dialog, "txtgrupo")->setText("CLUBE");
  // The discount is typed as a bare number and shown in the grid with a percent sign.
  child<QLineEdit>(&dialog, "txtdesconto")->setText("10");
  child<QPushButton>(&dialog, "cmdadicionar")->click();
  auto* grid = child<QTreeWidget>(&dialog, "tab_grupos");
  // Counted after the add, so the removal below can be checked against it.
  const int groups = grid->topLevelItemCount();
  const auto added = grid->findItems("CLUBE", Qt::MatchExactly);
  ASSERT_EQ(added.size(), 1);
  EXPECT_EQ(added.front()->text(1), "10%");
  child<QPushButton>(&dialog, "cmdimprimir")->click();
  // Printing writes the grid, including the new group, to targets.pdfPath.
  EXPECT_TRUE(pdfText(dialog.targets.pdfPath).contains("CLUBE"));
  child<QPushButton>(&dialog, "cmdsalvar")->click();
  // Saving to targets.savePath ends with MsgBox17.
  EXPECT_TRUE(f.prompt.showed("frmtipodecliente/MsgBox17"));

  f.server->database().exec("Update Clientes Set Grupo='CLUBE' Where Nome='Ana Souza'");
  // Lists only the customers in the group named here: one after the update above.
  CustomersByGroupDialog members(f.context(), "CLUBE");
  expectCaptions(&members);
  EXPECT_EQ(child<QTreeWidget>(&members, "tab_clientes")->topLevelItemCount(), 1);

  selectRow(grid, "CLUBE");
  f.prompt.answer(true);
  // Answered yes in advance. Removing a group puts its members back in NENHUM.
  child<QPushButton>(&dialog, "cmdremover")->click();
  EXPECT_EQ(grid->topLevelItemCount(), groups - 1);
  EXPECT_EQ(f.server->database().scalar("Select Grupo From Clientes Where Nome='Ana Souza'").toString(), "NENHUM");
  // A group with no members: printing shows MsgBox16 instead of writing a file.
  CustomersByGroupDialog empty(f.context(), "VIP");
  empty.targets.pdfPath = out.filePath("vazio.pdf");
  child<QPushButton>(&empty, "cmdimprimir")->click();
  EXPECT_TRUE(f.prompt.showed("frmcligrupos/MsgBox16"));
}

TEST_F(CustomerWindows, ReasonsAreKeptInTheirWindow) {
  DiscountReasonsDialog dialog(f.context());
  expectCaptions(&dialog);
  child<QLineEdit>(&dialog, "txtcodigo")->setText("2");
  child<QLineEdit>(&dialog, "txtmotivo")->setText("DEZ");
  // The value field stays disabled until a kind of discount is chosen.
  EXPECT_FALSE(child<QLineEdit>(&dialog, "txtvalor")->isEnabled());
  // Choosing the relative kind enables the value field.
  child<QRadioButton>(&dialog, "optrelativo")->setChecked(true);
  child<QLineEdit>(&dialog, "txtvalor")->setText("10");
  child<QPushButton>(&dialog, "cmdadicionar")->click();
  auto* grid = child<QTreeWidget>(&dialog, "tab_descontos");
  // The seeded reason plus the new one.
  ASSERT_EQ(grid->topLevelItemCount(), 2);
  // Selecting a row loads its kind and value back into the form.
  selectRow(grid, "DEZ");
  EXPECT_TRUE(child<QRadioButton>(&dialog, "optrelativo")->isChecked());
  EXPECT_EQ(child<QLineEdit>(&dialog, "txtvalor")->text(), "10");
  saveScreenshot(&dialog, "frmcadastro_descontos");
}

TEST_F(CustomerWindows, CustomersAreRegisteredChangedAndDeletedInTheirWindow) {
  // The company row supplies the city shown in the form and the CEP stored for new customers.
  f.server->database().exec("Insert into Empresa (Codigo, Cidade, UF, CEP) values (1,'Recife','PE','50.000-000')");
  CustomerRegisterDialog dialog(f.context());
  QString offered;
  // Records the name the window offers a code to, without opening a sale dialog.
  dialog.offerCode = [&](const QString& nome) { offered = nome; };
  expectCaptions(&dialog);
  auto* grid = child<QTreeWidget>(&dialog, "tab_clientes");
  EXPECT_EQ(grid->topLevelItemCount(), 2);
  EXPECT_EQ(child<QLineEdit>(&dialog, "txtcidade")->text(), "Recife");
  child<QLineEdit>(&dialog, "txtnome")->setText("Carla Dias");
  // This nick already belongs to a seeded customer.
  child<QLineEdit>(&dialog, "txtnick")->setText("ana");
  child<QPushButton>(&dialog, "cmdadicionar")->click();
  // A duplicate nick gives only MsgBox7 and adds nobody.
  EXPECT_EQ(f.prompt.shown(), QStringList{"frmcadastro_clientes/MsgBox7"});
  child<QLineEdit>(&dialog, "txtnick")->setText("carla");
  child<QLineEdit>(&dialog, "txtdata_nasc")->setText("05/06/2001");
  // Answered yes, so after the add the window calls offerCode with the new name.
  f.prompt.answer(true);
  child<QPushButton>(&dialog, "cmdadicionar")->click();
  EXPECT_TRUE(f.prompt.showed("frmcadastro_clientes/MsgBox21"));
  EXPECT_EQ(offered, "Carla Dias");
  EXPECT_EQ(grid->topLevelItemCount(), 3);
  const auto carla = customers::find(f.server->database(), "Carla Dias");
  ASSERT_TRUE(carla);
  EXPECT_EQ(carla->dataNasc, "05/06/2001");
  // The CEP comes from the company row and is not typed.
  EXPECT_EQ(carla->cep, "50.000-000");
  // An empty street is stored as "------" but shown empty when the row is loaded (see below).
  EXPECT_EQ(carla->rua, "------");

  selectRow(grid, "Carla Dias");
  // Selecting the row fills the form from the stored customer.
  EXPECT_EQ(child<QLineEdit>(&dialog, "txtnick")->text(), "carla");
  EXPECT_EQ(child<QLineEdit>(&dialog, "txtrua")->text(), "");
  child<QLineEdit>(&dialog, "txtnome")->setText("Carla Dias Lima");
  // Editing writes the changed name back for the selected row.
  child<QPushButton>(&dialog, "cmdeditar")->click();
  EXPECT_TRUE(customers::find(f.server->database(), "Carla Dias Lima"));

  selectRow(grid, "Carla Dias Lima");
  f.prompt.answer(true);
  // The deletion is confirmed by the queued yes.
  child<QPushButton>(&dialog, "cmdexcluir")->click();
  EXPECT_FALSE(customers::find(f.server->database(), "Carla Dias Lima"));
  EXPECT_EQ(grid->topLevelItemCount(), 2);
  saveScreenshot(&dialog, "frmcadastro_clientes");
}

TEST_F(CustomerWindows, CustomersCodesAndGroupsAreBlockedInTheirWindow) {
  f.addCode("000000000007", "0,00", "I", true, true);
  BlockedCustomersDialog dialog(f.context());
  expectCaptions(&dialog);
  auto* customers = child<QTreeWidget>(&dialog, "tab_clientes");
  ASSERT_EQ(customers->topLevelItemCount(), 2);
  child<QPushButton>(&dialog, "cmdbloquear_cliente")->click();
  // With nothing selected, blocking gives only MsgBox3.
  EXPECT_EQ(f.prompt.shown(), QStringList{"frmclientes_bloqueados/MsgBox3"});
  customers->topLevelItem(0)->setSelected(true);
  child<QLineEdit>(&dialog, "txtmotivo")->setText("calote");
  child<QPushButton>(&dialog, "cmdbloquear_cliente")->click();
  // A blocked customer leaves the customer grid.
  EXPECT_EQ(customers->topLevelItemCount(), 1);
  child<QTreeWidget>(&dialog, "tab_codigos")->topLevelItem(0)->setSelected(true);
  child<QPushButton>(&dialog, "cmdbloquear_codigo")->click();
  auto* blocked = child<QTreeWidget>(&dialog, "tab_bloqueados");
  // One blocked customer and one blocked code.
  ASSERT_EQ(blocked->topLevelItemCount(), 2);
  EXPECT_EQ(f.count("Select Count(*) From Clientes_Bloqueados Where Nome='Ana Souza' And Motivo='calote'"), 1);
  EXPECT_EQ(f.count("Select Count(*) From Clientes_Bloqueados Where Codigo_Acesso='000000000007'"), 1);

  // A negative limit is refused with MsgBox5.
  child<QLineEdit>(&dialog, "txtvalor")->setText("-3");
  child<QPushButton>(&dialog, "cmdadicionar_limite")->click();
  EXPECT_TRUE(f.prompt.showed("frmclientes_bloqueados/MsgBox5"));
  child<QLineEdit>(&dialog, "txtvalor")->setText("20");
  child<QPushButton>(&dialog, "cmdadicionar_limite")->click();
  child<QLineEdit>(&dialog, "txtvalor")->setText("30");
  child<QPushButton>(&dialog, "cmdadicionar_limite")->click();
  // Adding a second limit shows MsgBox1, and the limits grid still has one row.
  EXPECT_TRUE(f.prompt.showed("frmclientes_bloqueados/MsgBox1"));
  EXPECT_EQ(child<QTreeWidget>(&dialog, "tab_limites")->topLevelItemCount(), 1);
  child<QCheckBox>(&dialog, "chkativo")->setChecked(true);
  child<QPushButton>(&dialog, "cmdaplicar")->click();
  // Applying with the box ticked writes the block-by-debt setting.
  EXPECT_TRUE(f.server->settings().blockCustomersByDebt());

  f.prompt.answer(true);
  // After the queued yes, every block is lifted and both customers return to the customer grid.
  child<QPushButton>(&dialog, "cmddesbloquear_todos")->click();
  EXPECT_EQ(blocked->topLevelItemCount(), 0);
  EXPECT_EQ(customers->topLevelItemCount(), 2);
}

TEST_F(CustomerWindows, TheQueryActsOnTheChosenCustomersAndPrintsLabelsAndCards) {
  Database& db = f.server->database();
  db.exec("Update Clientes Set E_mail='ana@mail.com', Rua='Rua A', Numero='1', Cidade='Recife', UF='PE' Where Codigo=1");
  db.exec("Insert into Empresa (Codigo, Nome_Fantasia, COD) values (1,'Lan Rapida','LR')");
  CustomerQueryDialog dialog(f.context());
  dialog.cardsPdf = out.filePath("cartoes.pdf");
  dialog.targets.savePath = out.filePath("clientes.xlsx");
  dialog.targets.openExports = false;
  // The draw always gets 0.0, so its outcome does not vary between runs.
  dialog.random = [] { return 0.0; };
  expectCaptions(&dialog);
  auto* grid = child<QTreeWidget>(&dialog, "tab_clientes");
  ASSERT_EQ(grid->topLevelItemCount(), 2);
  child<QPushButton>(&dialog, "cmdautorizar")->click();
  // Authorising with no row selected gives only MsgBox1.
  EXPECT_EQ(f.prompt.shown(), QStringList{"frmconsulta_clientes/MsgBox1"});
  grid->topLevelItem(0)->setSelected(true);
  child<QPushButton>(&dialog, "cmdautorizar")->click();
  EXPECT_EQ(f.count("Select Count(*) From Clientes Where Autorizado=1 And Nome='Ana Souza'"), 1);
  // setSelected adds to the selection, so both rows end up chosen.
  grid->topLevelItem(0)->setSelected(true);
  grid->topLevelItem(1)->setSelected(true);
  child<QComboBox>(&dialog, "cmbnovo_grupo")->setCurrentText("VIP");
  f.prompt.answer(true);
  child<QPushButton>(&dialog, "cmdalterar_grupo")->click();
  // The group change after the queued yes applies to both selected customers.
  EXPECT_EQ(f.count("Select Count(*) From Clientes Where Grupo='VIP'"), 2);
  grid->topLevelItem(0)->setSelected(true);
  child<QPushButton>(&dialog, "cmdsorteio")->click();
  EXPECT_TRUE(f.prompt.showed("frmconsulta_clientes/MsgBox13"));
  child<QPushButton>(&dialog, "cmdcartoes")->click();
  // The card text joins the company's COD with the customer's number padded to three digits: LR
  // and 1 give LR-001.
  EXPECT_TRUE(pdfText(dialog.cardsPdf).contains("LR-001"));
  child<QPushButton>(&dialog, "cmdexportar")->click();
  // The export has written a non-empty file at targets.savePath.
  EXPECT_TRUE(QFileInfo(dialog.targets.savePath).size() > 0);
  child<QLineEdit>(&dialog, "txte_mail")->setText("ana@");
  child<QPushButton>(&dialog, "cmdpesquisar")->click();
  // Only one seeded customer has an e-mail containing "ana@".
  EXPECT_EQ(grid->topLevelItemCount(), 1);

  // Labels are built from every customer in the database, not from the query's selection.
  LabelsDialog labels(f.context(), customers::list(db));
  labels.pdfPath = out.filePath("etiquetas.pdf");
  expectCaptions(&labels);
  child<QPushButton>(&labels, "cmdimprimir")->click();
  const QString text = pdfText(labels.pdfPath);
  EXPECT_TRUE(text.contains("Ana Souza")) << text.toStdString();
  // Street and number are joined with a comma.
  EXPECT_TRUE(text.contains("Rua A, 1"));
  EXPECT_TRUE(text.contains("Bruno"));

  CardsDialog cards(f.context());
  cards.pdfPath = out.filePath("cartao.pdf");
  expectCaptions(&cards);
  child<QPushButton>(&cards, "cmdimprimir")->click();
  // Printing with no customer chosen shows MsgBox1.
  EXPECT_TRUE(f.prompt.showed("frmcartao_personalizado/MsgBox1"));
  child<QListWidget>(&cards, "lstclientes")->setCurrentRow(1);
  child<QPushButton>(&cards, "cmdimprimir")->click();
  // Row 1 is the second customer, number 2, hence LR-002.
  EXPECT_TRUE(pdfText(cards.pdfPath).contains("LR-002"));
}

TEST_F(CustomerWindows, MileageTiersAndBonusInTheirWindows) {
  Database& db = f.server->database();
  // Three hours accumulated, with none yet spent on a bonus (Milhagem 00:00:00).
  db.exec("Insert into Log (data, Nome, Nick, tempo_total, Milhagem) values ('14/03/2026','Ana Souza','ana','03:00:00','00:00:00')");
  // The bonus is credited to this code, linked to the customer on the next line.
  f.addCode("000000000005", "0,00", "E", true, true);
  db.exec("Insert into Links (Codigo, Nome, Codigo_Acesso) values (1,'Ana Souza','000000000005')");
  MileageDialog dialog(f.context());
  expectCaptions(&dialog);
  child<QLineEdit>(&dialog, "txtbonus")->setText("DUAS HORAS");
  child<QLineEdit>(&dialog, "txtcreditos")->setText("2,50");
  child<QLineEdit>(&dialog, "txttempo_bonus")->setText("02:00:00");
  child<QComboBox>(&dialog, "cmbgrupo_bonus")->setCurrentText("NENHUM");
  // A bonus of 2,50 for two hours in group NENHUM, confirmed by MsgBox8.
  child<QPushButton>(&dialog, "cmdadicionar_milhagem")->click();
  EXPECT_TRUE(f.prompt.showed("frmmilhagem/MsgBox8"));
  ASSERT_EQ(child<QTreeWidget>(&dialog, "tab_bonus")->topLevelItemCount(), 1);
  child<QLineEdit>(&dialog, "txtmilhagem")->setText("PRATA");
  child<QLineEdit>(&dialog, "txtdesconto")->setText("5");
  child<QLineEdit>(&dialog, "txttempo")->setText("5:00");
  child<QPushButton>(&dialog, "cmdadicionar")->click();
  EXPECT_TRUE(f.prompt.showed("frmmilhagem/MsgBox5"));
  child<QRadioButton>(&dialog, "optmensal")->setChecked(true);
  // The radio writes the mileage setting as soon as it is checked.
  EXPECT_EQ(f.server->settings().mileageSystem(), "Mensal");

  // Customers without a group take the default group's tiers.
  f.server->settings().write("Grupo Clientes", "Padrao", "NENHUM");
  MileageBonusDialog bonus(f.context());
  expectCaptions(&bonus);
  child<QComboBox>(&bonus, "cmbcliente")->setCurrentText("Ana Souza");
  // 03:00:00 accumulated covers the two-hour bonus, so it is worth 2,50.
  child<QPushButton>(&bonus, "cmdcalcular")->click();
  EXPECT_EQ(child<QLabel>(&bonus, "Tempo_acumulado")->text(), "03:00:00");
  EXPECT_EQ(child<QLabel>(&bonus, "Valor_bonus")->text(), "2,50");
  child<QPushButton>(&bonus, "cmddebitar")->click();
  EXPECT_TRUE(f.prompt.showed("frmgratifica_milhagem/MsgBox1"));
  // Debiting adds the 2,50 to the linked code's available value.
  EXPECT_EQ(f.field("000000000005", "Valor_Disponivel"), "2,50");
  // The bonus's two hours are now counted as used.
  EXPECT_EQ(child<QLabel>(&bonus, "Tempo_utilizado")->text(), "02:00:00");

  MileageCustomersDialog customersList(f.context());
  expectCaptions(&customersList);
  EXPECT_EQ(child<QTreeWidget>(&customersList, "tab_clientes")->topLevelItemCount(), 2);
}

TEST_F(CustomerWindows, TheMainWindowEnablesItsCustomerCommands) {
  MainWindow window(*f.server);
  const char* entries[] = {"mnuefetuar_pagamento", "mnucadastro_clientes", "mnuclientes_bloqueados", "mnutipodecliente", "mnucadastro_descontos", "mnumilhagem"};
  // Before the menu is installed, all six actions are disabled.
  for (const char* name : entries) EXPECT_FALSE(window.findChild<QAction*>(name)->isEnabled()) << name;
  installCustomersMenu(window, *f.server);
  for (const char* name : entries) EXPECT_TRUE(window.findChild<QAction*>(name)->isEnabled()) << name;
}

}  // namespace
