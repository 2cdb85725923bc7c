/*
 * Checks the package windows: the package register, the package sale dialog, the list of sold
 * packages, the automatic-recharge rules and the main window's package menu under operator
 * restrictions. Each test starts from a CodeFixture whose SetUp adds one customer, an access code
 * holding 1,00 and two overnight packages, so every dialog opens on known rows. Most tests also
 * check every caption in Portuguese and English and save a screenshot in each language through
 * captionsAndScreens. That helper translates the window to English and back, so later checks see
 * Portuguese text again. Messages are checked as form/message keys in the order they were shown.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTimeEdit>
#include <QTimer>
#include <QTreeWidget>

#include "charging/packages/package_catalogue.h"
#include "store/config/ini_file.h"
#include "store/database/database.h"
#include "support/code_fixture.h"
#include "support/find_child.h"
#include "support/screenshot.h"
#include "support/window_captions.h"
#include "ui/main_window.h"
#include "ui/packages/auto_recharge_dialog.h"
#include "ui/packages/package_sale_dialog.h"
#include "ui/packages/packages_dialog.h"
#include "ui/packages/packages_menu.h"
#include "ui/packages/sold_packages_dialog.h"
#include "ui/translate_window.h"

namespace {

// The fixture's clock: Saturday 14 March 2026, 10:00.
class PackageWindows : public ::testing::Test {
 protected:
  // The two packages share the name Noitão but differ in start day, end day and price, and the
  // sale dialog's day choice switches between them.
  void SetUp() override {
    db().exec("Insert into Clientes (Codigo, Nome, Nick, Grupo) values (1,'Ana Souza','ana','NENHUM')");
    // Access code 000000000007 starts with a balance of 1,00; the recharge test expects it to
    // become 5,00.
    f.addCode("000000000007", "1,00");
    db().exec("Insert into Pacotes (Codigo,Nome_Pacote,Data_I,Hora_I,Data_F,Hora_F,Valor) values "
              "(1,'Noitão','Sexta','23:00','Sábado','06:00','15,00'),(2,'Noitão','Sábado','23:00','Domingo','06:00','12,00')");
  }
  Database& db() { return f.server->database(); }
  // Builds a new Language from the English file in the shop's language folder on each call.
  Language english() { return Language(f.shop.shop().languagesFolder(), "English.tcl"); }
  // Checks the captions in both languages and saves a screenshot of each.
  void captionsAndScreens(QWidget* window, const QString& name) {
    EXPECT_EQ(missingCaptions(window, f.server->language()), QStringList()) << name.toStdString();
    EXPECT_EQ(missingCaptions(window, english()), QStringList()) << name.toStdString();
    // Sizes the window to its contents, so the screenshot shows the whole layout.
    window->adjustSize();
    EXPECT_FALSE(saveScreenshot(window, name + "_pt").isEmpty());
    // Translating changes the live widgets, so the last call switches them back to the server's
    // language for any checks that follow.
    Traduzir_Janela(window, english(), f.server->regional());
    EXPECT_FALSE(saveScreenshot(window, name + "_en").isEmpty());
    Traduzir_Janela(window, f.server->language(), f.server->regional());
  }
  CodeFixture f;
};

TEST_F(PackageWindows, TheRegisterAddsAndEditsRowsAndEnablesItsCommandsByTheChoice) {
  // The register lists the two packages from SetUp; with no row chosen, only printing is allowed.
  PackagesDialog dialog(*f.server);
  auto* grid = child<QTreeWidget>(&dialog, "tab_pacotes");
  ASSERT_EQ(grid->topLevelItemCount(), 2);
  EXPECT_FALSE(child<QPushButton>(&dialog, "cmdeditar")->isEnabled());
  EXPECT_FALSE(child<QPushButton>(&dialog, "cmdremover")->isEnabled());
  EXPECT_TRUE(child<QPushButton>(&dialog, "cmdimprimir")->isEnabled());

  child<QLineEdit>(&dialog, "txtnome")->setText("Tarde");
  child<QComboBox>(&dialog, "cmbdia_inicio")->setCurrentText("Quarta");
  child<QTimeEdit>(&dialog, "txthora_inicio")->setTime(QTime(13, 0));
  child<QComboBox>(&dialog, "cmbdia_fim")->setCurrentText("Quarta");
  child<QTimeEdit>(&dialog, "txthora_fim")->setTime(QTime(17, 30));
  child<QLineEdit>(&dialog, "txtvalor")->setText("8,50");
  // Adding stores the row and confirms with message 8; the row is then looked up by name, start
  // day and start time.
  child<QPushButton>(&dialog, "cmdadicionar")->click();
  EXPECT_EQ(f.prompt.shown(), QStringList{"frmpacotes/MsgBox8"});
  ASSERT_EQ(grid->topLevelItemCount(), 3);
  // packageRow gives an empty optional when no row matches, hence the ASSERT before it is
  // dereferenced.
  const auto tarde = packages::packageRow(db(), "Tarde", "Quarta", "13:00");
  ASSERT_TRUE(tarde);
  EXPECT_EQ(tarde->period.endTime, "17:30");
  EXPECT_EQ(tarde->valor, "8,50");

  // Choosing one row shows it and allows editing; two allow only removing.
  grid->topLevelItem(0)->setSelected(true);
  // Choosing the first row loads its values into the form fields.
  EXPECT_EQ(child<QLineEdit>(&dialog, "txtnome")->text(), "Noitão");
  EXPECT_EQ(child<QLineEdit>(&dialog, "txtvalor")->text(), "15,00");
  EXPECT_TRUE(child<QPushButton>(&dialog, "cmdeditar")->isEnabled());
  // Choosing a second row without clearing the first leaves two rows chosen, which turns editing
  // off but keeps removal.
  grid->topLevelItem(1)->setSelected(true);
  EXPECT_FALSE(child<QPushButton>(&dialog, "cmdeditar")->isEnabled());
  EXPECT_TRUE(child<QPushButton>(&dialog, "cmdremover")->isEnabled());
  // Clearing first leaves only Tarde chosen, so editing is allowed again and updates that row to
  // 9,00.
  grid->clearSelection();
  grid->topLevelItem(2)->setSelected(true);  // Tarde
  child<QLineEdit>(&dialog, "txtvalor")->setText("9,00");
  child<QPushButton>(&dialog, "cmdeditar")->click();
  EXPECT_EQ(packages::packageRow(db(), "Tarde", "Quarta", "13:00")->valor, "9,00");
  captionsAndScreens(&dialog, "frmpacotes");
}

TEST_F(PackageWindows, TheSaleFollowsTheBuyerAndPaymentAndSellsWithAReceipt) {
  PackageSaleDialog dialog(*f.server);
  // Points the receipt at a file in the shop folder, so its creation can be checked after the
  // sale.
  dialog.receiptPdf = f.shop.path("recibo.pdf");
  // One day for each package start, Sexta and Sábado; the first is chosen by default, giving 23:00
  // and 15,00.
  EXPECT_EQ(child<QComboBox>(&dialog, "cmbdia")->count(), 2);
  EXPECT_EQ(child<QComboBox>(&dialog, "cmbhora")->currentText(), "23:00");
  EXPECT_EQ(child<QLineEdit>(&dialog, "txtvalor")->text(), "15,00");
  // Choosing Sábado switches to the second package, with its 12,00 price and its end day and time.
  child<QComboBox>(&dialog, "cmbdia")->setCurrentText("Sábado");
  EXPECT_EQ(child<QLineEdit>(&dialog, "txtvalor")->text(), "12,00");
  EXPECT_EQ(child<QLineEdit>(&dialog, "txtfim")->text(), "Domingo 06:00");

  auto* onAccount = child<QRadioButton>(&dialog, "optdebito");
  // Paying on account disables the amount-paid field.
  onAccount->setChecked(true);
  EXPECT_FALSE(child<QLineEdit>(&dialog, "txtvalor_pago")->isEnabled());
  child<QRadioButton>(&dialog, "optcodigo")->setChecked(true);  // a code pays now
  // Choosing a code forces payment now, disables the on-account option and the customer list, and
  // enables the code list, which preselects the only code in the database.
  EXPECT_TRUE(child<QRadioButton>(&dialog, "optpago")->isChecked());
  EXPECT_FALSE(onAccount->isEnabled());
  EXPECT_FALSE(child<QComboBox>(&dialog, "cmbcliente")->isEnabled());
  EXPECT_TRUE(child<QComboBox>(&dialog, "cmbcodigo")->isEnabled());
  EXPECT_EQ(child<QComboBox>(&dialog, "cmbcodigo")->currentData().toString(), "000000000007");
  EXPECT_TRUE(child<QLineEdit>(&dialog, "txtvalor_pago")->isEnabled());
  captionsAndScreens(&dialog, "frmvenda_pacotes");

  // Pays 20,00 for the 12,00 package; with a receipt ticked and a yes answer queued, finishing
  // shows two messages in that order.
  child<QLineEdit>(&dialog, "txtvalor_pago")->setText("20,00");
  child<QCheckBox>(&dialog, "chkrecibo")->setChecked(true);
  f.prompt.answer(true);
  child<QPushButton>(&dialog, "cmdfinalizar")->click();
  EXPECT_EQ(f.prompt.shown(), QStringList({"frmvenda_pacotes/MsgBox14", "frmvenda_pacotes/MsgBox15"}));
  // The sale of the Sábado package is stored against the paying code.
  EXPECT_EQ(db().scalar("Select Codigo_Acesso From Clientes_Pacotes Where Data_I='Sábado'").toString(), "000000000007");
  EXPECT_TRUE(QFile::exists(dialog.receiptPdf));
  // The receipt tick is kept in the config as Imprimir=1 under [Recibo Produtos].
  EXPECT_EQ(ini::read(f.shop.shop().configIni(), "Recibo Produtos", "Imprimir"), "1");
}

TEST_F(PackageWindows, RestrictedOperatorsLoseTheCommandsTheirRightsCover) {
  // An operator restricted by rights 2 and 50 finds finishing and payment by code disabled in the
  // sale dialog.
  f.loginOperator("caixa", {2, 50});
  PackageSaleDialog sale(*f.server);
  EXPECT_FALSE(child<QPushButton>(&sale, "cmdfinalizar")->isEnabled());
  EXPECT_FALSE(child<QRadioButton>(&sale, "optcodigo")->isEnabled());

  MainWindow window(*f.server);
  installPackagesMenu(window, *f.server);
  auto entry = [&window](const char* name) { return window.findChild<QAction*>(QString::fromLatin1(name)); };
  // The package entries start enabled even though the restricted operator is logged in; rights are
  // applied when the package menu is about to show.
  EXPECT_TRUE(entry("mnupacotes")->isEnabled());
  EXPECT_TRUE(entry("mnurecarga_automatica")->isEnabled());
  EXPECT_TRUE(entry("mnuvenda_pacotes")->isEnabled());
  EXPECT_TRUE(entry("mnucadastro_pacotes")->isEnabled());
  f.loginOperator("gerente", {44});
  // Emitting aboutToShow by hand applies the rights of the operator now logged in, whose right 44
  // removes the package register but keeps the sold list.
  entry("mnupacotes")->menu()->aboutToShow();
  EXPECT_FALSE(entry("mnucadastro_pacotes")->isEnabled());
  EXPECT_TRUE(entry("mnuconsulta_pacotes")->isEnabled());

  // The sale entry opens its window.
  QString opened;
  // Records and closes the modal window the sale entry opens, from inside its modal loop.
  QTimer::singleShot(0, [&opened] {
    if (QWidget* w = QApplication::activeModalWidget()) {
      opened = w->objectName();
      w->close();
    }
  });
  entry("mnuvenda_pacotes")->trigger();
  EXPECT_EQ(opened, "frmvenda_pacotes");
}

TEST_F(PackageWindows, TheSoldListFiltersByPackageAndRemovesTheChosenRows) {
  // Adds one sale paid by a customer and one paid by code, plus a Tarde package in the register.
  db().exec("Insert into Clientes_Pacotes (Codigo,Nome,Nick,Codigo_Acesso,Nome_Pacote,Data_I,Hora_I,Data_F,Hora_F,"
            "Data_Venda,Hora_Venda) values (1,'Ana Souza','ana','-','Noitão','Sexta','23:00','Sábado','06:00',"
            "'14/03/2026','10:00:00'),(2,'-','-','000000000007','Tarde','Quarta','13:00','Quarta','17:00','14/03/2026',"
            "'10:05:00')");
  db().exec("Insert into Pacotes (Codigo,Nome_Pacote,Data_I,Hora_I,Data_F,Hora_F,Valor) values "
            "(3,'Tarde','Quarta','13:00','Quarta','17:00','8,00')");
  SoldPackagesDialog dialog(*f.server);
  auto* grid = child<QTreeWidget>(&dialog, "tab_vendidos");
  ASSERT_EQ(grid->topLevelItemCount(), 2);
  // Column 8 joins the sale date and time with a single space; row 1 holds the sale made at
  // 10:00:00.
  EXPECT_EQ(grid->topLevelItem(1)->text(8), "14/03/2026 10:00:00");
  // Removing needs a chosen row, whereas clearing the whole list does not.
  EXPECT_FALSE(child<QPushButton>(&dialog, "cmdremover")->isEnabled());
  EXPECT_TRUE(child<QPushButton>(&dialog, "cmdlimpar")->isEnabled());
  captionsAndScreens(&dialog, "frmconsulta_pacotes");

  // Filtering by Tarde leaves only the sale paid by code.
  child<QComboBox>(&dialog, "cmbpacote")->setCurrentText("Tarde");
  ASSERT_EQ(grid->topLevelItemCount(), 1);
  grid->topLevelItem(0)->setSelected(true);
  EXPECT_TRUE(child<QPushButton>(&dialog, "cmdremover")->isEnabled());
  f.prompt.answer(true);
  child<QPushButton>(&dialog, "cmdremover")->click();
  // After the yes answer the chosen row is removed; the emptied list also disables clearing, and
  // one sale remains in the table because the filter hid it.
  EXPECT_EQ(grid->topLevelItemCount(), 0);
  EXPECT_FALSE(child<QPushButton>(&dialog, "cmdlimpar")->isEnabled());
  EXPECT_EQ(f.count("Select Count(*) From Clientes_Pacotes"), 1);
}

TEST_F(PackageWindows, TheRechargeDialogSavesARuleAndRunsItWhenItCloses) {
  AutoRechargeDialog dialog(*f.server);
  auto* time = child<QTimeEdit>(&dialog, "txthorario");
  auto* condition = child<QLineEdit>(&dialog, "txtcondicao");
  auto* group = child<QComboBox>(&dialog, "cmbgrupo");
  auto* target = child<QComboBox>(&dialog, "cmbalvo");
  // Ten target choices; the comments below show that index 7 is one code and index 9 a customer
  // group.
  ASSERT_EQ(target->count(), 10);
  EXPECT_TRUE(time->isEnabled());
  EXPECT_FALSE(condition->isEnabled());  // all codes take no condition
  EXPECT_FALSE(group->isEnabled());
  // No date is asked for, and no rule is chosen that could be removed.
  EXPECT_FALSE(child<QDateEdit>(&dialog, "txtdata")->isEnabled());
  EXPECT_FALSE(child<QPushButton>(&dialog, "cmdremover")->isEnabled());
  // The day list preselects the fixture clock's weekday.
  EXPECT_EQ(child<QComboBox>(&dialog, "cmbdias")->currentText(), "Sábado");
  target->setCurrentIndex(9);  // a customer group
  EXPECT_TRUE(group->isEnabled());
  EXPECT_FALSE(condition->isEnabled());
  target->setCurrentIndex(7);  // one code
  EXPECT_TRUE(condition->isEnabled());
  // Ticking first run replaces the fixed time, so the time field is disabled.
  child<QCheckBox>(&dialog, "chkprimeira_exe")->setChecked(true);
  EXPECT_FALSE(time->isEnabled());
  // Condition 7, operation "=" and value 5,00 make up the rule shown in the list below.
  condition->setText("7");
  child<QComboBox>(&dialog, "cmboperacao")->setCurrentIndex(0);  // "="
  child<QLineEdit>(&dialog, "txtvalor")->setText("5,00");
  child<QLineEdit>(&dialog, "txtdescricao")->setText("Cinco reais");
  child<QPushButton>(&dialog, "cmdadicionar")->click();
  // No message was shown, so the rule was accepted.
  EXPECT_EQ(f.prompt.shown(), QStringList());
  auto* list = child<QListWidget>(&dialog, "lstrecargas");
  ASSERT_EQ(list->count(), 1);
  // The list line shows the day, "first verification" in place of a time, the description, the
  // operation and the value.
  EXPECT_EQ(list->item(0)->text(), "-[Sábado]-(primeira verificação): Cinco reais -> = 5,00");
  // Ticking chkmsg writes Msg=1 under [Recarga Automatica] at once, before the dialog closes.
  child<QCheckBox>(&dialog, "chkmsg")->setChecked(true);
  EXPECT_EQ(ini::read(f.shop.shop().configIni(), "Recarga Automatica", "Msg"), "1");
  captionsAndScreens(&dialog, "frmrecarga_automatica");
  EXPECT_EQ(f.field("000000000007", "Valor_Disponivel"), "1,00");  // nothing runs while the dialog is open

  // Closing runs the saved rules: the code's balance becomes 5,00, the run date is stored and
  // message 6 reports the run.
  child<QPushButton>(&dialog, "cmdsair")->click();
  EXPECT_EQ(f.field("000000000007", "Valor_Disponivel"), "5,00");
  EXPECT_EQ(db().scalar("Select Data_Exec From Recarga_Automatica").toString(), "14/03/2026");
  EXPECT_TRUE(f.prompt.showed("frmrecarga_automatica/MsgBox6"));  // told, as chkmsg asks
}

}  // namespace
