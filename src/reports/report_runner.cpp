/*
 * Builds the rows of each history report from the shop's database. run() makes sure the date-key
 * indexes exist, then hands the request to one of three builders: ranked() for kinds described by
 * a RankedReport, averageTime() for the mean session length, and weekly() for the
 * weekday-by-period grid. Each builder joins the checked period to its own conditions through
 * whereOf() and formats cells with report_format. cancel() sets a flag that the builders and run()
 * check, and interrupts the running SQLite statement; run() turns that interrupt into an empty
 * result.
 */
#include "reports/report_runner.h"

#include <sqlite3.h>

#include "reports/date_key_indexes.h"
#include "reports/ranked_report.h"
#include "reports/weekly_analysis.h"
#include "store/database/database.h"
#include "store/language/language_file.h"

namespace {

const QString kSection = QStringLiteral("frmauxiliar_administrativo");
// Sessions without a customer carry this name; they belong to no customer report.
const QString kNoCustomer = QStringLiteral("----------------------");

using report_format::Unit;

struct Where {
  QString sql;
  Params params;
};

// The base condition comes first, then the period test on dateColumn (none when the name is
// empty), then `conditions`. Parameters follow the same order, so any placeholder in `conditions`
// needs its value pushed after this returns.
Where whereOf(const QString& base, const QString& dateColumn, const QString& conditions, const CheckedRequest& r) {
  Where w{base, {}};
  if (!dateColumn.isEmpty()) {
    w.sql += r.period.sql(dateColumn);
    r.period.bind(w.params);
  }
  w.sql += conditions;
  return w;
}

}  // namespace

ReportRunner::ReportRunner(Database& db, const Language& language) : db_(db), language_(language) {
  // A month's rows lie scattered over the file (the rows of a day are written as sessions end):
  // read through a memory map and a large page cache, they cost no system call each.
  db_.exec(QStringLiteral("PRAGMA mmap_size = 1073741824"));
  // A negative cache_size counts kibibytes: -65536 asks for 64 MiB of page cache, beside a memory
  // map of up to 1 GiB.
  db_.exec(QStringLiteral("PRAGMA cache_size = -65536"));
}

void ReportRunner::cancel() {
  cancelled_ = true;
  // The flag is set before the interrupt, so run() can tell that an SQLITE_INTERRUPT came from
  // cancel().
  sqlite3_interrupt(db_.handle());
}

std::optional<ReportTable> ReportRunner::run(const CheckedRequest& request, const Progress& progress) {
  // A cancelled runner stays cancelled: every later run() returns nothing at once.
  if (cancelled_) return std::nullopt;
  try {
    // Indexes are made for the shop's date order, the same order the period filter writes into its
    // SQL.
    date_key_indexes::ensure(db_, request.period.dayFirst);
    ReportTable table;
    switch (request.request.kind) {
      case ReportKind::Media_Conexao: table = averageTime(request); break;
      case ReportKind::Analise_Semanal_Qtd: table = weekly(request, false); break;
      case ReportKind::Analise_Semanal_Fin: table = weekly(request, true); break;
      default: table = ranked(request, progress); break;
    }
    // A builder stopped by cancel() returns a partial table; this check keeps that table from
    // reaching the caller.
    if (cancelled_) return std::nullopt;
    table.kind = request.request.kind;
    return table;
  } catch (const DatabaseError& e) {
    // The low byte of an extended result code is the primary code. Only an interrupt after
    // cancel() is swallowed; any other database error still propagates.
    if (cancelled_ && (e.code() & 0xff) == SQLITE_INTERRUPT) return std::nullopt;
    throw;
  }
}

