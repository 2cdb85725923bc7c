/*
 * Defines each ranked report kind as a RankedReport: table, period column, SQL conditions,
 * grouping, measure and the language keys of its column titles. Two builders fill the fields in
 * declaration order: plainReport for rankings of terminals, services, products, categories and
 * programs, and customerReport for rankings of customers. rankedReport picks one per kind, and
 * listsCustomers tells whether a kind ranks customers.
 */
#include "reports/ranked_report.h"

#include "reports/report_table.h"

namespace {

using report_format::Unit;

QString s(const char* text) { return QString::fromUtf8(text); }

QStringList headers(std::initializer_list<int> columns) {
  QStringList keys;
  // Column titles are language keys tab_historico<n>, looked up in the report's section when the
  // table is shown.
  for (int n : columns) keys << QStringLiteral("tab_historico%1").arg(n);
  return keys;
}

// Seconds of every readable "hh:mm:ss" session time; unreadable ones count for nothing.
const char* kSessionSeconds = "Sum(DurationSeconds(tempo_total))";
// What was paid for: the amounts less their discounts.
const char* kNetValue = "(Coalesce(Sum(Cdbl(Valor_Total)), 0) - Coalesce(Sum(Cdbl(Desconto)), 0))";
// Venda_Codigos holds the amount in Valor rather than Valor_Total; Coalesce turns a group with no
// discounts into its bare amount instead of null.
const char* kNetCodeValue = "(Coalesce(Sum(Cdbl(Valor)), 0) - Coalesce(Sum(Cdbl(Desconto)), 0))";

// Customers: the ranked columns are position, name, nick, measure and share.
RankedReport customerReport(const char* table, const char* dateColumn, const char* base, const char* conditions,
                            bool groupedWithNick, const char* measure, Unit unit, int measureHeader) {
  // Positional, so the order must follow RankedReport: table, base, dateColumn, conditions,
  // groupBy, nickColumn, measure, unit, secondary, customers, threshold, headerKeys.
  RankedReport r{s(table), s(base), s(dateColumn), s(conditions), {}, {}, s(measure), unit, {}, true, false,
                 headers({1, 5, 6, measureHeader, 4})};
  // Grouping by name and nick ranks each name and nick pair as its own row; grouping by name alone
  // uses nickColumn to show the nick beside the name.
  if (groupedWithNick)
    r.groupBy = QStringList{QStringLiteral("Nome"), QStringLiteral("Nick")};
  else {
    r.groupBy = QStringList{QStringLiteral("Nome")};
    r.nickColumn = QStringLiteral("Nick");
  }
  return r;
}

RankedReport plainReport(const char* table, const char* dateColumn, const char* base, const char* conditions,
                         const char* group, const char* measure, const char* secondary, QStringList headerKeys) {
  // Plain reports show no nick, rank by a count or a sum under Unit::Count, and set customers to
  // false.
  return {s(table), s(base), s(dateColumn), s(conditions), QStringList{s(group)}, {}, s(measure), Unit::Count,
          s(secondary), false, false, std::move(headerKeys)};
}

}  // namespace

std::optional<RankedReport> rankedReport(ReportKind kind) {
  switch (kind) {
    case ReportKind::Terminais_Utilizados:
      // The conditions begin with " AND" because they are appended after the base condition and
      // the period.
      return plainReport("Log", "data", "Codigo > 0", " AND Origem IS NOT NULL", "Origem", "Count(*)", "",
                         headers({1, 2, 3, 4}));
    case ReportKind::Servicos_Utilizados:
      return plainReport("Log", "data", "Codigo > 0", " AND \"Serviço\" IS NOT NULL", "\"Serviço\"", "Count(*)", "",
                         headers({1, 9, 3, 4}));
    case ReportKind::Produtos_Vendidos_Quantidade:
      return plainReport("Venda_Produtos", "Data_Pag", "Codigo > 0", "", "\"Descrição\"", "Sum(Cdbl(Quantidade))",
                         kNetValue, headers({1, 10, 11, 7, 4}));
    case ReportKind::Produtos_Vendidos_Vendas:
      return plainReport("Venda_Produtos", "Data_Pag", "Codigo > 0", "", "\"Descrição\"", "Count(Quantidade)",
                         kNetValue, headers({1, 10, 12, 7, 4}));
    case ReportKind::Categorias_Vendidas:
      return plainReport("Venda_Produtos", "Data_Pag", "Codigo > 0", "", "Categoria", "Count(Quantidade)", kNetValue,
                         headers({1, 13, 12, 7, 4}));
    case ReportKind::Programas_Utilizados:
      return plainReport("Programas_Utilizados", "Data", "Programa <> ''", "", "Programa", "Sum(Acessos)", "",
                         headers({1, 14, 15, 4}));
    case ReportKind::Consumo_Clientes:
      return customerReport("Venda_Produtos", "Data_Pag", "Codigo > 0", " AND Avulsa = 0", true, kNetValue,
                            Unit::Money, 7);
    case ReportKind::Clientes_Conectados:
    case ReportKind::Tempo_Acumulado: {
      RankedReport r = customerReport(
          "Log", "data", "Codigo > 0", " AND Nick IS NOT NULL AND DurationSeconds(tempo_total) IS NOT NULL", false,
          kSessionSeconds, Unit::Time, 8);
      // The two kinds share one definition; only accumulated time keeps just the rows whose total
      // reaches the threshold.
      r.threshold = kind == ReportKind::Tempo_Acumulado;
      return r;
    }
    case ReportKind::Consumo_Conexao:
      return customerReport("Log", "data", "Codigo > 0 AND tipo_codigo = 'I'", "", false, kNetValue, Unit::Money, 7);
    case ReportKind::Consumo_Creditos:
      return customerReport("Venda_Codigos", "Data", "Codigo > 0", " AND Avulsa = 0", true, kNetCodeValue,
                            Unit::Money, 7);
    // Debts are owed whenever they were made: these two ignore the period. They read the
    // indexes of the unpaid rows (Log_Debito, Venda_Produtos_Debito); the unary plus keeps the
    // key's range, which every row meets, from steering the plan to a walk over the whole table.
    case ReportKind::Clientes_Debito_Produto:
      // An empty date column makes the report all-time.
      return customerReport("Venda_Produtos", "", "+Codigo > 0",
                            " AND Debito = 1 AND Avulsa = 0 AND Cdbl(Valor_Total) > 0", true, kNetValue, Unit::Money,
                            23);
    case ReportKind::Clientes_Debito_Conexao:
      return customerReport("Log", "", "+Codigo > 0", " AND Pagamento = 0 AND Cdbl(valor_total) > 0", false,
                            kNetValue, Unit::Money, 23);
    case ReportKind::Media_Conexao:
    case ReportKind::Analise_Semanal_Qtd:
    case ReportKind::Analise_Semanal_Fin:
      return std::nullopt;
  }
  // Reached only by a value outside the listed kinds.
  return std::nullopt;
}

bool listsCustomers(ReportKind kind) {
  // True exactly for the kinds built by customerReport.
  const auto r = rankedReport(kind);
  return r && r->customers;
}
