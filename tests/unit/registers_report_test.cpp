#include <gtest/gtest.h>

#include "store/cash/registers_report.h"
#include "support/cash_fixture.h"

namespace {

QList<qint64> ids(const std::vector<RegisterRow>& rows) {
  QList<qint64> out;
  for (const RegisterRow& r : rows) out << r.idCaixa;
  return out;
}

TEST(RegistersReport, ChoosesByYearMonthPeriodAndOperatorInOpeningOrder) {
  CashFixture f;
  // Numbers are not in opening order, and text order of the dates is not date order.
  f.db->exec("Insert into Registro_Caixa (Id_Caixa, Data_I, Hora_I, Usuario, Caixa_Aberto, Total_Caixa, Suprimento_Caixa) values "
             "(1,'02/03/2026','08:00:00','Ana',0,'10,00','1,00'),"
             "(2,'15/02/2026','20:00:00','Bia',0,'20,50','0,00'),"
             "(3,'15/02/2026','07:00:00','ana_b',0,'5,00','2,50'),"
             "(4,'31/12/2025','09:00:00','Ana',1,NULL,NULL)");
  RegistersReport report(*f.db, f.regional);
  EXPECT_EQ(ids(report.list({})), QList<qint64>({4, 3, 2, 1}));

  RegisterFilter year;
  year.year = 2026;
  EXPECT_EQ(ids(report.list(year)), QList<qint64>({3, 2, 1}));
  RegisterFilter month;
  month.month = std::make_pair(2, 2026);
  EXPECT_EQ(ids(report.list(month)), QList<qint64>({3, 2}));
  RegisterFilter period;
  period.from = QDate(2026, 2, 16);
  period.to = QDate(2026, 3, 2);
  EXPECT_EQ(ids(report.list(period)), QList<qint64>({1}));
  RegisterFilter operador;
  operador.usuario = "ana";
  EXPECT_EQ(ids(report.list(operador)), QList<qint64>({4, 3, 1}));
  operador.usuario = "ana_";
  EXPECT_EQ(ids(report.list(operador)), QList<qint64>({3})) << "the operator's text is matched literally";

  const auto sums = report.sums(report.list(year));
  ASSERT_EQ(sums.front().first, "Total_Caixa");
  EXPECT_DOUBLE_EQ(sums.front().second, 35.5);
  for (const auto& [field, total] : sums) {
    if (field == u"Suprimento_Caixa") {
      EXPECT_DOUBLE_EQ(total, 3.5);
    }
  }
}

}  // namespace
