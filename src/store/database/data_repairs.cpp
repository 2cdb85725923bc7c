/*
 * Runs the one-time data repairs. For each entry of a fixed list it scans one table field,
 * collects the rowids whose value is NULL or that no known convention reads, and then overwrites
 * those rows with the entry's replacement text. The whole pass and its done-marker in Estado_Banco
 * share one transaction, so a failure leaves neither behind. Readability is judged against fixed
 * conventions built here, never against this computer's regional format.
 */
#include "store/database/data_repairs.h"

#include "store/database/database.h"
#include "store/database/database_state.h"
#include "store/database/jet_dates.h"
#include "store/money.h"

namespace {

const QString kDoneKey = QStringLiteral("Reparo_Dados");

// Null repairs only NULL values. Amount and DateOrTime also repair non-NULL texts that no
// convention reads.
enum class Kind { Null, Amount, DateOrTime };

struct Repair {
  const char* table;
  const char* field;
  Kind kind;
  const char* replacement;
};

// The Null entries of Log replace only NULLs, so any non-NULL text in Milhagem or tempo_total
// stays as it is.
const Repair kRepairs[] = {
    {"Log", "Milhagem", Kind::Null, "00:00:00"},
    {"Log", "valor_total", Kind::Amount, "0"},
    {"Log", "Desconto", Kind::Amount, "0"},
    {"Log", "tempo_total", Kind::Null, "00:00:00"},
    {"Venda_Codigos", "Desconto", Kind::Amount, "0"},
    {"Venda_Codigos", "Valor", Kind::Amount, "0"},
    {"Venda_Produtos", "Hora", Kind::DateOrTime, "00:00:00"},
    {"Venda_Produtos", "Data", Kind::DateOrTime, "01/01/1900"},
    {"Venda_Codigos", "Data", Kind::DateOrTime, "01/01/1900"},
    {"Venda_Codigos", "Hora", Kind::DateOrTime, "00:00:00"},
    {"Clientes", "Data_Nasc", Kind::DateOrTime, "01/01/1900"},
};

RegionalFormat convention(QChar decimal, QChar grouping, bool dayFirst) {
  RegionalFormat f;
  f.decimal = decimal;
  f.grouping = grouping;
  f.dayFirst = dayFirst;
  return f;
}

// A NULL needs repair whatever the kind. Otherwise the kind decides whether the text must be
// readable.
bool needsRepair(const Repair& r, const QVariant& value) {
  if (value.isNull()) return true;
  switch (r.kind) {
    case Kind::Null: return false;
    case Kind::Amount: return !readableAmount(value.toString());
    case Kind::DateOrTime: return !readableDate(value.toString());
  }
  return false;
}

}  // namespace

// Tries comma-decimal with dot grouping first, then the reverse. Success under either convention
// counts as readable.
bool readableAmount(const QString& text) {
  return money::parse(text, convention(u',', u'.', true)) || money::parse(text, convention(u'.', u',', true));
}

// Only the day order differs between the two tries. "12/25/2025" fails day first (month 25) and
// passes month first as 25 December.
bool readableDate(const QString& text) {
  return jet::parseDate(text, convention(u',', u'.', true)) || jet::parseDate(text, convention(u',', u'.', false));
}

void repairUnreadableValuesOnce(Database& db) {
  // Any recorded value ends the run. A file without Estado_Banco reads as not yet repaired.
  if (database_state::read(db, kDoneKey)) return;
  Transaction t(db);
  for (const Repair& r : kRepairs) {
    const QString table = QString::fromLatin1(r.table);
    const QString field = sqlIdentifier(QString::fromLatin1(r.field));
    // All rowids are collected before any update, so no row is written while the reading statement
    // is still stepping over the table.
    std::vector<qint64> rows;
    db.forEach(QStringLiteral("Select rowid AS r, %1 AS v From %2").arg(field, sqlIdentifier(table)), {}, [&](const Row& row) {
      if (needsRepair(r, row.value(QStringLiteral("v")))) rows.push_back(row.integer(QStringLiteral("r")));
    });
    const QString update = QStringLiteral("UPDATE %1 Set %2=? Where rowid=?").arg(sqlIdentifier(table), field);
    for (const qint64 row : rows) db.exec(update, {QString::fromLatin1(r.replacement), row});
  }
  // The marker is written inside the same transaction, so it commits together with the repairs or
  // not at all.
  markRepairsDone(db);
  t.commit();
}

void markRepairsDone(Database& db) { database_state::write(db, kDoneKey, QStringLiteral("1")); }
