/*
 * Keeps one expression index on DateKey of each dated column, for the date order in use. ensure
 * looks up the index names for that order and, when any is missing, drops the other order's index
 * and creates this order's one for each missing column, in one transaction. Reports and charts
 * call it before filtering on DateKey(column, flag), so SQLite can use these indexes.
 */
#include "reports/date_key_indexes.h"

#include <QStringList>

#include "store/database/database.h"

namespace date_key_indexes {
namespace {

struct DatedColumn {
  const char* table;
  const char* column;
};

// Sessions and code sales by their own date, product sales by their payment date (reports) and
// their sale date (the sales query window), programs by the day they were counted.
constexpr DatedColumn kColumns[] = {{"Log", "data"},
                                    {"Venda_Produtos", "Data_Pag"},
                                    {"Venda_Produtos", "Data"},
                                    {"Venda_Codigos", "Data"},
                                    {"Programas_Utilizados", "Data"}};

QString indexName(const DatedColumn& c, bool dayFirst) {
  // E.g. column data of Log with dayFirst gives "Log_data_DateKey1", and without it
  // "Log_data_DateKey0".
  return QStringLiteral("%1_%2_DateKey%3").arg(QString::fromLatin1(c.table), QString::fromLatin1(c.column)).arg(dayFirst ? 1 : 0);
}

}  // namespace

void ensure(Database& db, bool dayFirst) {
  QStringList missing;
  for (const DatedColumn& c : kColumns) {
    const QString table = QString::fromLatin1(c.table);
    // Tables absent from the database are skipped, so they never make ensure fail.
    if (!db.tableExists(table)) continue;
    if (db.scalar(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type='index' AND name=?"), {indexName(c, dayFirst)})
            .isNull())
      missing << indexName(c, dayFirst);
  }
  // When every index is present, ensure returns after the lookups alone, without writing.
  if (missing.isEmpty()) return;
  Transaction t(db);
  for (const DatedColumn& c : kColumns) {
    if (!missing.contains(indexName(c, dayFirst))) continue;
    // Dropping the other order's index keeps at most one DateKey index per column after the
    // setting changes.
    db.exec(QStringLiteral("DROP INDEX IF EXISTS %1").arg(sqlIdentifier(indexName(c, !dayFirst))));
    // The indexed expression is built the same way the queries write DateKey(column, flag), with
    // the same flag.
    db.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 (DateKey(%3, %4))")
                .arg(sqlIdentifier(indexName(c, dayFirst)), sqlIdentifier(QString::fromLatin1(c.table)),
                     sqlIdentifier(QString::fromLatin1(c.column)))
                .arg(dayFirst ? 1 : 0));
  }
  t.commit();
}

}  // namespace date_key_indexes
