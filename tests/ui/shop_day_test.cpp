/*
 * Runs whole working days through the real windows rather than through the store calls alone. The
 * first test starts a Server twice on the same shop files: OwnerAtStartUp answers the start-up
 * callbacks, which create the owner, log in and open the first register. The same test then closes
 * that register with its movements, adds an operator and hands the counter over. The second test,
 * on a StationLinkFixture, makes code sales, a credit withdrawal, money movements and a
 * station-driven unpaid use, then checks every figure the closing stores against sums worked by
 * hand.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QTemporaryDir>

#include "integration/station_link_fixture.h"
#include "station_link/server.h"
#include "station_link/station_running_codes.h"
#include "store/cash/cash_movements.h"
#include "store/cash/stored_text.h"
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
#include "ui/codes/code_windows.h"
#include "ui/codes/new_code_dialogs.h"
#include "ui/codes/sale_dialogs.h"
#include "ui/operators/change_operator_dialog.h"
#include "ui/operators/login_dialog.h"
#include "ui/operators/security_dialog.h"

namespace {

// Both helpers find a child of the window by its object name and act on it as a user would.
void type(QWidget* window, const char* field, const QString& text) { child<QLineEdit>(window, field)->setText(text); }
void click(QWidget* window, const char* button) { child<QPushButton>(window, button)->click(); }

// A supply or withdrawal of money typed into its window.
void addMovement(CashMovements::Kind kind, const CashContext& context, const char* motivo, const char* valor) {
  // The dialog is destroyed when the helper returns, so each movement is written before the next
  // call.
  MovementsDialog window(kind, context);
  type(&window, "txtmotivo", motivo);
  type(&window, "txtvalor", valor);
  click(&window, "cmdadicionar");
}

// The owner at the start-up windows, working the real windows.
class OwnerAtStartUp final : public StartupDialogs {
 public:
  // Holds the server so that each dialog gets its language and prompt, and so that context() can
  // assemble a CashContext.
  OwnerAtStartUp(Server& server) : server_(server) {}
  bool login(OperatorSession& session) override {
    // Counted so the test can check how often the server asked for a login on a start.
    ++logins;
    LoginDialog dialog(session, server_.language(), server_.prompt());
    type(&dialog, "txtsenha", "segredo");
    click(&dialog, "cmdok");
    return dialog.result() == QDialog::Accepted;
  }
  // On the first start the owner "dono" is created with password "segredo", which login() types
  // later.
  void createFirstOperator(OperatorSession& session) override {
    SecurityDialog dialog(session, server_.language(), server_.prompt());
    type(&dialog, "txtnome", "dono");
    type(&dialog, "txtsenha", "segredo");
    type(&dialog, "txtconfirma", "segredo");
    click(&dialog, "cmdsalvar");
  }
  // The amount returned here becomes the new register's Caixa_Inicial, "100,00" in the test.
  std::optional<double> openingAmount(CashRegister& cash, qint64 id) override {
    AmountDialog dialog(AmountDialog::Kind::NewRegister, context(cash), id);
    type(&dialog, "txtvalor", "100,00");
    click(&dialog, "cmdok");
    return dialog.amount();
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
    // The first server lives in its own scope so it is gone before the second one opens the same
    // shop files.
    Server first(shop.shop(), clock, prompt, options);
    OwnerAtStartUp owner(first);
    first.setStartupDialogs(&owner);
    ASSERT_TRUE(first.start(nullptr));
    EXPECT_EQ(first.operators().name(), "dono");
    EXPECT_TRUE(first.operators().administrator());
    // Register 1 was opened with the amount typed by openingAmount().
    EXPECT_EQ(first.cash().Caixa_Inicial(1), "100,00");
  }

  Server server(shop.shop(), clock, prompt, options);
  OwnerAtStartUp owner(server);
  server.setStartupDialogs(&owner);
  ASSERT_TRUE(server.start(nullptr));
  // This second start had the owner already on file, so it went straight to a single login.
  EXPECT_EQ(owner.logins, 1) << "the next start asks for the login";
  CashRegister& cash = server.cash();
  EXPECT_EQ(cash.current(), 1) << "the open register is kept";
  CashContext context = owner.context(cash);

  // "50" without decimals is accepted, and the closing below gives 100,00 + 50,00 - 20,00 =
  // 130,00.
  addMovement(CashMovements::Kind::Suprimento, context, "Troco", "50");
  addMovement(CashMovements::Kind::Retirada, context, "Banco", "20,00");
  {
    ClosingDialog closing(ClosingDialog::Mode::Close, context, 1);
    EXPECT_EQ(child<QLineEdit>(&closing, "txttotal_caixa")->text(), "130,00");
    // Printing goes to a PDF file here, which the next line searches for the total.
    closing.targets().pdfPath = out.filePath("day.pdf");
    click(&closing, "cmdimprimir");
    EXPECT_TRUE(pdfText(out.filePath("day.pdf")).contains("130,00"));
    closing.targets().savePath = out.filePath("day.xlsx");
    // Keeps the exported spreadsheet from being opened after it is written.
    closing.targets().openExports = false;
    click(&closing, "cmdexportar");
    EXPECT_GT(QFile(out.filePath("day.xlsx")).size(), 0);
    // Closing asks for confirmation, so the answer is queued first.
    prompt.answer(true);
    click(&closing, "cmdfechar");
    EXPECT_EQ(server.database().scalar("Select Total_Caixa From Registro_Caixa Where Id_Caixa=1").toString(), "130,00");
  }
  {
    // The new operator "bia" gets password "2", which the hand-over below types.
    SecurityDialog security(server.operators(), server.language(), prompt);
    click(&security, "cmdnovo");
    type(&security, "txtnome", "bia");
    type(&security, "txtsenha", "2");
    type(&security, "txtconfirma", "2");
    click(&security, "cmdsalvar");
    ASSERT_TRUE(server.operators().files().exists("bia"));
  }
  prompt.answer(true);
  // The prompt answered just before confirms starting a new register, which is register 2.
  const qint64 second = cash_commands::startRegister(cash, prompt);
  ASSERT_EQ(second, 2);
  {
    // The context still refers to the same CashRegister, so the hand-over works on the register
    // opened just above.
    ChangeOperatorDialog change(context);
    type(&change, "txtsenha_atual", "segredo");
    child<QComboBox>(&change, "cmbnovo")->setCurrentText("bia");
    type(&change, "txtsenha_nova", "2");
    click(&change, "cmdok");
    // The hand-over opens register 3 for "bia" and closes register 2, which stays recorded under
    // "dono", as the next checks show.
    EXPECT_EQ(change.openedRegister(), 3);
  }
  EXPECT_EQ(server.operators().name(), "bia");
  EXPECT_EQ(cash.Usuario(2), "dono");
  EXPECT_FALSE(cash.Caixa_Aberto(2));
  EXPECT_TRUE(cash.Caixa_Aberto(3));
}

}  // namespace

namespace {

// A day at the counter worked through the windows, with a post-paid use that a reference
// station opens (InserirLog) and ends (Atualizar) unpaid; the closing's figures are the ones
// computed by hand below.
class ShopDayFigures : public StationLinkFixture {};

// Each top-level row is selected only when its Qt::UserRole data equals the code, and every other
// row is deselected, so the dialog sees one chosen code.
void select(QTreeWidget* list, const QString& code) {
  for (int i = 0; i < list->topLevelItemCount(); ++i)
    list->topLevelItem(i)->setSelected(list->topLevelItem(i)->data(0, Qt::UserRole).toString() == code);
}

TEST_F(ShopDayFigures, ClosingFiguresMatchAHandComputedDay) {
  startServer();
  StationRunningCodes running(link());
  Database& db = server->database();
  CashRegister& cash = server->cash();
  const qint64 id = cash.current();
  ASSERT_TRUE(cash.Caixa_Aberto(id));
  CashContext context{cash, server->operators(), server->language(), prompt, server->shop()};
  // The discount reason with code 77 is inserted so the sale can pick it by its data value.
  db.exec("Insert into Descontos (Codigo, Motivo_Desconto, Fixo, Relativo, Absoluto) values (77,'AMIGO',0,'0','0,00')");

  {  // opening amount: 100,00
    // The register is already open (checked above), and this window sets the Caixa_Inicial that
    // the closing later reports as 100,00.
    AmountDialog opening(AmountDialog::Kind::Opening, context, id);
    type(&opening, "txtvalor", "100,00");
    click(&opening, "cmdok");
  }
  {  // a new expiring code of 10,00, sold to a walk-in for 10,00 less 1,50 of discount: codes +8,50
    SingleCodeDialog newCode(codeContext(*server, &running));
    type(&newCode, "txtcodigo", "1");
    type(&newCode, "txtvalor", "10,00");
    type(&newCode, "txturl", "www.loja.com");
    click(&newCode, "cmdadicionar");
    SaleDialog sale(codeContext(*server, &running));
    // The code row is stored as 000000000001, the twelve-digit form of the "1" typed when it was
    // created.
    select(child<QTreeWidget>(&sale, "lista"), "000000000001");
    type(&sale, "txtvalor", "10,00");
    child<QCheckBox>(&sale, "chkdesconto")->setChecked(true);
    auto* reasons = child<QComboBox>(&sale, "txtmotivo");
    reasons->setCurrentIndex(reasons->findData(77));
    type(&sale, "txtvalor_desconto", "1,50");
    prompt.answer(true);
    click(&sale, "cmdfinalizar");
    // The last prompt shown must be this message for the sale to count as finished.
    ASSERT_EQ(prompt.shown().last(), "frmvenda_codigos/MsgBox12");
    // a recharge of 5,00 without discount: codes +5,00
    child<QCheckBox>(&sale, "chkdesconto")->setChecked(false);
    child<QRadioButton>(&sale, "optrecarregamento")->setChecked(true);
    select(child<QTreeWidget>(&sale, "lista"), "000000000001");
    type(&sale, "txtvalor", "5,00");
    prompt.answer(true);
    click(&sale, "cmdfinalizar");
    ASSERT_EQ(prompt.shown().last(), "frmvenda_codigos/MsgBox12");
  }
  {  // 2,00 of credit given back: codes -2,00
    WithdrawalDialog withdrawal(codeContext(*server, &running));
    select(child<QTreeWidget>(&withdrawal, "lista"), "000000000001");
    type(&withdrawal, "txtvalor", "2,00");
    prompt.answer(true);
    click(&withdrawal, "cmdfinalizar");
    ASSERT_EQ(prompt.shown().last(), "frmretirar_creditos/MsgBox8");
  }
  // supplies 50,00, withdrawals 20,00
  addMovement(CashMovements::Kind::Suprimento, context, "Troco", "50,00");
  addMovement(CashMovements::Kind::Retirada, context, "Banco", "20,00");

  // A post-paid use of an hour, 12,00, opened and ended by the station and left unpaid.
  StationProcess station(port, QStringLiteral("127.0.0.11"));
  ASSERT_TRUE(station.waitFor(QStringLiteral("station=01")));
  station.command(QStringLiteral("send <reqspd><Script>InserirLog</Script><Insert><Codigo_Acesso>000000000009"
                                 "</Codigo_Acesso><hora_i>10:00:00</hora_i><Tipo_Codigo>I</Tipo_Codigo></Insert></reqspd>"));
  // The server's reply to InserirLog reports one inserted row.
  ASSERT_TRUE(station.waitFor(QStringLiteral("<Insert>1</Insert>"))) << station.output().toStdString();
  // The Log key of the new use is needed for the UPDATE and for the check after closing.
  const qint64 key = db.scalar("Select codigo From Log Where Codigo_Acesso='000000000009'").toLongLong();
  // Setting status 'N' with valor_total '12,00' leaves the use ended and unpaid, which is what
  // Conexoes_Nao_Pagas later shows.
  station.command(QStringLiteral("send <reqspd><Script>Atualizar</Script><Update>UPDATE Log SET hora_f='11:00:00', "
                                 "tempo_total='01:00:00', valor_total='12,00', status='N' WHERE codigo=%1</Update></reqspd>")
                      .arg(key));
  ASSERT_TRUE(station.waitFor(QStringLiteral("<Update>1</Update>"))) << station.output().toStdString();

  // By hand: codes 10,00 - 1,50 + 5,00 - 2,00 = 11,50; register 100,00 + 11,50 + 50,00 - 20,00 = 141,50;
  // connections not paid 12,00.
  ClosingDialog closing(ClosingDialog::Mode::Close, context, id);
  EXPECT_EQ(child<QLineEdit>(&closing, "txttotal_caixa")->text(), "141,50");
  // A supply of 10,00 written while the closing window is open is stamped with this register and
  // counted in what is stored: 151,50.
  ASSERT_TRUE(CashMovements(CashMovements::Kind::Suprimento, cash, server->language(), server->operators())
                  .add({"Troco", stored::date(clock.today(), server->regional()), "10:30", "10,00"}, prompt));
  prompt.answer(true);
  click(&closing, "cmdfechar");
  // The row read here is the one that closing wrote for this register.
  const Row r = db.query("Select * From Registro_Caixa Where Id_Caixa=?", {id}).front();
  const std::pair<const char*, const char*> expected[] = {
      {"Caixa_Inicial", "100,00"},     {"Codigos_Pre_Pagos", "11,50"}, {"Conexoes_Pagas", "0,00"},
      {"Conexoes_Nao_Pagas", "12,00"}, {"Produtos_Pagos", "0,00"},     {"Produtos_Nao_Pagos", "0,00"},
      {"Suprimento_Caixa", "60,00"},   {"Retirada_Caixa", "20,00"},     {"Debito_Quitado", "0,00"},
      {"Total_Caixa", "151,50"},
  };
  for (const auto& [field, value] : expected) EXPECT_EQ(r.text(field), QString::fromUtf8(value)) << field;
  EXPECT_FALSE(r.flag("Caixa_Aberto"));
  // Closing stamps the unpaid use's Log row with the register that counted it.
  EXPECT_EQ(db.scalar("Select ID_Caixa_Pago From Log Where codigo=?", {key}).toLongLong(), id);
}

}  // namespace
