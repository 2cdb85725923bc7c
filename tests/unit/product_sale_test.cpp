/*
 * Checks the product sale flow end to end against a fixture database and a scripted prompt:
 * building cart lines, finishing a sale, the stock and low-stock warnings, the rows written to
 * Venda_Produtos, the quick sale and the receipt counters. Each test queues prompt answers before
 * the call that asks, then compares the message keys shown, in order, with what the sale logic
 * should raise. SetUp seeds one stocked product with a minimum of 1 and one service, then clears
 * the prompt so each test sees only its own messages.
 */
#include <gtest/gtest.h>

#include "store/cash/cash_register.h"
#include "store/config/ini_file.h"
#include "store/config/shop_files.h"
#include "store/products/product_receipt.h"
#include "store/products/product_sale.h"
#include "store/products/stock.h"
#include "support/product_fixture.h"

namespace {

using products::CartLine;
using products::SaleInput;

// Shares one fixture per test, so the products from SetUp and the open register are present in
// every case.
class ProductSale : public ::testing::Test {
 protected:
  void SetUp() override {
    // Two in stock against a minimum of 1 at 3,50, with a short code and a bar code; the service
    // below has no stock to track.
    f.addProduct("REFRIGERANTE", "2", "3,50", "R1", "7891234567895", false, "1");
    f.addProduct("IMPRESSAO COLORIDA", "0", "1,25", "IC", "", true);
    f.prompt.clear();
  }
  // Fails the test when the line is refused and returns an empty CartLine, so later assertions
  // still run instead of dereferencing an empty result.
  CartLine line(const char* descricao, const char* quantidade, std::vector<CartLine> cart = {}) {
    const auto l = products::cartLine(f.saleContext(), descricao, quantidade, cart);
    EXPECT_TRUE(l) << descricao;
    return l.value_or(CartLine{});
  }
  // Ordered by Codigo so index 0 is the first cart line written.
  std::vector<Row> rows() { return f.db().query("Select * From Venda_Produtos Order By Codigo"); }