ReportTable ReportRunner::ranked(const CheckedRequest& request, const Progress& progress) {
  // rankedReport() gives the SQL description of this kind: table, grouping, measure and options.
  const RankedReport r = *rankedReport(request.request.kind);
  const RegionalFormat& regional = db_.regionalFormat();
  Where where = whereOf(r.base, r.dateColumn, r.conditions, request);
  // Customer reports leave out sessions under the kNoCustomer name, in the total as well as in the
  // grid.
  if (r.customers) {
    where.sql += QStringLiteral(" AND Nome <> ?");
    where.params.push_back(kNoCustomer);
  }
  ReportTable table;
  table.headerKeys = r.headerKeys;
  table.customerActions = r.customers;

  // The total query: every row of the period, also those a limit or a threshold leaves out.
  const auto totals = db_.query(
      QStringLiteral("SELECT Count(*), %1 FROM %2 WHERE %3").arg(r.measure, sqlIdentifier(r.table), where.sql),
      where.params);
  // The total covers every row of the period, so shares are of the whole. With a limit of 10, the
  // shown shares may add up to less than 100%.
  const double grandTotal = totals.front().at(1).toDouble();
  table.countText = report_format::count(totals.front().at(0).toDouble(), regional);
  table.totalText = report_format::value(grandTotal, r.unit, regional);

  const QString group = r.groupBy.join(QStringLiteral(", "));
  QString columns = group;
  if (!r.nickColumn.isEmpty()) columns += QStringLiteral(", Max(%1)").arg(r.nickColumn);
  columns += QStringLiteral(", %1 AS Medida").arg(r.measure);
  if (!r.secondary.isEmpty()) columns += QStringLiteral(", %1").arg(r.secondary);
  // Column order is group keys, the optional nick, the measure, then the optional secondary; the
  // row indices below depend on it.
  QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3 GROUP BY %4").arg(columns, sqlIdentifier(r.table), where.sql, group);
  Params params = where.params;
  if (r.threshold) {
    // The threshold tests each group's summed measure after grouping, not single rows.
    sql += QStringLiteral(" HAVING %1 >= ?").arg(r.measure);
    params.push_back(request.thresholdSeconds);
  }
  // Ties on the measure are ordered by the group columns, so position numbers stay stable between
  // runs.
  sql += QStringLiteral(" ORDER BY Medida DESC, %1").arg(group);
  if (request.limit > 0) {
    sql += QStringLiteral(" LIMIT ?");
    params.push_back(request.limit);
  }
  const auto rows = db_.query(sql, params);
  // Index of the measure: two group columns plus a nick give 3, so the measure is row.at(3) and
  // the secondary, when present, row.at(4).
  const int keys = int(r.groupBy.size()) + (r.nickColumn.isEmpty() ? 0 : 1);
  int done = 0;
  for (const Row& row : rows) {
    const double measure = row.at(keys).toDouble();
    QStringList cells{report_format::position(++done)};
    for (int i = 0; i < keys; ++i) cells << row.at(i).toString();
    cells << report_format::value(measure, r.unit, regional);
    if (!r.secondary.isEmpty()) cells << report_format::money(row.at(keys + 1).toDouble(), regional);
    cells << report_format::share(measure, grandTotal, regional);
    // Name and nick are taken from the first two columns, so a customer report must select the
    // name first and the nick second.
    if (r.customers) table.customers.push_back({row.at(0).toString(), row.at(1).toString()});
    table.rows.push_back(cells);
    // With 40 rows, the 10th row reports 25. Inside the loop rows is non-empty, so the division is
    // by at least 1.
    if (progress) progress(done * 100 / int(rows.size()));
    if (cancelled_) break;
  }
  return table;
}

ReportTable ReportRunner::averageTime(const CheckedRequest& request) {
  const RegionalFormat& regional = db_.regionalFormat();
  ReportTable table;
  table.headerKeys = QStringList{QStringLiteral("tab_historico16"), QStringLiteral("tab_historico17"),
                                 QStringLiteral("tab_historico3")};
  qint64 allSessions = 0, allSeconds = 0;
  // Two passes, tipo_codigo 'I' then 'E', each giving one row. Sessions whose tempo_total cannot
  // be read as a duration are left out of both count and sum.
  for (const QChar type : {u'I', u'E'}) {
    Where where = whereOf(QStringLiteral("Codigo > 0"), QStringLiteral("data"),
                          QStringLiteral(" AND tipo_codigo = ? AND DurationSeconds(tempo_total) IS NOT NULL"), request);
    where.params.push_back(QString(type));
    const Row totals = db_.query(
        QStringLiteral("SELECT Count(*), Coalesce(Sum(DurationSeconds(tempo_total)), 0) FROM Log WHERE %1").arg(where.sql),
        where.params).front();
    const qint64 sessions = totals.at(0).toLongLong(), seconds = totals.at(1).toLongLong();
    allSessions += sessions;
    allSeconds += seconds;
    // Whole-second mean: 3 sessions totalling 100 s show 00:00:33.
    table.rows.push_back({language_.text(kSection, type == u'I' ? "TipoCodigo_I" : "TipoCodigo_E"),
                          report_format::duration(sessions ? seconds / sessions : 0),
                          report_format::count(double(sessions), regional)});
  }
  table.countText = report_format::count(double(allSessions), regional);
  // The total is the mean over all sessions of both types, weighted by count, not the mean of the
  // two row averages.
  table.totalText = report_format::duration(allSessions ? allSeconds / allSessions : 0);
  return table;
}

