#pragma once

#include <QDate>
#include <QString>
#include <optional>
#include <utility>
#include <vector>

#include "store/config/regional.h"

class Database;

// The registers report (frmrelatorio_caixa): registers chosen by opening year, month, period and
// operator, in the order they were opened, with the sums of their stored totals.
struct RegisterFilter {
  std::optional<int> year;              // opening year
  std::optional<std::pair<int, int>> month;  // month and year of the opening
  std::optional<QDate> from, to;        // opening date within [from, to]
  QString usuario;                      // operator name prefix ("" for any)
};

struct RegisterRow {
  qint64 idCaixa = 0;
  QString dataI, horaI, dataF, horaF, totalCaixa, valorCaixa, usuario, obs;
  bool aberto = false;
};

class RegistersReport {
 public:
  RegistersReport(Database& db, RegionalFormat regional) : db_(db), regional_(regional) {}

  std::vector<RegisterRow> list(const RegisterFilter& filter);

  // The stored totals that are summed, by field name, in the order the report shows them.
  static const QStringList& summedFields();
  // SUM of each stored total field over the listed registers.
  std::vector<std::pair<QString, double>> sums(const std::vector<RegisterRow>& rows);

 private:
  Database& db_;
  RegionalFormat regional_;
};
