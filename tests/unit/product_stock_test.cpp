/*
 * Checks stock replenishment, the delivery history and the stock reports built from it.
 * Replenishing validates its input, then both writes a Controle_Estoque row and raises the
 * product's stock; the history functions only read and filter those rows, and deleting entries
 * removes rows without undoing the stock change. The last test covers the short-products list and
 * the per-customer bought list read from Venda_Produtos.
 */
#include <gtest/gtest.h>

#include "store/products/stock.h"
#include "support/product_fixture.h"

namespace {

using products::Replenishment;

TEST(ProductStock, ReplenishingRecordsTheDeliveryAndRaisesTheStock) {
  ProductFixture f;
  // Starts below zero so the accepted delivery below shows the stock is added to, not replaced.
  f.addProduct("CHOCOLATE", "-1", "1,00");
  f.addProduct("XEROX", "0", "0,20", "", "", true);
  f.prompt.clear();
  struct Case {
    Replenishment in;
    const char* key;
  } cases[] = {
      {{"XEROX", "5", "", "", "1,00"}, "MsgBox1"},  // a service has no stock
      {{"NADA", "5", "", "", "1,00"}, "MsgBox1"},
      {{"CHOCOLATE", "0", "", "", "1,00"}, "MsgBox2"},
      {{"CHOCOLATE", "2,5", "", "", "1,00"}, "MsgBox2"},
      {{"CHOCOLATE", "5", QString(21, u'1'), "", "1,00"}, "MsgBox3"},
      {{"CHOCOLATE", "5", "", "", "-1"}, "MsgBox4"},
      {{"CHOCOLATE", "5", "", "", "1000,00"}, "MsgBox4"},
  };
  for (const Case& c : cases) {
    f.prompt.clear();
    EXPECT_FALSE(products::replenish(f.productContext(), c.in)) << c.key;
    EXPECT_EQ(f.prompt.shown(), QStringList{QStringLiteral("frmrepor_estoque/") + QString::fromLatin1(c.key)});
  }
  // None of the refused deliveries wrote a history row.
  EXPECT_EQ(f.count("Select Count(*) From Controle_Estoque"), 0);
  f.prompt.clear();
  ASSERT_TRUE(products::replenish(f.productContext(), {"CHOCOLATE", "12", "NF-1", "", "0,80"}));
  EXPECT_EQ(f.prompt.shown(), QStringList{"frmrepor_estoque/MsgBox6"});
  // -1 plus the 12 delivered gives 11.
  EXPECT_EQ(f.stock("CHOCOLATE"), "11");
  const Row r = f.db().query("Select * From Controle_Estoque").front();
  // An empty supplier is stored as dashes.
  EXPECT_EQ(r.text("Fornecedor"), "------");
  EXPECT_EQ(r.text("Valor_Unitario"), "0,80");
  EXPECT_EQ(r.text("Qtde"), "12");
}

TEST(ProductStock, TheHistoryFiltersTotalsAndDeletesWithoutTouchingTheStock) {
  ProductFixture f;
  f.addProduct("CHOCOLATE", "0", "1,00");
  f.addProduct("CHICLETE", "0", "0,50");
  ASSERT_TRUE(products::replenish(f.productContext(), {"CHOCOLATE", "10", "1", "Doces SA", "0,80"}));
  // Moves the clock to the following month so the last two deliveries fall in a different month
  // from the first.
  f.clock.set(QDateTime(QDate(2026, 4, 2), QTime(9, 0)));
  ASSERT_TRUE(products::replenish(f.productContext(), {"CHICLETE", "100", "2", "Balas Ltda", "0,10"}));
  ASSERT_TRUE(products::replenish(f.productContext(), {"CHOCOLATE", "5", "3", "Doces SA", "0,90"}));
  const RegionalFormat& regional = f.server->regional();

  products::StockFilter all;
  auto history = products::stockHistory(f.db(), regional, all);
  ASSERT_EQ(history.size(), 3u);
  const auto totals = products::stockTotals(history, regional);
  // 10 + 100 + 5 units; the cost sums quantity times unit price per row.
  EXPECT_EQ(totals.quantity, 115);
  EXPECT_DOUBLE_EQ(totals.cost, 22.5);  // 8,00 + 10,00 + 4,50

  products::StockFilter april;
  april.date.kind = DateFilter::Kind::Month;
  april.date.from = QDate(2026, 4, 1);
  EXPECT_EQ(products::stockHistory(f.db(), regional, april).size(), 2u);
  products::StockFilter period;
  period.date.kind = DateFilter::Kind::Period;
  period.date.from = QDate(2026, 3, 1);
  period.date.to = QDate(2026, 3, 31);
  // The period holds only the first delivery, made before the clock moved.
  EXPECT_EQ(products::stockHistory(f.db(), regional, period).size(), 1u);
  products::StockFilter byName;
  byName.descricao = "CHOC";
  // Text filters match part of the field, so both chocolate deliveries are found.
  EXPECT_EQ(products::stockHistory(f.db(), regional, byName).size(), 2u);
  products::StockFilter bySupplier;
  bySupplier.fornecedor = "Bal";
  EXPECT_EQ(products::stockHistory(f.db(), regional, bySupplier).size(), 1u);
  products::StockFilter wildcard;
  wildcard.descricao = "%";  // typed text is matched literally
  // A percent sign is not taken as a pattern, so nothing matches.
  EXPECT_TRUE(products::stockHistory(f.db(), regional, wildcard).empty());

  f.prompt.answer(true);
  ASSERT_TRUE(products::deleteStockEntries(f.productContext(), {history[0].codigo}));
  EXPECT_EQ(products::stockHistory(f.db(), regional, all).size(), 2u);
  // Deleting a history row leaves the stock at 10 + 5 = 15.
  EXPECT_EQ(f.stock("CHOCOLATE"), "15");
}

TEST(ProductStock, ShortProductsLeaveOutServicesAndTheBoughtListGroupsByProduct) {
  ProductFixture f;
  f.addProduct("CHOCOLATE", "1", "1,00", "", "", false, "5");
  f.addProduct("AGUA", "9", "1,00", "", "", false, "5");
  f.addProduct("XEROX", "0", "0,20", "", "", true, "5");
  // Only stocked products below their minimum are listed: 1 < 5 is short, 9 is not, and the
  // service is left out though its zero stock is below 5.
  const auto low = products::shortProducts(f.db());
  ASSERT_EQ(low.size(), 1u);
  EXPECT_EQ(low[0].descricao, "CHOCOLATE");

  Database& db = f.db();
  db.exec("Insert into Venda_Produtos (Codigo,Data,Descrição,Quantidade,Nome,Nick,Valor_Total,Desconto) values "
          "(1,'14/03/2026','AGUA','2','Ana Souza','ana','2,00','0,00'),"
          "(2,'15/03/2026','AGUA','1','Ana Souza','ana','1,00','0,50'),"
          "(3,'15/03/2026','XEROX','10','Ana Souza','ana','2,00','0,00'),"
          "(4,'15/03/2026','AGUA','7','Ana Lima','al','7,00','0,00')");
  // The row with a different nick is excluded; the service line is included, giving two products.
  auto bought = products::boughtProducts(db, f.server->regional(), "Ana", "ana", {});
  ASSERT_EQ(bought.size(), 2u);
  EXPECT_EQ(bought[0].descricao, "AGUA");
  // The two matching AGUA rows are summed: 2 + 1 units, 2,00 + 1,00 in value and 0,50 in discount.
  EXPECT_DOUBLE_EQ(bought[0].quantidade, 3);
  EXPECT_DOUBLE_EQ(bought[0].valor, 3);
  EXPECT_DOUBLE_EQ(bought[0].desconto, 0.5);
  DateFilter day{DateFilter::Kind::Day, QDate(2026, 3, 14), {}};
  bought = products::boughtProducts(db, f.server->regional(), "Ana", "ana", day);
  ASSERT_EQ(bought.size(), 1u);
  // The day filter keeps only the first day's two units.
  EXPECT_DOUBLE_EQ(bought[0].quantidade, 2);
  DateFilter after{DateFilter::Kind::After, QDate(2026, 3, 14), {}};
  // After the first day, only the later AGUA and XEROX rows remain.
  EXPECT_EQ(products::boughtProducts(db, f.server->regional(), "Ana", "ana", after).size(), 2u);
}

}  // namespace
