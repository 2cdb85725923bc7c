/*
 * Keeps key-value records in Estado_Banco, creating the table on the first write and treating a
 * missing table as no record. The regional conventions are three such keys, each read back only
 * when its value is valid.
 */
#include "store/database/database_state.h"

#include "store/database/database.h"

namespace database_state {
namespace {

const QString kTable = QStringLiteral("Estado_Banco");
const QString kDecimal = QStringLiteral("Decimal");
const QString kGrouping = QStringLiteral("Agrupamento");
const QString kDatePattern = QStringLiteral("FormatoData");

// Only a value of exactly one character counts. Missing, empty or longer values give nothing.
std::optional<QChar> oneCharacter(const std::optional<QString>& value) {
  if (!value || value->size() != 1) return std::nullopt;
  return value->at(0);
}

}  // namespace

std::optional<QString> read(Database& db, const QString& key) {
  // Checked first, so a file without the table reads as no record instead of failing in SQL.
  if (!db.tableExists(kTable)) return std::nullopt;
  const QVariant v = db.scalar(QStringLiteral("Select Valor From Estado_Banco Where Chave=?"), {key});
  if (v.isNull()) return std::nullopt;
  return v.toString();
}

void write(Database& db, const QString& key, const QString& value) {
  Transaction t(db);
  db.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS Estado_Banco (Chave TEXT(50) NOT NULL PRIMARY KEY, Valor TEXT(255))"));
  // An upsert: writing a key that already exists replaces its value.
  db.exec(QStringLiteral("INSERT INTO Estado_Banco (Chave, Valor) VALUES (?, ?) ON CONFLICT(Chave) DO UPDATE SET Valor=excluded.Valor"),
          {key, value});
  t.commit();
}

RecordedConventions conventions(Database& db) {
  RecordedConventions c;
  c.decimal = oneCharacter(read(db, kDecimal));
  c.grouping = oneCharacter(read(db, kGrouping));
  c.dayFirst = dayFirstOfPattern(read(db, kDatePattern).value_or(QString()));
  return c;
}

void recordConventions(Database& db, const RegionalFormat& format) {
  // One transaction around the three writes, so all three conventions are recorded or none. Each
  // write joins it.
  Transaction t(db);
  write(db, kDecimal, QString(format.decimal));
  write(db, kGrouping, QString(format.grouping));
  write(db, kDatePattern, format.fullDatePattern());
  t.commit();
}

}  // namespace database_state
