/*
 * Exercises CashMovements, which records withdrawals (Retirada) or supplies (Suprimento) against
 * the open cash register. add(), edit(), remove() and search() validate their input. Each refusal
 * is reported through a prompt message under the kind's form section, and nothing is written. A
 * register must be opened with CashRegister::Abrir_Caixa before rows can be added. The logged-in
 * operator is the one named in the activity log. Trocar_Usuario is covered too: it closes the
 * current register under the outgoing operator and opens a new one for the incoming operator.
 */
#include <gtest/gtest.h>

#include "store/cash/cash_movements.h"
#include "store/cash/cash_register.h"
#include "store/operators/change_operator.h"
#include "store/config/ini_file.h"
#include "support/operator_fixture.h"
#include "support/scripted_prompt.h"
#include "support/shop_database.h"

namespace {

class CashMovementsTest : public ::testing::Test {
 protected:
  // Each test gets a fresh shop database and a logged-in operator. No register is opened here, so
  // each test opens one when it needs it.
  void SetUp() override {
    db = makeShopDatabase(f.shop);
    cash = std::make_unique<CashRegister>(*db, f.clock, f.regional);
    f.addOperator("ana", "1", false);
    ASSERT_EQ(f.session.login("ana", "1"), OperatorSession::Login::Ok);
  }

  OperatorFixture f;
  std::unique_ptr<Database> db;
  std::unique_ptr<CashRegister> cash;
  ScriptedPrompt prompt;
};

TEST_F(CashMovementsTest, AddRefusesBadInputAndWritesNothing) {
  CashMovements withdrawals(CashMovements::Kind::Retirada, *cash, f.language, f.session);
  const CashMovementInput ok{"Troco para o banco", "14/03/2026", "10:30", "25,00"};
  // Valid input is still refused while no register is open, and only MsgBox1 is shown.
  EXPECT_FALSE(withdrawals.add(ok, prompt));
  EXPECT_EQ(prompt.shown(), QStringList{"frmretirada_caixa/MsgBox1"}) << "no register open";
  cash->Abrir_Caixa();

  // Each case breaks one rule and names the single message expected for it: a blank reason, a
  // blank or out-of-range time, a non-numeric or zero amount, or an impossible day.
  struct Case {
    CashMovementInput input;
    const char* message;
  };
  const Case cases[] = {
      {{"  ", "14/03/2026", "10:30", "25,00"}, "frmretirada_caixa/MsgBox2"},
      {{"x", "14/03/2026", "  :  ", "25,00"}, "frmretirada_caixa/MsgBox3"},
      {{"x", "14/03/2026", "25:00", "25,00"}, "frmretirada_caixa/MsgBox3"},
      {{"x", "14/03/2026", "10:30", "abc"}, "frmretirada_caixa/MsgBox5"},
      {{"x", "14/03/2026", "10:30", "0,00"}, "frmretirada_caixa/MsgBox5"},
      {{"x", "31/02/2026", "10:30", "1,00"}, "frmretirada_caixa/MsgBox7"},
  };
  for (const Case& c : cases) {
    // The prompt is cleared per case so that shown() holds only that case's message.
    prompt.clear();
    EXPECT_FALSE(withdrawals.add(c.input, prompt));
    EXPECT_EQ(prompt.shown(), QStringList{QString::fromUtf8(c.message)});
  }
  // No refused case left a row behind.
  EXPECT_TRUE(withdrawals.all().empty());

  prompt.clear();
  qint64 code = 0;
  // The half-filled time mask and an amount with a group separator are both accepted; the code
  // out-parameter receives the new row's key.
  ASSERT_TRUE(withdrawals.add({"Troco", "14/03/2026", "1 :3 ", "1.025,5"}, prompt, &code));
  EXPECT_EQ(prompt.shown(), QStringList{"frmretirada_caixa/MsgBox6"});
  const auto rows = withdrawals.all();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].codigo, code);
  EXPECT_EQ(rows[0].hora, "10:30");  // blanks of the mask read as 0
  // The stored amount drops the group separator and is padded to two decimals.
  EXPECT_EQ(rows[0].valor, "1025,50");
  // The row is tied to the register that was open when it was added.
  EXPECT_EQ(rows[0].idCaixa, cash->current());
  EXPECT_TRUE(f.activityLog("ana").contains("Retirada: 1025,50 - Troco"));
}

