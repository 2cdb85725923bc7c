/*
 * Tests CashRegister on a real shop schema: opening registers, computing a register's CashTotals,
 * and closing it. The totals are built from the sessions (Log), product sales, code sales,
 * withdrawals and supplies tied to that register. Closing stores those totals and the closing data
 * in the register's Registro_Caixa row. Rows reach a register through two columns: ID_Caixa, where
 * they were sold, and ID_Caixa_Pago, where they were paid. The helpers write rows straight into
 * the tables, and FakeClock supplies opening and closing times.
 */
#include <gtest/gtest.h>

#include "store/cash/cash_register.h"
#include "store/database/schema.h"
#include "store/money.h"
#include "support/fake_clock.h"
#include "support/plan_recorder.h"
#include "support/shop_database.h"

namespace {

// Decimal comma with a dot as group separator, the format every amount in these tests uses.
const RegionalFormat kRegional{u',', u'.', true};

class CashRegisterTest : public ::testing::Test {
 protected:
  void SetUp() override { db = makeShopDatabase(shop); }

  // Inserts a register that is already open, with its opening amount stored as the given text.
  void openRegister(qint64 id, const char* opening) {
    db->exec("Insert into Registro_Caixa (Id_Caixa, Data_I, Hora_I, Caixa_Aberto, Caixa_Inicial) values (?,?,?,1,?)",
             {id, "14/03/2026", "08:00:00", QString::fromUtf8(opening)});
  }
  // Inserts a session with only the columns the totals read; a QVariant() discount stores NULL.
  void session(const char* valor, const QVariant& desconto, bool pago, const char* tipo, qint64 caixa, qint64 caixaPago) {
    db->exec("Insert into Log (valor_total, Desconto, Pagamento, Tipo_Codigo, ID_Caixa, ID_Caixa_Pago) values (?,?,?,?,?,?)",
             {QString::fromUtf8(valor), desconto, pago, QString::fromUtf8(tipo), caixa, caixaPago});
  }
  // A product sale keyed by nextKey. Name and quantity default to one Refrigerante for the totals
  // tests; the stock test passes its own.
  void product(const char* valor, const QVariant& desconto, bool debito, qint64 caixa, qint64 caixaPago,
               const char* name = "Refrigerante", const char* qty = "1") {
    db->exec("Insert into Venda_Produtos (Codigo, Descrição, Quantidade, Valor_Total, Desconto, Debito, ID_Caixa, "
             "ID_Caixa_Pago) values (?,?,?,?,?,?,?,?)",
             {db->nextKey("Venda_Produtos"), QString::fromUtf8(name), QString::fromUtf8(qty), QString::fromUtf8(valor),
              desconto, debito, caixa, caixaPago});
  }
  void code(const char* valor, const QVariant& desconto, qint64 caixa) {
    db->exec("Insert into Venda_Codigos (Codigo, Valor, Desconto, ID_Caixa) values (?,?,?,?)",
             {db->nextKey("Venda_Codigos"), QString::fromUtf8(valor), desconto, caixa});
  }
  // Inserts a withdrawal or a supply, chosen by table name, into the given register.
  void movement(const char* table, const char* valor, qint64 caixa) {
    const QString t = QString::fromLatin1(table);
    db->exec(QStringLiteral("Insert into %1 (Codigo, Data, Hora, Valor, Motivo, ID_Caixa) values (?,?,?,?,?,?)").arg(t),
             {db->nextKey(t), "14/03/2026", "09:00", QString::fromUtf8(valor), "x", caixa});
  }

