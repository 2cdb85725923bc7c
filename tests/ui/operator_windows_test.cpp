/*
 * Checks the operator windows: the login dialog, the security dialog that creates operators and
 * their restrictions, the change-of-operator dialog that hands an open cash register to another
 * operator, and the main window's cash entries as the logged-in operator's rights allow. Most
 * tests use a CashFixture that supplies the session, language, scripted prompt, operator files,
 * database and cash register. The last test builds and starts its own server, so the main window
 * and cash menu run against it. Widgets are reached by object name through child<>, and prompts
 * are recorded as form/message keys, so each expectation checks which messages appeared and in
 * what order.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTimer>

#include "station_link/server.h"
#include "store/cash/cash_movements.h"
#include "store/config/ini_file.h"
#include "support/cash_fixture.h"
#include "support/find_child.h"
#include "support/qt_app.h"
#include "support/server_fixture.h"
#include "ui/cash/cash_menu.h"
#include "ui/main_window.h"
#include "ui/operators/change_operator_dialog.h"
#include "ui/operators/login_dialog.h"
#include "ui/operators/security_dialog.h"

namespace {

class OperatorWindows : public ::testing::Test {
 protected:
  // A QApplication must exist before any dialog is constructed.
  void SetUp() override { ensureApplication(); }
  // A fresh fixture per test, so operators, files and recorded prompts never carry over from one
  // test to the next.
  CashFixture f;
};

TEST_F(OperatorWindows, LoginProposesTheLastOperatorAndRefusesAWrongPassword) {
  f.addOperator("maria", "segredo", false);
  // Stores the last operator under [Log] Usuário in the shop's config, which the dialog reads to
  // preselect "maria" in the combo box.
  GravarINI(f.shop.shop().configIni(), "Log", "Usuário", "maria");
  LoginDialog dialog(f.session, f.language, f.prompt);
  EXPECT_EQ(dialog.objectName(), "Frmsenha_adm");
  EXPECT_EQ(child<QComboBox>(&dialog, "cmboperador")->currentText(), "maria");
  child<QLineEdit>(&dialog, "txtsenha")->setText("errada");
  child<QPushButton>(&dialog, "cmdok")->click();
  // A wrong password shows exactly one message, leaves the dialog unaccepted and clears the
  // password field for another try.
  EXPECT_EQ(f.prompt.shown(), QStringList{"Frmsenha_adm/MsgBox1"});
  EXPECT_NE(dialog.result(), QDialog::Accepted);
  EXPECT_TRUE(child<QLineEdit>(&dialog, "txtsenha")->text().isEmpty());
  child<QLineEdit>(&dialog, "txtsenha")->setText("segredo");
  child<QPushButton>(&dialog, "cmdok")->click();
  // The right password accepts the dialog and logs the session in under that name.
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(f.session.name(), "maria");
}

TEST_F(OperatorWindows, SecurityDialogCreatesTheAdministratorAtFirstStart) {
  SecurityDialog dialog(f.session, f.language, f.prompt);
  EXPECT_EQ(dialog.windowTitle(), "Segurança");
  // The restriction boxes are counted by object name, chkrestricao followed by digits; there must
  // be 56.
  EXPECT_EQ(dialog.findChildren<QCheckBox*>(QRegularExpression("^chkrestricao\\d+$")).size(), 56);
  EXPECT_EQ(child<QCheckBox>(&dialog, "chkrestricao39")->text(), "39 - Alterar e excluir retiradas de caixa");
  // With no operator saved yet, the first one is proposed as administrator.
  EXPECT_TRUE(child<QCheckBox>(&dialog, "chkadministrador")->isChecked());

  child<QLineEdit>(&dialog, "txtnome")->setText("Dono");
  child<QLineEdit>(&dialog, "txtsenha")->setText("abc");
  child<QLineEdit>(&dialog, "txtconfirma")->setText("abd");
  // A confirmation that differs from the password is refused with message 12.
  child<QPushButton>(&dialog, "cmdsalvar")->click();
  EXPECT_EQ(f.prompt.shown(), QStringList{"frmsegurança_adm/MsgBox12"});
  child<QLineEdit>(&dialog, "txtconfirma")->setText("abc");
  child<QPushButton>(&dialog, "cmdsalvar")->click();
  // Matching passwords save the operator, whose file is then read back under "dono" although
  // "Dono" was typed.
  EXPECT_TRUE(f.prompt.showed("frmsegurança_adm/MsgBox13"));
  EXPECT_TRUE(f.files.read("dono")->administrator);
  EXPECT_EQ(child<QListWidget>(&dialog, "lstoperadores")->count(), 1);

  // A second operator with restriction 39.
  child<QPushButton>(&dialog, "cmdnovo")->click();
  // Once the administrator exists, a new operator starts with administrator unticked.
  EXPECT_FALSE(child<QCheckBox>(&dialog, "chkadministrador")->isChecked());
  child<QLineEdit>(&dialog, "txtnome")->setText("ana");
  child<QLineEdit>(&dialog, "txtsenha")->setText("1");
  child<QLineEdit>(&dialog, "txtconfirma")->setText("1");
  child<QCheckBox>(&dialog, "chkrestricao39")->setChecked(true);
  child<QPushButton>(&dialog, "cmdsalvar")->click();
  // Box chkrestricao39 is stored at index 38, because the captions count from 1 and the array
  // counts from 0.
  EXPECT_TRUE(f.files.restrictions("ana")[38]);
  EXPECT_FALSE(f.files.read("ana")->administrator);

  // Choosing an operator shows its ticks.
  QListWidget* list = child<QListWidget>(&dialog, "lstoperadores");
  list->setCurrentRow(1);  // dono
  // Choosing a row loads that operator's saved ticks, replacing those shown for the previous
  // choice.
  EXPECT_FALSE(child<QCheckBox>(&dialog, "chkrestricao39")->isChecked());
  list->setCurrentRow(0);  // ana
  EXPECT_TRUE(child<QCheckBox>(&dialog, "chkrestricao39")->isChecked());

  // Ticking chksenha takes effect at once, without Save: the files become password-free and
  // message 1 is shown.
  child<QCheckBox>(&dialog, "chksenha")->click();
  EXPECT_TRUE(f.files.passwordFree());
  EXPECT_TRUE(f.prompt.showed("frmsegurança_adm/MsgBox1"));
}

TEST_F(OperatorWindows, ChangeOfOperatorHandsTheCounterOver) {
  f.addOperator("ana", "1", false);
  f.addOperator("bia", "2", false);
  // Login must succeed before the register is opened, so register 1 is recorded under ana.
  ASSERT_EQ(f.session.login("ana", "1"), OperatorSession::Login::Ok);
  f.cash->Abrir_Caixa();
  // A 30,00 supply on register 1 gives the handover a total to carry over.
  CashMovements(CashMovements::Kind::Suprimento, *f.cash, f.language, f.session)
      .add({"Troco", "14/03/2026", "10:00", "30,00"}, f.prompt);
  // Forgets the prompts recorded so far, so only the dialog's own messages are checked.
  f.prompt.clear();

  ChangeOperatorDialog dialog(f.context());
  EXPECT_EQ(child<QLineEdit>(&dialog, "txtoperador_atual")->text(), "ana");
  child<QLineEdit>(&dialog, "txtsenha_atual")->setText("1");
  child<QComboBox>(&dialog, "cmbnovo")->setCurrentText("bia");
  child<QLineEdit>(&dialog, "txtsenha_nova")->setText("x");
  child<QPushButton>(&dialog, "cmdok")->click();
  // A wrong password for the incoming operator is refused with message 2 and the dialog is not
  // accepted.
  EXPECT_EQ(f.prompt.shown(), QStringList{"frmtroca_usuario/MsgBox2"});
  child<QLineEdit>(&dialog, "txtsenha_nova")->setText("2");
  child<QPushButton>(&dialog, "cmdok")->click();
  // On success register 1 keeps ana and its 30,00 total, the session switches to bia and register
  // 2 is opened.
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(dialog.openedRegister(), 2);
  EXPECT_EQ(f.session.name(), "bia");
  EXPECT_EQ(f.cash->Usuario(1), "ana");
  EXPECT_EQ(f.db->scalar("Select Total_Caixa From Registro_Caixa Where Id_Caixa=1").toString(), "30,00");
  EXPECT_TRUE(f.cash->Caixa_Aberto(2));
}

TEST_F(OperatorWindows, CashEntriesOfTheMainWindowAreServedWithTheOperatorsRights) {
  TempShop shop;
  FakeClock clock;
  ScriptedPrompt prompt;
  // The main window and cash menu need a started server, so this test builds one from its own
  // shop, clock and prompt.
  Server server(shop.shop(), clock, prompt, testServerOptions());
  ASSERT_TRUE(server.start(nullptr));
  server.operators().files().save("ana", "1", false);
  // Value-initialised, so every restriction starts cleared before the two below are set.
  OperatorFiles::Restrictions restricted{};
  restricted[28] = restricted[47] = true;  // keys 29 (start register) and 48 (security)
  server.operators().files().saveRestrictions("ana", restricted);

  MainWindow window(server);
  // Adds the cash entries to the window; before any operator logs in, every entry listed below is
  // enabled.
  installCashMenu(window, server);
  const char* entries[] = {"mnufechar_caixa",  "mnutroca_turno",      "mnusuprimento_caixa",
                           "mnuretirada_caixa", "mnucontrole_caixa",  "mnurelatorio_caixas",
                           "mnutroca_usuario",  "mnuseguranca"};
  for (const char* name : entries) {
    QAction* action = window.findChild<QAction*>(QString::fromLatin1(name));
    ASSERT_NE(action, nullptr) << name;
    EXPECT_TRUE(action->isEnabled()) << name;
  }
  // The start command is offered only while no register is open; register 1 opened at start-up.
  QAction* start = window.findChild<QAction*>("mnuiniciar_caixa");
  // Entry states are refreshed when the cash menu is about to show, so the signal is emitted by
  // hand after each change to the registers or the login.
  EXPECT_FALSE(start->isEnabled());
  ASSERT_TRUE(server.cash().close(1, "dono", ""));
  Q_EMIT window.findChild<QMenu*>("mnucaixa")->aboutToShow();
  ASSERT_TRUE(start->isEnabled());
  // Answers yes to the confirmation (message 17) that starting a register asks first.
  prompt.answer(true);
  QString opened;  // the opening amount of the new register is asked next
  // The zero-delay timer runs inside the modal loop of the opening-amount dialog, records its name
  // and closes it so that trigger() returns.
  QTimer::singleShot(0, [&opened] {
    if (QWidget* w = QApplication::activeModalWidget()) {
      opened = w->objectName();
      w->close();
    }
  });
  start->trigger();
  EXPECT_TRUE(prompt.showed("frmprincipal_adm/MsgBox17"));
  EXPECT_EQ(opened, "frmabertura_caixa");
  // Closing the amount dialog without entering a value still leaves register 2 open.
  EXPECT_TRUE(server.cash().Caixa_Aberto(2));
  Q_EMIT window.findChild<QMenu*>("mnucaixa")->aboutToShow();
  EXPECT_FALSE(start->isEnabled());
  ASSERT_TRUE(server.cash().close(2, "dono", ""));

  // A restricted operator finds the guarded entries disabled when the menu opens.
  ASSERT_EQ(server.operators().login("ana", "1"), OperatorSession::Login::Ok);
  // ana holds restrictions 29 and 48, so after this login the start and security entries are
  // disabled while the cash report stays enabled.
  Q_EMIT window.findChild<QMenu*>("mnucaixa")->aboutToShow();
  EXPECT_FALSE(window.findChild<QAction*>("mnuiniciar_caixa")->isEnabled());
  EXPECT_FALSE(window.findChild<QAction*>("mnuseguranca")->isEnabled());
  EXPECT_TRUE(window.findChild<QAction*>("mnurelatorio_caixas")->isEnabled());
}

}  // namespace