TEST_F(CashMovementsTest, EditRemoveAndSearchByPeriod) {
  cash->Abrir_Caixa();
  CashMovements supplies(CashMovements::Kind::Suprimento, *cash, f.language, f.session);
  // These receive the keys of the three supplies, used by the edit, search and remove steps.
  qint64 a = 0, b = 0, c = 0;
  ASSERT_TRUE(supplies.add({"Moedas", "01/03/2026", "08:00", "10,00"}, prompt, &a));
  ASSERT_TRUE(supplies.add({"Notas", "10/03/2026", "09:00", "20,00"}, prompt, &b));
  ASSERT_TRUE(supplies.add({"Cofre", "20/03/2026", "09:00", "30,00"}, prompt, &c));
  EXPECT_EQ(db->scalar("Select Count(*) From Suprimento_Caixa").toInt(), 3);

  prompt.clear();
  // Code 0 matches no row, so the edit is refused with MsgBox10.
  EXPECT_FALSE(supplies.edit(0, {"x", "01/03/2026", "08:00", "1"}, prompt));
  EXPECT_TRUE(prompt.showed("frmsuprimento_caixa/MsgBox10"));
  ASSERT_TRUE(supplies.edit(b, {"Notas miúdas", "11/03/2026", "09:15", "21,5"}, prompt));

  std::vector<CashMovement> found;
  prompt.clear();
  // search() checks its dates in order: an unreadable start gives MsgBox7, an empty end MsgBox8,
  // and a start after the end MsgBox9.
  EXPECT_FALSE(supplies.search("xx", "20/03/2026", prompt, &found));
  EXPECT_FALSE(supplies.search("01/03/2026", "", prompt, &found));
  EXPECT_FALSE(supplies.search("20/03/2026", "01/03/2026", prompt, &found));
  EXPECT_EQ(prompt.shown(), QStringList({"frmsuprimento_caixa/MsgBox7", "frmsuprimento_caixa/MsgBox8",
                                          "frmsuprimento_caixa/MsgBox9"}));
  // The range includes its last day. The edited row, now on day 11, and the row of day 20 are
  // found in date order, while the row of day 1 is not.
  ASSERT_TRUE(supplies.search("05/03/2026", "20/03/2026", prompt, &found));
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0].motivo, "Notas miúdas");
  EXPECT_EQ(found[0].data, "11/03/2026");
  EXPECT_EQ(found[0].valor, "21,50");
  EXPECT_EQ(found[1].codigo, c);

  const QStringList listing = supplies.listing(found, "05/03/2026 - 20/03/2026");
  // The listing's total is 21,50 + 30,00.
  EXPECT_TRUE(listing.join('\n').contains("51,50")) << qPrintable(listing.join('\n'));

  prompt.clear();
  // An empty selection is refused with MsgBox15 before any question is asked.
  EXPECT_FALSE(supplies.remove({}, prompt));
  // MsgBox14 is the confirmation. Answering no keeps both rows; answering yes deletes them and
  // then shows MsgBox17.
  prompt.answer(false);
  EXPECT_FALSE(supplies.remove({a, c}, prompt));
  prompt.answer(true);
  ASSERT_TRUE(supplies.remove({a, c}, prompt));
  EXPECT_EQ(prompt.shown(), QStringList({"frmsuprimento_caixa/MsgBox15", "frmsuprimento_caixa/MsgBox14",
                                          "frmsuprimento_caixa/MsgBox14", "frmsuprimento_caixa/MsgBox17"}));
  EXPECT_EQ(supplies.all().size(), 1u);
  // The register's totals now see only the remaining edited supply.
  EXPECT_DOUBLE_EQ(cash->Calcular_Totais_Caixa(cash->current()).suprimento, 21.5);
}