  // Register 3 (opening 100,00) and register 5 (opening 0): every filter of the totals.
  void fixture() {
    openRegister(3, "100,00");
    openRegister(5, "0");
    session("10,00", "1,00", true, "I", 3, 3);   // paid in its own register: 9,00
    session("5,50", QVariant(), false, "I", 3, 3);  // unpaid: 5,50
    session("20,00", QVariant(), true, "E", 3, 3);  // prepaid use: counted when the code was sold
    session("3,00", "0,00", true, "I", 5, 5);    // register 5's own: 3,00
    product("4,00", "0,40", false, 3, 3);        // paid: 3,60
    product("8,00", QVariant(), true, 3, 3);     // on credit: 8,00
    product("2,50", "0,50", false, 3, 5);        // sold in 3, paid in 5: 2,00 settled in 5
    product("12,35", QVariant(), false, 5, 5);   // 12,35
    code("15,00", "1,50", 3);                    // 13,50
    code("10,00", QVariant(), 5);                // 10,00
    movement("Retirada_Caixa", "20,00", 3);
    movement("Retirada_Caixa", "7,35", 5);
    movement("Suprimento_Caixa", "50,00", 3);
    movement("Suprimento_Caixa", "0,10", 3);
  }

  TempShop shop;
  std::unique_ptr<Database> db;
  FakeClock clock;
};

TEST_F(CashRegisterTest, FirstRegisterIsNumberOneAndOnlyOneIsOpen) {
  CashRegister cash(*db, clock, kRegional);
  // With no register yet, the current number reads 0 and nothing is open.
  EXPECT_EQ(cash.Ler_Caixa_Atual(), 0);
  EXPECT_FALSE(cash.Caixa_Aberto_Atual());
  EXPECT_EQ(cash.Abrir_Caixa(), 1);
  EXPECT_EQ(cash.current(), 1);
  EXPECT_TRUE(cash.Caixa_Aberto_Atual());
  EXPECT_EQ(cash.Data_I(1), "14/03/2026");
  // The opening date and time come from the fake clock, and a new register starts with an opening
  // amount of "0".
  EXPECT_EQ(cash.Hora_I(1), "10:00:00");
  EXPECT_EQ(cash.Caixa_Inicial(1), "0");
  EXPECT_EQ(cash.Abrir_Caixa(), 0) << "a second register while one is open";
  EXPECT_EQ(db->scalar("Select Count(*) From Registro_Caixa").toInt(), 1);
  // Absent registers read as empty.
  EXPECT_EQ(cash.Obs(9), "");
  EXPECT_EQ(cash.Caixa_Inicial(9), "0");
  EXPECT_FALSE(cash.Caixa_Aberto(9));
}

TEST_F(CashRegisterTest, TotalsFollowEveryFilter) {
  fixture();
  CashRegister cash(*db, clock, kRegional);
  const CashTotals three = cash.Calcular_Totais_Caixa(3);
  EXPECT_DOUBLE_EQ(three.caixaInicial, 100.0);
  EXPECT_DOUBLE_EQ(three.conexoesPagas, 9.0);
  EXPECT_DOUBLE_EQ(three.conexoesNaoPagas, 5.5);
  // Register 3's paid products are only 4,00 less 0,40. The 2,50 product sold here but paid in
  // register 5 counts in neither of register 3's product totals.
  EXPECT_DOUBLE_EQ(three.produtosPagos, 3.6);
  EXPECT_DOUBLE_EQ(three.produtosNaoPagos, 8.0);
  // Codes give 15,00 less 1,50; the "E" session of 20,00 adds nothing to any total.
  EXPECT_DOUBLE_EQ(three.codigosPrePagos, 13.5);
  EXPECT_DOUBLE_EQ(three.debitoQuitadoConexao, 0.0);
  EXPECT_DOUBLE_EQ(three.debitoQuitadoProduto, 0.0);
  EXPECT_DOUBLE_EQ(three.retirada, 20.0);
  EXPECT_DOUBLE_EQ(three.suprimento, 50.1);
  // entradas() is 9,00 + 3,60 + 13,50, and debitosPeriodo() is 5,50 + 8,00.
  EXPECT_DOUBLE_EQ(three.entradas(), 26.1);
  EXPECT_DOUBLE_EQ(three.debitosPeriodo(), 13.5);
  EXPECT_DOUBLE_EQ(three.totalCaixa(), 156.2);  // 100 + 26,10 + 0 + 50,10 - 20

  const CashTotals five = cash.Calcular_Totais_Caixa(5);
  EXPECT_DOUBLE_EQ(five.conexoesPagas, 3.0);
  EXPECT_DOUBLE_EQ(five.produtosPagos, 12.35);
  EXPECT_DOUBLE_EQ(five.codigosPrePagos, 10.0);
  EXPECT_DOUBLE_EQ(five.debitoQuitadoConexao, 0.0);
  // The product sold in register 3 and paid in 5 appears here as settled debt: 2,50 less 0,50.
  EXPECT_DOUBLE_EQ(five.debitoQuitadoProduto, 2.0);
  EXPECT_DOUBLE_EQ(five.debitoQuitado(), 2.0);
  EXPECT_DOUBLE_EQ(five.retirada, 7.35);
  EXPECT_DOUBLE_EQ(five.totalCaixa(), 20.0);  // 0 + 25,35 + 2,00 + 0 - 7,35
}

// A register's totals read only its own rows through the register indexes, never the whole
// history (seconds at a million rows, asked by the owner's page every few hundred milliseconds).
TEST_F(CashRegisterTest, TotalsReadTheRegistersRowsThroughItsIndexes) {
  fixture();
  for (const QString& index : schema::indexStatements()) db->exec(index);  // as every start makes them
  CashRegister cash(*db, clock, kRegional);
  // plans(table) is read below as the plans of the queries that touched each table during the
  // totals call.
  PlanRecorder recorder(*db);
  cash.Calcular_Totais_Caixa(3);
  for (const auto& [table, index] : {std::pair{"Log", "INDEX Log_Caixa"}, {"Venda_Produtos", "INDEX Venda_Produtos_Caixa"},
                                     {"Venda_Codigos", "INDEX Venda_Codigos_Caixa"}}) {
    SCOPED_TRACE(table);
    const QStringList plans = recorder.plans(QString::fromLatin1(table));
    // A table that was never queried would pass the index check with no plans, so a non-empty list
    // is asserted first.
    ASSERT_FALSE(plans.isEmpty());
    for (const QString& plan : plans) EXPECT_TRUE(plan.contains(QString::fromLatin1(index))) << plan.toStdString();
  }
}

TEST_F(CashRegisterTest, DebtPaidLaterMovesToThePayingRegister) {
  fixture();
  CashRegister cash(*db, clock, kRegional);
  // Adds an unpaid 7,00 with 0,50 off, so register 3 owes 5,50 + 6,50.
  session("7,00", "0,50", false, "I", 3, 3);
  EXPECT_DOUBLE_EQ(cash.Calcular_Totais_Caixa(3).conexoesNaoPagas, 12.0);  // 5,50 + 6,50

  // Marks it paid in register 5 and leaves ID_Caixa at 3.
  db->exec("UPDATE Log SET Pagamento=1, ID_Caixa_Pago=5 WHERE valor_total='7,00'");
  const CashTotals three = cash.Calcular_Totais_Caixa(3);
  const CashTotals five = cash.Calcular_Totais_Caixa(5);
  // Once paid elsewhere, it leaves register 3's owed total and is not counted as paid there
  // either. Register 5 counts it as settled debt, not among its own paid sessions.
  EXPECT_DOUBLE_EQ(three.conexoesNaoPagas, 5.5);
  EXPECT_DOUBLE_EQ(three.conexoesPagas, 9.0);
  EXPECT_DOUBLE_EQ(five.debitoQuitadoConexao, 6.5);
  EXPECT_DOUBLE_EQ(five.conexoesPagas, 3.0);
}

TEST_F(CashRegisterTest, ClosingStoresTheTotalsComputedAtClosing) {
  fixture();
  CashRegister cash(*db, clock, kRegional);
  // The counted amount is stored as Valor_Caixa. The expected Total_Caixa below is the same 156,20
  // computed without it.
  cash.setCountedAmount(3, 150.5);
  // Totals are taken before closing to compare with what close() stores.
  const CashTotals t = cash.Calcular_Totais_Caixa(3);
  // The closing date and time are read from the clock at close().
  clock.set(QDateTime(QDate(2026, 3, 14), QTime(22, 15, 7)));
  ASSERT_TRUE(cash.close(3, "maria", ""));

  const auto rows = db->query("Select * From Registro_Caixa Where Id_Caixa=3");
  ASSERT_EQ(rows.size(), 1u);
  const Row& r = rows.front();
  // Stored amounts have two decimals and no group separator. Debito_Quitado is the sum of its
  // connection and product parts.
  const std::pair<const char*, const char*> expected[] = {
      {"Total_Caixa", "156,20"},      {"Conexoes_Pagas", "9,00"},       {"Produtos_Pagos", "3,60"},
      {"Codigos_Pre_Pagos", "13,50"}, {"Conexoes_Nao_Pagas", "5,50"},   {"Produtos_Nao_Pagos", "8,00"},
      {"Suprimento_Caixa", "50,10"},  {"Retirada_Caixa", "20,00"},      {"Debito_Quitado", "0,00"},
      {"Debito_Quitado_Conexao", "0,00"}, {"Debito_Quitado_Produto", "0,00"}, {"Valor_Caixa", "150,50"},
      {"Data_F", "14/03/2026"},       {"Hora_F", "22:15:07"},           {"Usuario", "maria"},
      {"Obs", "------"},              {"Caixa_Inicial", "100,00"},
  };
  for (const auto& [field, value] : expected) EXPECT_EQ(r.text(field), QString::fromUtf8(value)) << field;
  EXPECT_FALSE(r.flag("Caixa_Aberto"));
  // The stored totals read back as the ones computed.
  EXPECT_DOUBLE_EQ(cash.storedTotals(3).totalCaixa(), t.totalCaixa());
  // A second close fails and does not overwrite Obs.
  EXPECT_FALSE(cash.close(3, "maria", "again")) << "a closed register is not closed twice";
  EXPECT_EQ(cash.Obs(3), "------");
}

TEST_F(CashRegisterTest, EmptyRegisterClosesAtItsOpeningAmount) {
  CashRegister cash(*db, clock, kRegional);
  const qint64 id = cash.Abrir_Caixa();
  // The opening amount reads back with the group separator ("1.234,50"), while Total_Caixa is
  // stored without it.
  cash.setOpeningAmount(id, 1234.5);
  EXPECT_EQ(cash.Caixa_Inicial(id), "1.234,50");
  ASSERT_TRUE(cash.close(id, "ana", "troco conferido"));
  const Row r = db->query("Select * From Registro_Caixa Where Id_Caixa=?", {id}).front();
  EXPECT_EQ(r.text("Total_Caixa"), "1234,50");
  for (const char* f : {"Conexoes_Pagas", "Produtos_Pagos", "Codigos_Pre_Pagos", "Suprimento_Caixa", "Retirada_Caixa"})
    EXPECT_EQ(r.text(f), "0,00") << f;
  EXPECT_EQ(r.text("Obs"), "troco conferido");
  // No counted amount was set, so Valor_Caixa stays empty.
  EXPECT_EQ(r.text("Valor_Caixa"), "");
  // Numbering continues after a closed register.
  EXPECT_EQ(cash.Abrir_Caixa(), id + 1);
}

TEST_F(CashRegisterTest, StockListCountsWhatThisRegisterSold) {
  fixture();
  // The list is expected to hold only products sold in register 3, ordered by description.
  db->exec("Insert into Produtos (Codigo, Descrição, Servico) values (1,'Refrigerante',0),(2,'Impressão',1),(3,'Bala',0)");
  product("1,00", QVariant(), false, 3, 3, "Bala", "3");
  CashRegister cash(*db, clock, kRegional);
  const auto stock = cash.stockList(3);
  ASSERT_EQ(stock.size(), 2u);
  EXPECT_EQ(stock[0].descricao, "Bala");
  EXPECT_DOUBLE_EQ(stock[0].quantidade, 3);
  EXPECT_EQ(stock[1].descricao, "Refrigerante");
  // The three include the sale paid in register 5, so the list follows ID_Caixa, where the product
  // was sold.
  EXPECT_DOUBLE_EQ(stock[1].quantidade, 3);  // three sales of one in register 3
}

}  // namespace