  ProductFixture f;
};

TEST_F(ProductSale, SellingMoreThanTheStockWarnsAndLeavesANegativeStock) {
  f.prompt.answer(true);  // sell anyway
  // Asking for 3 of a stock of 2 raises the first warning; the queued yes lets the line through.
  const CartLine l = line("REFRIGERANTE", "3");
  EXPECT_EQ(f.prompt.shown(), QStringList{"frmvenda/MsgBox1"});
  f.prompt.clear();
  f.prompt.answer(true);  // the summary
  SaleInput in;
  in.lines = {l};
  in.paid = "20,00";
  const auto sale = products::sell(f.saleContext(), in);
  ASSERT_TRUE(sale);
  EXPECT_EQ(f.stock("REFRIGERANTE"), "-1");
  // Change is paid minus the total: 20,00 - 3 × 3,50 = 9,50, and the stock drops 2 - 3 = -1.
  EXPECT_DOUBLE_EQ(sale->change, 9.5);
  // The stock fell below its minimum: the operator is told after the sale.
  EXPECT_EQ(f.prompt.shown(), (QStringList{"frmvenda/MsgBox13", "frmvenda/MsgBox14"}));
  // The single sound belongs to the finished sale.
  EXPECT_EQ(f.sounds->played.size(), 1);
  // Declining the stock warning adds no line.
  f.prompt.answer(false);
  EXPECT_FALSE(products::cartLine(f.saleContext(), "REFRIGERANTE", "1", {}));
}

TEST_F(ProductSale, AServiceNeverChangesItsStockNorWarns) {
  // A quantity far above the zero stock raises nothing because services skip the stock check.
  const CartLine l = line("IMPRESSAO COLORIDA", "40");
  EXPECT_TRUE(f.prompt.shown().isEmpty());
  f.prompt.answer(true);
  SaleInput in;
  in.lines = {l};
  in.paid = "50";
  ASSERT_TRUE(products::sell(f.saleContext(), in));
  EXPECT_EQ(f.stock("IMPRESSAO COLORIDA"), "0");
  // Only the summary is shown; no low-stock message follows for a service.
  EXPECT_EQ(f.prompt.shown(), QStringList{"frmvenda/MsgBox13"});
}

TEST_F(ProductSale, AWalkInSaleStoresDashesAndTheOpenRegister) {
  f.prompt.answer(true);
  SaleInput in;
  // Totals are price times quantity: 1 × 3,50 and 2 × 1,25 = 2,50.
  in.lines = {line("REFRIGERANTE", "1"), line("IMPRESSAO COLORIDA", "2")};
  in.paid = "10,00";
  ASSERT_TRUE(products::sell(f.saleContext(), in));
  const auto r = rows();
  ASSERT_EQ(r.size(), 2u);
  const qint64 reg = f.server->cash().current();
  for (const Row& row : r) {
    EXPECT_EQ(row.text("Nome"), "------");
    EXPECT_EQ(row.text("Nick"), "------");
    EXPECT_TRUE(row.flag("Avulsa"));
    EXPECT_FALSE(row.flag("Debito"));
    EXPECT_EQ(row.text("Motivo_Desconto"), "-----------");
    // A cash sale is both charged to and paid into the register open at the time.
    EXPECT_EQ(row.integer("ID_Caixa"), reg);
    EXPECT_EQ(row.integer("ID_Caixa_Pago"), reg);
    EXPECT_EQ(row.text("Data"), "14/03/2026");
  }
  EXPECT_EQ(r[0].text("Valor_Total"), "3,50");
  EXPECT_EQ(r[1].text("Valor_Total"), "2,50");
  EXPECT_EQ(r[1].text("Quantidade"), "2");
  EXPECT_EQ(r[0].text("Categoria"), "DIVERSOS");
}

// Each case passes every check before the one it breaks, so the single message shown proves the
// order: no lines, paid below the 2,50 total, discount above the total, an unknown reason, then
// on-account for a walk-in.
TEST_F(ProductSale, TheFinishChecksRefuseInOrderAndWriteNothing) {
  SaleInput ok;
  ok.lines = {line("IMPRESSAO COLORIDA", "2")};
  ok.paid = "2,50";
  struct Case {
    SaleInput in;
    const char* key;
  } cases[5];
  cases[0] = {SaleInput{}, "MsgBox8"};
  cases[1] = {ok, "MsgBox9"};
  cases[1].in.paid = "2,49";
  cases[2] = {ok, "MsgBox10"};
  cases[2].in.discount = true;
  cases[2].in.discountAmount = "3,00";
  cases[3] = {ok, "MsgBox11"};
  cases[3].in.discount = true;
  cases[3].in.discountAmount = "1,00";
  cases[3].in.reason = 99;
  cases[4] = {ok, "MsgBox12"};
  cases[4].in.onAccount = true;  // on account is always to a customer
  for (const Case& c : cases) {
    f.prompt.clear();
    EXPECT_FALSE(products::sell(f.saleContext(), c.in)) << c.key;
    EXPECT_EQ(f.prompt.shown(), QStringList{QStringLiteral("frmvenda/") + QString::fromLatin1(c.key)});
  }
  // No refused attempt may leave a row behind.
  EXPECT_TRUE(rows().empty());
}

TEST_F(ProductSale, OnAccountToACustomerWithADiscountSpreadOverTheLines) {
  f.prompt.answer(true);
  SaleInput in;
  in.walkIn = false;
  in.nome = "Ana Souza";
  in.onAccount = true;
  in.lines = {line("REFRIGERANTE", "1"), line("IMPRESSAO COLORIDA", "2")};  // 3,50 + 2,50
  in.discount = true;
  in.discountAmount = "1,00";
  in.reason = 1;
  const auto sale = products::sell(f.saleContext(), in);
  ASSERT_TRUE(sale);
  const auto r = rows();
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(r[0].text("Nick"), "ana");
  EXPECT_TRUE(r[0].flag("Debito"));
  EXPECT_FALSE(r[0].flag("Avulsa"));
  // The 1,00 discount is split by each line's share of 6,00: 3,50 / 6,00 × 1,00 rounds to 0,58 and
  // the last line takes the remainder 0,42, so the split always adds back to 1,00.
  EXPECT_EQ(r[0].text("Desconto"), "0,58");
  EXPECT_EQ(r[1].text("Desconto"), "0,42");
  EXPECT_EQ(r[1].text("Motivo_Desconto"), "AMIGO");
  // What the customer's payment settles.
  const auto unpaid = products::unpaidSales(f.db(), f.server->regional(), "Ana Souza");
  ASSERT_EQ(unpaid.size(), 2u);
  // 6,00 of goods less the 1,00 discount leaves 5,00 owed.
  EXPECT_DOUBLE_EQ(unpaid[0].valor + unpaid[1].valor - unpaid[0].desconto - unpaid[1].desconto, 5.0);
  const QStringList receipt = products::receiptLines(*sale, f.server->language(), f.server->regional());
  EXPECT_TRUE(receipt.join(u'\n').contains("AMIGO"));
  EXPECT_TRUE(receipt.join(u'\n').contains("5,00"));
}

TEST_F(ProductSale, AnOperatorWithoutFreeDiscountsMayOnlyGiveFixedReasons) {
  // The operator holds only the listed permission, which allows the fixed reasons but not the free
  // ones.
  f.loginOperator("caixa", {52});
  SaleInput in;
  in.lines = {line("IMPRESSAO COLORIDA", "4")};
  in.paid = "5,00";
  in.discount = true;
  in.discountAmount = "0,50";
  in.reason = 1;  // AMIGO, a free reason
  // Refused before anything is written, so the same input can be retried with another reason.
  EXPECT_FALSE(products::sell(f.saleContext(), in));
  EXPECT_TRUE(f.prompt.showed("frmvenda/MsgBox11"));
  in.reason = 2;  // DEZ, fixed
  f.prompt.answer(true);
  ASSERT_TRUE(products::sell(f.saleContext(), in));
  EXPECT_EQ(rows().front().text("Motivo_Desconto"), "DEZ");
}

TEST_F(ProductSale, ALineTheDatabaseRefusesLeavesNoLineAndNoStockTaken) {
  SaleInput in;
  in.lines = {line("REFRIGERANTE", "1")};
  CartLine bad = in.lines.front();
  // The sale writes its lines in one unit: when the second insert fails the first is undone too,
  // the stock is not taken and no sound plays.
  bad.descricao = QString(60, u'x');  // longer than the field: the second insert fails
  in.lines.push_back(bad);
  in.paid = "10";
  f.prompt.answer(true);
  EXPECT_FALSE(products::sell(f.saleContext(), in));
  EXPECT_TRUE(f.prompt.showed("frmvenda/MsgBox15"));
  EXPECT_TRUE(rows().empty());
  EXPECT_EQ(f.stock("REFRIGERANTE"), "2");
  EXPECT_TRUE(f.sounds->played.isEmpty());
}

TEST_F(ProductSale, NoSaleWithoutAnOpenRegister) {
  // Closes every register row so the sale has none to charge.
  f.db().exec("Update Registro_Caixa Set Caixa_Aberto=False");
  SaleInput in;
  in.lines = {line("IMPRESSAO COLORIDA", "1")};
  in.paid = "5";
  EXPECT_FALSE(products::sell(f.saleContext(), in));
  EXPECT_EQ(f.prompt.shown(), QStringList{"frmvenda/MsgBox7"});
}

TEST_F(ProductSale, TheQuickSaleFindsByShortCodeOrBarCodeAndWarnsOfTheStock) {
  f.prompt.answer(true);
  // A bar code and an empty quantity sell one unit; the remaining 1 is not above the minimum, so
  // the low-stock warning comes after the sale.
  ASSERT_TRUE(products::quickSale(f.saleContext(), "7891234567895", ""));
  // 1 left of a minimum of 1: the low-stock warning follows the sale.
  EXPECT_EQ(f.prompt.shown(), (QStringList{"frmprincipal_adm/MsgBox1", "frmprincipal_adm/MsgBox2"}));
  EXPECT_EQ(f.stock("REFRIGERANTE"), "1");
  f.prompt.clear();
  f.prompt.answer(true);
  // The short code finds the same product; 2 against a stock of 1 is warned in the confirmation,
  // leaving -1 and a total of 2 × 3,50 = 7,00.
  ASSERT_TRUE(products::quickSale(f.saleContext(), "R1", "2"));  // 2 of 1: warned in the confirmation
  EXPECT_EQ(f.prompt.shown(), (QStringList{"frmprincipal_adm/MsgBox1", "frmprincipal_adm/MsgBox2"}));
  EXPECT_EQ(f.stock("REFRIGERANTE"), "-1");
  const Row last = rows().back();
  EXPECT_TRUE(last.flag("Avulsa"));
  EXPECT_FALSE(last.flag("Debito"));
  EXPECT_EQ(last.text("Valor_Total"), "7,00");
  f.prompt.clear();
  // An unknown code shows its own message and sells nothing.
  EXPECT_FALSE(products::quickSale(f.saleContext(), "nada", "1"));
  EXPECT_EQ(f.prompt.shown(), QStringList{"frmprincipal_adm/MsgBox5"});
  // The scanner's look-up in the sale dialog.
  EXPECT_EQ(products::scannedProduct(f.saleContext(), "7891234567895").value_or(""), "REFRIGERANTE");
  // An unknown bar code yields an empty result rather than a message.
  EXPECT_FALSE(products::scannedProduct(f.saleContext(), "000"));
}

TEST(ReceiptNumbers, TheDayNumberRestartsOnANewDayWhileTheTotalKeepsCounting) {
  ProductFixture f;
  const ShopFolder& shop = f.shop.shop();
  // The first number on a day is 1; the next call on the same day gives 2.
  EXPECT_EQ(takeReceiptNumber(shop, "14/03/2026").ofDay, 1);
  const ReceiptNumber second = takeReceiptNumber(shop, "14/03/2026");
  EXPECT_EQ(second.ofDay, 2);
  const ReceiptNumber nextDay = takeReceiptNumber(shop, "15/03/2026");
  EXPECT_EQ(nextDay.ofDay, 1);
  // A new day restarts the day count while the running total only grows by one.
  EXPECT_EQ(nextDay.total, second.total + 1);
}

}  // namespace