TEST_F(CashMovementsTest, ChangeOfOperatorClosesAndOpensARegister) {
  f.addOperator("bia", "2", false);
  cash->Abrir_Caixa();
  CashMovements supplies(CashMovements::Kind::Suprimento, *cash, f.language, f.session);
  ASSERT_TRUE(supplies.add({"Troco", "14/03/2026", "10:00", "40,00"}, prompt));

  prompt.clear();
  // The arguments are the current operator's password, then the incoming user and their password.
  // Each refusal returns 0, shows its own message and leaves the register open.
  EXPECT_EQ(Trocar_Usuario(f.session, *cash, prompt, "errada", "bia", "2"), 0);
  EXPECT_EQ(Trocar_Usuario(f.session, *cash, prompt, "1", "ninguem", "2"), 0);
  EXPECT_EQ(Trocar_Usuario(f.session, *cash, prompt, "1", "bia", "3"), 0);
  EXPECT_EQ(prompt.shown(), QStringList({"frmtroca_usuario/MsgBox1", "frmtroca_usuario/MsgBox3", "frmtroca_usuario/MsgBox2"}));
  EXPECT_TRUE(cash->Caixa_Aberto(1));

  // The clock is moved so the closing time and the shift start can be checked.
  f.clock.set(QDateTime(QDate(2026, 3, 14), QTime(18, 0, 0)));
  // On success the first register is closed under the outgoing operator and register 2 is opened;
  // the expected return value equals that new register's number.
  EXPECT_EQ(Trocar_Usuario(f.session, *cash, prompt, "1", "bia", "2"), 2);
  EXPECT_FALSE(cash->Caixa_Aberto(1));
  EXPECT_EQ(cash->Usuario(1), "ana");
  // An empty observation is stored as "------".
  EXPECT_EQ(cash->Obs(1), "------");
  // The stored totals include the 40,00 supply; with an opening amount of 0, the register total
  // equals it.
  EXPECT_EQ(db->scalar("Select Suprimento_Caixa From Registro_Caixa Where Id_Caixa=1").toString(), "40,00");
  EXPECT_EQ(db->scalar("Select Total_Caixa From Registro_Caixa Where Id_Caixa=1").toString(), "40,00");
  EXPECT_TRUE(cash->Caixa_Aberto(2));
  // The session now belongs to the incoming operator, and the shop config records that operator
  // with the shift start taken from the clock.
  EXPECT_EQ(f.session.name(), "bia");
  const QString ini = f.shop.shop().configIni();
  EXPECT_EQ(LerINI(ini, "Troca_Turno", "Usuario"), "bia");
  EXPECT_EQ(LerINI(ini, "Troca_Turno", "Inicio"), "18:00");
  EXPECT_EQ(LerINI(ini, "Log", "Usuário"), "bia");
}

}  // namespace

namespace {

// Rows of a closed register are part of its stored totals: they stay as they were closed.
TEST_F(CashMovementsTest, RowsOfAClosedRegisterCanNeitherChangeNorGo) {
  // Both kinds run on the shared register. Each pass ends with its register closed, so the next
  // pass's Abrir_Caixa can open a new one while only one may be open.
  for (const auto kind : {CashMovements::Kind::Retirada, CashMovements::Kind::Suprimento}) {
    CashMovements movements(kind, *cash, f.language, f.session);
    const QString section = movements.section();
    // Abrir_Caixa returns the number of the register it opened, which is used below to close it.
    const qint64 first = cash->Abrir_Caixa();
    qint64 old = 0, recent = 0;
    ASSERT_TRUE(movements.add({"Troco", "14/03/2026", "10:30", "25,00"}, prompt, &old));
    ASSERT_TRUE(cash->close(first, "ana", ""));
    cash->Abrir_Caixa();
    ASSERT_TRUE(movements.add({"Troco", "14/03/2026", "11:30", "5,00"}, prompt, &recent));
    prompt.clear();
    // The row belongs to the closed register, so the edit is refused with MsgBox18.
    EXPECT_FALSE(movements.edit(old, {"Outro", "14/03/2026", "10:30", "99,00"}, prompt));
    // A selection mixing rows of the open and the closed register is refused whole. MsgBox18 is
    // shown with no confirmation asked, and both rows remain.
    EXPECT_FALSE(movements.remove({recent, old}, prompt));
    EXPECT_EQ(prompt.shown(), QStringList({section + "/MsgBox18", section + "/MsgBox18"}));
    EXPECT_EQ(movements.all().size(), 2u);
    // The closed register's row keeps its original amount.
    EXPECT_EQ(movements.all().front().valor, "25,00");
    // The open register's rows still change.
    prompt.clear();
    EXPECT_TRUE(movements.edit(recent, {"Troco", "14/03/2026", "11:30", "6,00"}, prompt));
    ASSERT_TRUE(cash->close(cash->current(), "ana", ""));
  }
}

}  // namespace
