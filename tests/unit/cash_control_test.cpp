/*
 * Checks the cash-control report over a fixed set of sessions, product sales and one code sale.
 * rows() picks the rows of a filter's period, matched by sale date or by payment date and narrowed
 * by customer text or group. totals() sums a row list into paid, owed, code and discount amounts.
 * writeTotalsFile() writes those totals as an INI-style text file in the shop root.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "store/cash/cash_control.h"
#include "store/config/ini_file.h"
#include "support/cash_fixture.h"

namespace {

class CashControlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Database& db = *f.db;
    db.exec("Insert into Clientes (Codigo, Nome, Nick, Grupo) values (1,'Ana Lima','aninha','VIP'),(2,'Bruno','bru','NORMAL')");
    // Inserts one Log row. Data_Pag holds "-" for an unpaid session; the type defaults to "I", and
    // "E" marks the use of a prepaid code.
    auto session = [&](const char* date, const char* valor, const char* desconto, bool pago, const char* dataPag,
                       const char* nome, const char* tipo = "I") {
      db.exec("Insert into Log (data, hora_i, Nome, Nick, Serviço, valor_total, Desconto, Pagamento, Tipo_Codigo, Data_Pag) "
              "values (?,'10:00:00',?,'',?,?,?,?,?,?)",
              {date, nome, "Internet", valor, desconto, pago, tipo, dataPag});
    };
    session("01/03/2026", "10,00", "1,00", true, "01/03/2026", "Ana Lima");   // paid: 9,00
    session("01/03/2026", "4,00", "0,00", false, "-", "Bruno");              // owed: 4,00
    session("02/03/2026", "6,00", "0,00", true, "05/03/2026", "Bruno");      // paid later: 6,00
    session("01/03/2026", "8,00", "0,00", true, "01/03/2026", "Ana Lima", "E");  // prepaid: not money here
    db.exec("Insert into Venda_Produtos (Codigo, Data, Hora, Descrição, Nome, Nick, Valor_Total, Desconto, Debito, Data_Pag) "
            "values (1,'01/03/2026','11:00:00','Refrigerante','Ana Lima','aninha','5,00','0,50',0,'01/03/2026'),"
            "(2,'01/03/2026','12:00:00','Bala','Bruno','bru','2,00',NULL,1,'-')");
    db.exec("Insert into Venda_Codigos (Codigo, Data, Hora, Codigo_Acesso, Nome, Nick, Valor, Desconto) "
            "values (1,'03/03/2026','09:00:00','000000000123','Ana Lima','aninha','20,00','2,00')");
  }

  // Builds a filter over the given days of the month the sample rows fall in; byPaymentDate,
  // customer and group keep their defaults.
  CashControlFilter period(int fromDay, int toDay) {
    CashControlFilter filter;
    filter.from = QDate(2026, 3, fromDay);
    filter.to = QDate(2026, 3, toDay);
    return filter;
  }

  CashFixture f;
};

TEST_F(CashControlTest, TotalsOfAPeriodOnTheDateOrThePaymentDate) {
  CashControlReport report(*f.db, f.regional);
  // Day one holds five candidate rows, three sessions and two product sales; four are expected,
  // because the session typed "E" is left out.
  auto rows = report.rows(period(1, 1));
  ASSERT_EQ(rows.size(), 4u);
  CashControlTotals t = CashControlReport::totals(rows);
  EXPECT_DOUBLE_EQ(t.conexoesPagas, 9.0);
  EXPECT_DOUBLE_EQ(t.conexoesNaoPagas, 4.0);
  // The paid product gives 5,00 less 0,50, and the debt with a NULL discount counts in full at
  // 2,00, so a missing discount reads as zero.
  EXPECT_DOUBLE_EQ(t.produtosPagos, 4.5);
  EXPECT_DOUBLE_EQ(t.produtosNaoPagos, 2.0);
  EXPECT_DOUBLE_EQ(t.codigos, 0.0);
  // The discounts add the session's 1,00 and the product's 0,50.
  EXPECT_DOUBLE_EQ(t.descontos, 1.5);
  // recebido() is 9,00 + 4,50 and aReceber() is 4,00 + 2,00. The code sale falls on day three, so
  // codigos is 0 here.
  EXPECT_DOUBLE_EQ(t.recebido(), 13.5);
  EXPECT_DOUBLE_EQ(t.aReceber(), 6.0);

  // Over the whole month, the session of day two paid later adds 6,00 to the paid sessions (9 + 6
  // = 15), and the code sale adds 20,00 less 2,00.
  t = CashControlReport::totals(report.rows(period(1, 31)));
  EXPECT_DOUBLE_EQ(t.conexoesPagas, 15.0);
  EXPECT_DOUBLE_EQ(t.codigos, 18.0);
  EXPECT_DOUBLE_EQ(t.geral(), 15.0 + 4.5 + 18.0 + 4.0 + 2.0);

  // On the payment date: only what was paid, on the day it was paid.
  CashControlFilter paid = period(5, 5);
  // By payment date, day five selects the session whose Data_Pag is day five, while the row's data
  // still shows its sale date of day two.
  paid.byPaymentDate = true;
  rows = report.rows(paid);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].data, "02/03/2026");
  EXPECT_DOUBLE_EQ(rows[0].net(), 6.0);
}

TEST_F(CashControlTest, CustomerPrefixAndGroup) {
  CashControlReport report(*f.db, f.regional);
  CashControlFilter filter = period(1, 31);
  filter.customer = "ani";  // the nick
  // The sessions carry an empty Nick, so this nick prefix matches only the product and the code
  // sale.
  EXPECT_EQ(report.rows(filter).size(), 2u) << "product and code sold to aninha";
  filter.customer = "Ana";
  // The name prefix matches the paid session, the product and the code sale; the "E" session stays
  // out here as well.
  EXPECT_EQ(report.rows(filter).size(), 3u);
  filter.customer = "%";
  EXPECT_TRUE(report.rows(filter).empty()) << "the text is matched literally";
  filter.customer.clear();
  // The group comes from the Clientes rows of SetUp; only the NORMAL customer's two sessions and
  // product sale are expected.
  filter.group = "NORMAL";
  const auto rows = report.rows(filter);
  ASSERT_EQ(rows.size(), 3u);
  for (const CashControlRow& r : rows) EXPECT_EQ(r.nome, "Bruno");
}

TEST_F(CashControlTest, TextExportWritesTheTotalsFile) {
  CashControlReport report(*f.db, f.regional);
  const CashControlFilter filter = period(1, 1);
  const QString path =
      report.writeTotalsFile(f.shop.shop().root(), filter, CashControlReport::totals(report.rows(filter)), f.language);
  // The file is named after the period's first and last day, with dashes in place of slashes.
  EXPECT_EQ(path, f.shop.path("Relatorio_01-03-2026_01-03-2026.txt"));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(file.readAll());
  // Section headers end with a space, lines end in CRLF, and amounts use the regional comma.
  EXPECT_TRUE(text.startsWith("[Controle de Caixa ]\r\nConexões pagas=9,00\r\n")) << qPrintable(text);
  EXPECT_TRUE(text.contains("[Geral ]\r\nTotal recebido=13,50\r\n")) << qPrintable(text);
  // LerINI finds the section by its name without the trailing space.
  EXPECT_EQ(LerINI(path, "Geral", "Total a receber"), "6,00");
}

}  // namespace
