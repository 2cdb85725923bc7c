#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

#include "station_link/server.h"
#include "store/cash/cash_movements.h"
#include "store/config/ini_file.h"
#include "support/server_fixture.h"
#include "support/cash_fixture.h"
#include "support/find_child.h"
#include "support/qt_app.h"
#include "ui/cash/cash_menu.h"
#include "ui/main_window.h"
#include "ui/operators/change_operator_dialog.h"
#include "ui/operators/login_dialog.h"
#include "ui/operators/security_dialog.h"

namespace {

class OperatorWindows : public ::testing::Test {
 protected:
  void SetUp() override { ensureApplication(); }
  CashFixture f;
};

TEST_F(OperatorWindows, LoginProposesTheLastOperatorAndRefusesAWrongPassword) {
  f.addOperator("maria", "segredo", false);
  GravarINI(f.shop.shop().configIni(), "Log", "Usuário", "maria");
  LoginDialog dialog(f.session, f.language, f.prompt);
  EXPECT_EQ(dialog.objectName(), "Frmsenha_adm");
  EXPECT_EQ(child<QComboBox>(&dialog, "cmboperador")->currentText(), "maria");
  child<QLineEdit>(&dialog, "txtsenha")->setText("errada");
  child<QPushButton>(&dialog, "cmdok")->click();
  EXPECT_EQ(f.prompt.shown(), QStringList{"Frmsenha_adm/MsgBox1"});
  EXPECT_NE(dialog.result(), QDialog::Accepted);
  EXPECT_TRUE(child<QLineEdit>(&dialog, "txtsenha")->text().isEmpty());
  child<QLineEdit>(&dialog, "txtsenha")->setText("segredo");
  child<QPushButton>(&dialog, "cmdok")->click();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(f.session.name(), "maria");
}

TEST_F(OperatorWindows, SecurityDialogCreatesTheAdministratorAtFirstStart) {
  SecurityDialog dialog(f.session, f.language, f.prompt);
  EXPECT_EQ(dialog.windowTitle(), "Segurança");
  EXPECT_EQ(dialog.findChildren<QCheckBox*>(QRegularExpression("^chkrestricao\\d+$")).size(), 56);
  EXPECT_EQ(child<QCheckBox>(&dialog, "chkrestricao39")->text(), "39 - Alterar e excluir retiradas de caixa");
  EXPECT_TRUE(child<QCheckBox>(&dialog, "chkadministrador")->isChecked());

  child<QLineEdit>(&dialog, "txtnome")->setText("Dono");
  child<QLineEdit>(&dialog, "txtsenha")->setText("abc");
  child<QLineEdit>(&dialog, "txtconfirma")->setText("abd");
  child<QPushButton>(&dialog, "cmdsalvar")->click();
  EXPECT_EQ(f.prompt.shown(), QStringList{"frmsegurança_adm/MsgBox12"});
  child<QLineEdit>(&dialog, "txtconfirma")->setText("abc");
  child<QPushButton>(&dialog, "cmdsalvar")->click();
  EXPECT_TRUE(f.prompt.showed("frmsegurança_adm/MsgBox13"));
  EXPECT_TRUE(f.files.read("dono")->administrator);
  EXPECT_EQ(child<QListWidget>(&dialog, "lstoperadores")->count(), 1);

  // A second operator with restriction 39.
  child<QPushButton>(&dialog, "cmdnovo")->click();
  EXPECT_FALSE(child<QCheckBox>(&dialog, "chkadministrador")->isChecked());
  child<QLineEdit>(&dialog, "txtnome")->setText("ana");
  child<QLineEdit>(&dialog, "txtsenha")->setText("1");
  child<QLineEdit>(&dialog, "txtconfirma")->setText("1");
  child<QCheckBox>(&dialog, "chkrestricao39")->setChecked(true);
  child<QPushButton>(&dialog, "cmdsalvar")->click();
  EXPECT_TRUE(f.files.restrictions("ana")[38]);
  EXPECT_FALSE(f.files.read("ana")->administrator);

  // Choosing an operator shows its ticks.
  QListWidget* list = child<QListWidget>(&dialog, "lstoperadores");
  list->setCurrentRow(1);  // dono
  EXPECT_FALSE(child<QCheckBox>(&dialog, "chkrestricao39")->isChecked());
  list->setCurrentRow(0);  // ana
  EXPECT_TRUE(child<QCheckBox>(&dialog, "chkrestricao39")->isChecked());

  child<QCheckBox>(&dialog, "chksenha")->click();
  EXPECT_TRUE(f.files.passwordFree());
  EXPECT_TRUE(f.prompt.showed("frmsegurança_adm/MsgBox1"));
}

TEST_F(OperatorWindows, ChangeOfOperatorHandsTheCounterOver) {
  f.addOperator("ana", "1", false);
  f.addOperator("bia", "2", false);
  ASSERT_EQ(f.session.login("ana", "1"), OperatorSession::Login::Ok);
  f.cash->Abrir_Caixa();
  CashMovements(CashMovements::Kind::Suprimento, *f.cash, f.language, f.session)
      .add({"Troco", "14/03/2026", "10:00", "30,00"}, f.prompt);
  f.prompt.clear();

  ChangeOperatorDialog dialog(f.context());
  EXPECT_EQ(child<QLabel>(&dialog, "txtoperador_atual")->text(), "ana");
  child<QLineEdit>(&dialog, "txtsenha_atual")->setText("1");
  child<QComboBox>(&dialog, "cmbnovo")->setCurrentText("bia");
  child<QLineEdit>(&dialog, "txtsenha_nova")->setText("x");
  child<QPushButton>(&dialog, "cmdok")->click();
  EXPECT_EQ(f.prompt.shown(), QStringList{"frmtroca_usuario/MsgBox2"});
  child<QLineEdit>(&dialog, "txtsenha_nova")->setText("2");
  child<QPushButton>(&dialog, "cmdok")->click();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(dialog.openedRegister(), 2);
  EXPECT_EQ(f.session.name(), "bia");
  EXPECT_EQ(f.cash->Usuario(1), "ana");
  EXPECT_EQ(f.db->scalar("Select Total_Caixa From Registro_Caixa Where Id_Caixa=1").toString(), "30,00");
  EXPECT_TRUE(f.cash->Caixa_Aberto(2));
}

TEST_F(OperatorWindows, CashMenuIsInstalledInTheMainWindow) {
  TempShop shop;
  FakeClock clock;
  ScriptedPrompt prompt;
  Server server(shop.shop(), clock, prompt, testServerOptions());
  ASSERT_TRUE(server.start(nullptr));
  MainWindow window(server);
  installCashMenu(window, server);
  for (const char* name : {"mnuiniciar_caixa", "mnufechar_caixa", "mnutroca_turno", "mnusuprimento_caixa",
                           "mnuretirada_caixa", "mnurelatorio_caixas", "mnutroca_usuario", "mnuseguranca"}) {
    const auto actions = window.findChildren<QAction*>(QString::fromLatin1(name));
    ASSERT_EQ(actions.size(), 1) << name;  // the window's own entry, now in use
    EXPECT_TRUE(actions[0]->isEnabled()) << name;
    EXPECT_FALSE(actions[0]->text().isEmpty()) << name;
  }
  EXPECT_EQ(window.findChildren<QMenu*>("mnucaixa").size(), 1);
  // The start command refuses while register 1 (opened at start-up) is open.
  prompt.answer(true);
  window.findChild<QAction*>("mnuiniciar_caixa")->trigger();
  EXPECT_EQ(prompt.shown(), QStringList({"frmprincipal_adm/MsgBox17", "frmprincipal_adm/MsgBox18"}));
}

}  // namespace
