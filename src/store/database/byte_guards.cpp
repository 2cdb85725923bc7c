/*
 * Builds and installs SQL triggers that refuse text values holding a NUL byte or more UTF-8 bytes
 * than 4 times the field's size. Each table with text fields gets one BEFORE INSERT trigger and
 * one BEFORE UPDATE trigger, and each aborts on the first field that breaks its guard.
 */
#include "store/database/byte_guards.h"

#include "store/database/database.h"

namespace byte_guards {
namespace {

// The value about to be stored breaks the guard of field `f`.
QString breaks(const schema::Field& f) {
  // The cast to BLOB makes length count bytes rather than stop at a NUL, and lets instr find
  // x'00'. A field of size 10 allows at most 40 bytes.
  const QString value = QStringLiteral("CAST(NEW.%1 AS BLOB)").arg(sqlIdentifier(f.name));
  return QStringLiteral("length(%1) > %2 OR instr(%1, x'00') > 0").arg(value).arg(maxBytes(f.size));
}

QString refusal(const QString& table, const schema::Field& f) {
  QString message = QStringLiteral("%1.%2: a NUL character or more than %3 bytes").arg(table, f.name).arg(maxBytes(f.size));
  // Apostrophes are doubled so that a table or field name holding one still forms a valid SQL
  // string literal.
  message.replace(u'\'', QStringLiteral("''"));
  return QStringLiteral(" THEN RAISE(ABORT, '%1')").arg(message);
}

}  // namespace

QStringList statements(const schema::Table& layout, const QString& name) {
  const QString table = name.isEmpty() ? layout.name : name;
  QString onInsert, onUpdate;
  QStringList columns;
  for (const schema::Field& f : layout.fields) {
    if (f.type != schema::FieldType::Text) continue;
    onInsert += QStringLiteral(" WHEN ") + breaks(f) + refusal(table, f);
    // An update checks only what it changes: an older row it leaves as it was stays updatable.
    onUpdate += QStringLiteral(" WHEN NEW.%1 IS NOT OLD.%1 AND (%2)").arg(sqlIdentifier(f.name), breaks(f)) + refusal(table, f);
    columns << sqlIdentifier(f.name);
  }
  // A table with no text fields gets no triggers.
  if (columns.isEmpty()) return {};
  const QString target = sqlIdentifier(table);
  // IF NOT EXISTS lets install run again on every upgrade without error. When no WHEN branch
  // matches, CASE yields NULL and the write goes ahead.
  return {QStringLiteral("CREATE TRIGGER IF NOT EXISTS %1 BEFORE INSERT ON %2 BEGIN SELECT CASE%3 END; END")
              .arg(sqlIdentifier(table + QStringLiteral("_Bytes_Insert")), target, onInsert),
          QStringLiteral("CREATE TRIGGER IF NOT EXISTS %1 BEFORE UPDATE OF %2 ON %3 BEGIN SELECT CASE%4 END; END")
              .arg(sqlIdentifier(table + QStringLiteral("_Bytes_Update")), columns.join(u','), target, onUpdate)};
}

void install(Database& db) {
  for (const schema::Table& layout : schema::tables())
    if (db.tableExists(layout.name))
      for (const QString& statement : statements(layout)) db.exec(statement);
}

}  // namespace byte_guards