ReportTable ReportRunner::weekly(const CheckedRequest& request, bool revenue) {
  const RegionalFormat& regional = db_.regionalFormat();
  WeeklyAnalysis analysis;
  // The date order is written as a literal, the same way PeriodFilter writes it, so DateKey() here
  // has the same form as in the period condition.
  const QString order = QString::number(request.period.dayFirst ? 1 : 0);
  // Streams one table: column 0 is the date key and `select`'s columns follow. Each row goes to
  // `add`, except rows that arrive after cancel().
  auto read = [&](const QString& select, const QString& table, const QString& dateColumn, const QString& base,
                  auto add) {
    const Where where = whereOf(base, dateColumn, {}, request);
    db_.forEach(QStringLiteral("SELECT DateKey(%1, %2), %3 FROM %4 WHERE %5")
                    .arg(dateColumn, order, select, table, where.sql),
                where.params, [&](const Row& row) {
                  if (!cancelled_) add(row);
                });
  };
  // The money variant counts only sessions of type 'I' and their value; the count variant counts
  // every session once.
  const QString sessionBase = revenue ? QStringLiteral("Codigo > 0 AND tipo_codigo = 'I'") : QStringLiteral("Codigo > 0");
  read(QStringLiteral("hora_i, hora_f, Cdbl(valor_total)"), QStringLiteral("Log"), QStringLiteral("data"), sessionBase,
       [&](const Row& row) {
         analysis.addSession(row.at(0), row.at(1).toString(), row.at(2).toString(), revenue ? row.at(3) : QVariant(1));
       });
  // Revenue also takes product sales and code sales, each placed by its own date and time columns.
  if (revenue) {
    read(QStringLiteral("Hora_Pag, Cdbl(Valor_Total)"), QStringLiteral("Venda_Produtos"), QStringLiteral("Data_Pag"),
         QStringLiteral("Codigo > 0"), [&](const Row& row) { analysis.addSale(row.at(0), row.at(1).toString(), row.at(2)); });
    read(QStringLiteral("Hora, Cdbl(Valor)"), QStringLiteral("Venda_Codigos"), QStringLiteral("Data"),
         QStringLiteral("Codigo > 0"), [&](const Row& row) { analysis.addSale(row.at(0), row.at(1).toString(), row.at(2)); });
  }

  ReportTable table;
  table.headerKeys = QStringList{QStringLiteral("tab_historico18"), QStringLiteral("tab_historico19"),
                                 QStringLiteral("tab_historico20"), QStringLiteral("tab_historico21"),
                                 QStringLiteral("tab_historico22")};
  const Unit unit = revenue ? Unit::Money : Unit::Count;
  // Rows run from Sunday (1) to Saturday (7), the weekday numbering of WeeklyAnalysis and of the
  // DiaSemana1 to DiaSemana7 keys.
  for (int day = 1; day <= 7; ++day) {
    QStringList cells{language_.text(kSection, QStringLiteral("DiaSemana%1").arg(day))};
    for (int period = 0; period < WeeklyAnalysis::kPeriods; ++period)
      cells << report_format::value(analysis.value(day, period), unit, regional);
    table.rows.push_back(cells);
  }
  // The count is the rows that landed in a cell, not the rows read.
  table.countText = report_format::count(double(analysis.rowsCounted()), regional);
  table.totalText = report_format::value(analysis.total(), unit, regional);
  return table;
}
