#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include "station_link/server.h"
#include "store/cash/cash_register.h"
#include "store/cash/register_commands.h"
#include "store/database/database.h"
#include "store/operators/operator_files.h"
#include "store/operators/operator_session.h"
#include "store/operators/startup_steps.h"
#include "support/cash_fixture.h"
#include "support/find_child.h"
#include "support/qt_app.h"
#include "support/server_fixture.h"
#include "ui/cash/amount_dialog.h"
#include "ui/cash/closing_dialog.h"
#include "ui/cash/movements_dialog.h"
#include "ui/operators/change_operator_dialog.h"
#include "ui/operators/login_dialog.h"
#include "ui/operators/security_dialog.h"

namespace {

void type(QWidget* window, const char* field, const QString& text) { child<QLineEdit>(window, field)->setText(text); }
void click(QWidget* window, const char* button) { child<QPushButton>(window, button)->click(); }

// The owner at the start-up windows, working the real windows.
class OwnerAtStartUp final : public StartupDialogs {
 public:
  OwnerAtStartUp(Server& server) : server_(server) {}
  bool login(OperatorSession& session) override {
    ++logins;
    LoginDialog dialog(session, server_.language(), server_.prompt());
    type(&dialog, "txtsenha", "segredo");
    click(&dialog, "cmdok");
    return dialog.result() == QDialog::Accepted;
  }
  void createFirstOperator(OperatorSession& session) override {
    SecurityDialog dialog(session, server_.language(), server_.prompt());
    type(&dialog, "txtnome", "dono");
    type(&dialog, "txtsenha", "segredo");
    type(&dialog, "txtconfirma", "segredo");
    click(&dialog, "cmdsalvar");
  }
  void openingAmount(CashRegister& cash, qint64 id) override {
    AmountDialog dialog(AmountDialog::Kind::Opening, context(cash), id);
    type(&dialog, "txtvalor", "100,00");
    click(&dialog, "cmdok");
  }
  CashContext context(CashRegister& cash) {
    return {cash, server_.operators(), server_.language(), server_.prompt(), server_.shop()};
  }

  int logins = 0;

 private:
  Server& server_;
};

TEST(ShopDay, FirstStartLoginCashDayAndHandOver) {
  ensureApplication();
  TempShop shop;
  QTemporaryDir out;
  FakeClock clock;
  ScriptedPrompt prompt;
  const Server::Options options = testServerOptions();
  {
    Server first(shop.shop(), clock, prompt, options);
    OwnerAtStartUp owner(first);
    first.setStartupDialogs(&owner);
    ASSERT_TRUE(first.start(nullptr));
    EXPECT_EQ(first.operators().name(), "dono");
    EXPECT_TRUE(first.operators().administrator());
    EXPECT_EQ(first.cash().Caixa_Inicial(1), "100,00");
  }

  Server server(shop.shop(), clock, prompt, options);
  OwnerAtStartUp owner(server);
  server.setStartupDialogs(&owner);
  ASSERT_TRUE(server.start(nullptr));
  EXPECT_EQ(owner.logins, 1) << "the next start asks for the login";
  CashRegister& cash = server.cash();
  EXPECT_EQ(cash.current(), 1) << "the open register is kept";
  CashContext context = owner.context(cash);

  {
    MovementsDialog supplies(CashMovements::Kind::Suprimento, context);
    type(&supplies, "txtmotivo", "Troco");
    type(&supplies, "txtvalor", "50");
    click(&supplies, "cmdadicionar");
    MovementsDialog withdrawals(CashMovements::Kind::Retirada, context);
    type(&withdrawals, "txtmotivo", "Banco");
    type(&withdrawals, "txtvalor", "20,00");
    click(&withdrawals, "cmdadicionar");
  }
  {
    ClosingDialog closing(ClosingDialog::Mode::Close, context, 1);
    EXPECT_EQ(child<QLineEdit>(&closing, "txttotal_caixa")->text(), "130,00");
    closing.targets().pdfPath = out.filePath("day.pdf");
    click(&closing, "cmdimprimir");
    EXPECT_TRUE(pdfText(out.filePath("day.pdf")).contains("130,00"));
    closing.targets().savePath = out.filePath("day.xlsx");
    closing.targets().openExports = false;
    click(&closing, "cmdexportar");
    EXPECT_GT(QFile(out.filePath("day.xlsx")).size(), 0);
    prompt.answer(true);
    click(&closing, "cmdfechar");
    EXPECT_EQ(server.database().scalar("Select Total_Caixa From Registro_Caixa Where Id_Caixa=1").toString(), "130,00");
  }
  {
    SecurityDialog security(server.operators(), server.language(), prompt);
    click(&security, "cmdnovo");
    type(&security, "txtnome", "bia");
    type(&security, "txtsenha", "2");
    type(&security, "txtconfirma", "2");
    click(&security, "cmdsalvar");
    ASSERT_TRUE(server.operators().files().exists("bia"));
  }
  prompt.answer(true);
  const qint64 second = cash_commands::startRegister(cash, prompt);
  ASSERT_EQ(second, 2);
  {
    ChangeOperatorDialog change(context);
    type(&change, "txtsenha_atual", "segredo");
    child<QComboBox>(&change, "cmbnovo")->setCurrentText("bia");
    type(&change, "txtsenha_nova", "2");
    click(&change, "cmdok");
    EXPECT_EQ(change.openedRegister(), 3);
  }
  EXPECT_EQ(server.operators().name(), "bia");
  EXPECT_EQ(cash.Usuario(2), "dono");
  EXPECT_FALSE(cash.Caixa_Aberto(2));
  EXPECT_TRUE(cash.Caixa_Aberto(3));
}

}  // namespace
