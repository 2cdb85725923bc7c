#pragma once

#include <QString>
#include <vector>

// The layout of every table of the shop's database: field names exactly as the statements use
// them, sizes enforced by the engine (a text longer than its field is refused, never cut).
namespace schema {

enum class FieldType { Text, Double, Long, YesNo, Memo };

struct Field {
  QString name;
  FieldType type;
  int size = 0;  // characters, for Text
};

struct Table {
  QString name;
  std::vector<Field> fields;
  QString key;                 // the field of the primary index
  bool autoIncrement = false;  // Log.codigo
};

// Every table, in the order the database is created.
const std::vector<Table>& tables();
const Table& table(const QString& name);  // by name, case-insensitive; throws when unknown

// The live tables that have an archive twin (same layout, name + "Oti").
const QStringList& archivedTables();

// The archive twin of a live table ("LogOti" for "Log").
QString archiveName(const QString& table);

// CREATE TABLE for `layout`, created under `name` (the layout's own name when empty).
QString createTableSql(const Table& layout, const QString& name = {});

// The secondary indexes, as "CREATE INDEX IF NOT EXISTS" statements: they answer the questions
// asked on every station report and request (docs/database.md, "Indexes"). Run when a database
// is created and by every upgrade, so a database of any age has them.
const QStringList& indexStatements();

// One column of that statement: name, type, size check (and the key's attributes). ALTER TABLE
// ADD COLUMN takes it for a non-key field.
QString columnSql(const Table& layout, const Field& field);

// The field names of a layout, in order.
QStringList fieldNames(const Table& layout);

// The declared type of a field as the engine reports it (used to spot older layouts).
QString declaredType(const Field& field);

}  // namespace schema
