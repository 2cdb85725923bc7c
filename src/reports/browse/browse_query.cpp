/*
 * Runs the browsing queries over one record table at a time. kSources is indexed by
 * int(BrowseKind), so its rows must stay in the enum's order. browse builds one WHERE clause and
 * one parameter list from the period and the text filter, uses them for a totals query over all
 * matches and again for the shown rows with a limit. Identifiers pass through sqlIdentifier;
 * values reach SQL only as bound parameters.
 */
#include "reports/browse/browse_query.h"

#include "reports/date_key_indexes.h"
#include "reports/report_format.h"
#include "store/cash/stored_text.h"
#include "store/database/database.h"
#include "store/money.h"

namespace {

const BrowseSource kSources[] = {
    {"frmconsulta_conexoes", "Log", "data",
     {"data", "hora_i", "hora_f", "tempo_total", "valor_total", "origem", "Codigo_Acesso", "Nome", "Nick", "Serviço",
      "Pagamento"},
     {"Nome", "Nick", "Codigo_Acesso", "origem"}, "valor_total", "codigo DESC"},
    {"frmconsulta_codigos", "Codigo_Acesso", "Data_Criacao",
     {"Codigo_Acesso", "Tipo_Codigo", "status", "Valor_Disponivel", "Data_Criacao", "Vendido", "Vinculado"},
     {"Codigo_Acesso"}, "Valor_Disponivel", "Codigo_Acesso"},
    {"frmconsulta_vendas_codigos", "Venda_Codigos", "Data",
     {"Data", "Hora", "Codigo_Acesso", "Nome", "Nick", "Valor", "Desconto", "Recarregamento"},
     {"Nome", "Nick", "Codigo_Acesso"}, "Valor", "Codigo DESC"},
    {"frmconsulta_vendas_produtos", "Venda_Produtos", "Data",
     {"Data", "Hora", "Descrição", "Quantidade", "Nome", "Nick", "Valor_Total", "Desconto", "Debito", "Data_Pag",
      "Categoria"},
     {"Descrição", "Nome", "Nick", "Categoria"}, "Valor_Total", "Codigo DESC"},
};

// Quotes a field or table name from kSources as an SQL identifier.
QString name(const char* field) { return sqlIdentifier(QString::fromUtf8(field)); }

}  // namespace

const BrowseSource& browseSource(BrowseKind kind) { return kSources[int(kind)]; }

ReportTable browse(Database& db, const BrowseSource& source, const PeriodFilter& period, int filter,
                   const QString& text, int limit) {
  const RegionalFormat& regional = db.regionalFormat();
  // Starting with an always-true condition lets each later condition be appended with " AND "
  // alike.
  QString where = QStringLiteral("1 = 1");
  Params params;
  // An empty dateColumn skips the period, so an undated table lists all its rows.
  if (*source.dateColumn) {
    // Makes sure the date key indexes exist for the period's date order before the period's
    // condition is queried.
    date_key_indexes::ensure(db, period.dayFirst);
    where += period.sql(name(source.dateColumn));
    period.bind(params);
  }
  // Blank text or a filter index outside the source's filters adds no condition rather than
  // failing.
  if (!text.trimmed().isEmpty() && filter >= 0 && filter < int(source.filters.size())) {
    where += QStringLiteral(" AND %1 LIKE ? ESCAPE '\\'").arg(name(source.filters[std::size_t(filter)]));
    // The trimmed text becomes a prefix pattern, so only fields starting with it match; backslash
    // is the LIKE escape character.
    params.push_back(stored::likePrefix(text.trimmed()));
  }
  const QString table = name(source.table);
  // Cdbl turns the stored amount into a number, and Coalesce gives 0 when no row matches.
  const QString amount = *source.amountColumn ? QStringLiteral("Coalesce(Sum(Cdbl(%1)), 0)").arg(name(source.amountColumn))
                                              : QStringLiteral("0");
  // An aggregate without LIMIT always returns one row, so front() is read, and the count and total
  // cover every match, not just the shown rows.
  const Row totals = db.query(QStringLiteral("SELECT Count(*), %1 FROM %2 WHERE %3").arg(amount, table, where), params).front();

  ReportTable out;
  out.section = QString::fromLatin1(source.section);
  QStringList columns;
  for (std::size_t c = 0; c < source.columns.size(); ++c) {
    columns << name(source.columns[c]);
    // Header keys follow column positions: tab_consulta0 for the first column, tab_consulta1 for
    // the second, and so on.
    out.headerKeys << QStringLiteral("tab_consulta%1").arg(c);
  }
  Params limited = params;
  // The limit is bound last, after the period and filter values, matching the trailing
  // placeholder.
  limited.push_back(limit);
  db.forEach(QStringLiteral("SELECT %1 FROM %2 WHERE %3 ORDER BY %4 LIMIT ?")
                 .arg(columns.join(QStringLiteral(", ")), table, where, QString::fromUtf8(source.order)),
             limited, [&](const Row& r) {
               QStringList cells;
               for (int c = 0; c < r.size(); ++c) cells << r.at(c).toString();
               out.rows.push_back(cells);
             });
  out.countText = report_format::count(totals.at(0).toDouble(), regional);
  out.totalText = report_format::money(totals.at(1).toDouble(), regional);
  return out;
}
