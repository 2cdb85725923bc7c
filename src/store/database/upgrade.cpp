/*
 * Brings a database of any age to the current schema inside one transaction. Missing tables are
 * created, and missing columns are added to the live tables and their existing archive twins, with
 * each added column recorded. Then come the one-time repairs, the fills for columns added in this
 * run, the seeds for tables created in this run, a rebuild of Clientes or Log when their layout
 * differs, the indexes and the byte guards. Because fills and seeds depend on what this same call
 * added or created, running it again leaves existing data untouched.
 */
#include "store/database/upgrade.h"

#include <QSet>

#include "store/config/ini_file.h"
#include "store/config/shop_folder.h"
#include "store/database/byte_guards.h"
#include "store/database/creation.h"
#include "store/database/data_repairs.h"
#include "store/database/database.h"
#include "store/database/database_context.h"
#include "store/database/schema.h"

namespace {

using AddedFields = QSet<QString>;  // "TABLE.FIELD" in upper case

// The key is upper-cased so that matches ignore case. For example, ("LogOti", "Milhagem") and
// ("LOGOTI", "MILHAGEM") both give "LOGOTI.MILHAGEM".
QString fieldKey(const QString& table, const QString& field) { return (table + u'.' + field).toUpper(); }

// Statements that fill a field for the rows that existed before it was added.
struct Fill {
  const char* table;
  const char* field;
  const char* sql;
};

// An entry runs only when its table and field are in the added set. The table must match, up to
// case, the name passed to `addMissingFields`, including an archive name such as "LogOti".
const Fill kFills[] = {
    {"Produtos", "Cardapio", "UPDATE Produtos Set Cardapio=False Where Codigo > 0"},
    {"Log", "Data_Pag", "UPDATE Log Set Data_Pag=Data Where \"IsNull\"(Data_Pag)"},
    {"Log", "Hora_Pag", "UPDATE Log Set Hora_Pag=Hora_i Where \"IsNull\"(Hora_Pag)"},
    {"Log", "Milhagem", "UPDATE Log Set Milhagem='00:00:00' Where \"IsNull\"(Milhagem)"},
    {"Log", "ID_Caixa", "UPDATE Log Set Id_Caixa=0, ID_Caixa_Pago=0 Where \"IsNull\"(ID_Caixa)"},
    {"LogOti", "Milhagem", "UPDATE LogOTI Set Milhagem='00:00:00' Where \"IsNull\"(Milhagem)"},
    {"Venda_Codigos", "ID_Caixa", "UPDATE Venda_Codigos Set Id_Caixa=0 Where \"IsNull\"(ID_Caixa)"},
    {"Venda_Produtos", "Data_Pag", "UPDATE Venda_Produtos Set Data_Pag=Data"},
    {"Venda_Produtos", "Hora_Pag", "UPDATE Venda_Produtos Set Hora_Pag=Hora"},
    {"Venda_Produtos", "ID_Caixa", "UPDATE Venda_Produtos Set Id_Caixa=0, ID_Caixa_Pago=0 Where \"IsNull\"(ID_Caixa)"},
    {"Codigo_Acesso", "Vinculado",
     "UPDATE Codigo_Acesso Set Vinculado=True Where Codigo_Acesso in (Select Codigo_Acesso from Links)"},
    {"Retirada_Caixa", "ID_Caixa", "UPDATE Retirada_Caixa Set Id_Caixa=0 Where \"IsNull\"(ID_Caixa)"},
    {"Suprimento_Caixa", "ID_Caixa", "UPDATE Suprimento_Caixa Set Id_Caixa=0 Where \"IsNull\"(ID_Caixa)"},
    {"Clientes", "Obs", "UPDATE CLIENTES Set Obs = '------' Where \"IsNull\"(Obs)"},
    {"Clientes", "Documento", "UPDATE CLIENTES Set Documento = '------' Where \"IsNull\"(Documento)"},
    {"Clientes", "Autorizado", "UPDATE CLIENTES Set Autorizado = False Where \"IsNull\"(Autorizado)"},
    {"Clientes", "Filiacao", "UPDATE CLIENTES Set Filiacao = '------' Where \"IsNull\"(Filiacao)"},
    {"Descontos", "Fixo", "UPDATE DESCONTOS Set Fixo = False, Relativo='0', Absoluto='0.00' Where Codigo<>0"},
};

// The category column gets the default category where it is empty.
const char* const kCategoryTables[] = {"Venda_Produtos", "Venda_ProdutosOti"};

// A created table already has every field, so `addMissingFields` adds nothing to it and its fills
// never run. Its name is returned so that only fresh tables get seeded.
QStringList createMissingTables(Database& db) {
  QStringList created;
  for (const schema::Table& t : schema::tables()) {
    if (db.tableExists(t.name)) continue;
    db.exec(schema::createTableSql(t));
    created << t.name;
  }
  return created;
}

// Names are compared without regard to case. A new column takes its type and length CHECK from
// `columnSql`, and its key is recorded for the fills.
void addMissingFields(Database& db, const schema::Table& layout, const QString& table, AddedFields& added) {
  QSet<QString> present;
  for (const QString& f : db.fieldNames(table)) present.insert(f.toUpper());
  for (const schema::Field& f : layout.fields) {
    if (present.contains(f.name.toUpper())) continue;
    db.exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(sqlIdentifier(table), schema::columnSql(layout, f)));
    added.insert(fieldKey(table, f.name));
  }
}

// An older layout: a field of another type or size, other key attributes, or fields in
// another order (fields added later stand at the end).
bool olderLayout(Database& db, const schema::Table& layout) {
  // Rows come in column order (cid), so that index i lines up with `layout.fields[i]`.
  const std::vector<Row> columns = db.query(QStringLiteral("SELECT name, type, pk FROM pragma_table_info(?) ORDER BY cid"), {layout.name});
  // Missing fields have already been added, so a difference in count here means extra or
  // unexpected columns, and the table is rebuilt.
  if (columns.size() != layout.fields.size()) return true;
  for (size_t i = 0; i < columns.size(); ++i) {
    const schema::Field& f = layout.fields[i];
    const Row& c = columns[i];
    if (c.text(QStringLiteral("name")).compare(f.name, Qt::CaseInsensitive) != 0) return true;
    if (c.text(QStringLiteral("type")).compare(schema::declaredType(f), Qt::CaseInsensitive) != 0) return true;
    // The pk flag must be set on the key field and on no other field.
    if ((c.integer(QStringLiteral("pk")) != 0) != (f.name == layout.key)) return true;
  }
  // AUTOINCREMENT does not show in `table_info`; it can be seen only in the stored CREATE
  // statement.
  if (layout.autoIncrement) {
    const QString sql = db.scalar(QStringLiteral("SELECT sql FROM sqlite_master WHERE type='table' AND name=?"), {layout.name}).toString();
    if (!sql.contains(QStringLiteral("AUTOINCREMENT"), Qt::CaseInsensitive)) return true;
  }
  return false;
}

// Renames the old table, creates the current layout and copies every row back with its key.
void rebuild(Database& db, const schema::Table& layout) {
  // For Log this gives "LogAntigos", the name that the UPDATE statements below are written
  // against.
  const QString old = layout.name + QStringLiteral("Antigos");
  db.exec(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(sqlIdentifier(layout.name), sqlIdentifier(old)));
  db.exec(schema::createTableSql(layout));
  // NULL times, totals and discount reasons in the old Log are replaced with placeholders before
  // the copy, so copied rows carry '00:00:00', '0' or dashes instead.
  if (layout.name == QStringLiteral("Log")) {
    for (const char* time : {"hora_i", "hora_f", "tempo_total", "Hora_Pag", "Milhagem"})
      db.exec(QStringLiteral("UPDATE LogAntigos Set %1='00:00:00' Where \"IsNull\"(%1)").arg(QString::fromLatin1(time)));
    db.exec(QStringLiteral("UPDATE LogAntigos Set valor_total='0' Where \"IsNull\"(valor_total)"));
    db.exec(QStringLiteral("UPDATE LogAntigos Set Motivo_Desconto='-----------' Where \"IsNull\"(Motivo_Desconto)"));
  }
  QStringList names;
  for (const QString& f : schema::fieldNames(layout)) names << sqlIdentifier(f);
  const QString fields = names.join(u',');
  // Only the layout's fields are copied, by name and in key order. Key values are kept, so
  // existing codes do not change, and columns not in the layout are dropped.
  db.exec(QStringLiteral("INSERT INTO %1 (%2) Select %2 from %3 Order By %4")
              .arg(sqlIdentifier(layout.name), fields, sqlIdentifier(old), sqlIdentifier(layout.key)));
  // For example, if the old sequence was 500 but the highest kept code is 420, `max` keeps 500 and
  // the next code is 501.
  if (layout.autoIncrement) {
    // New codes continue after the highest ever given, not only after the highest kept.
    const QVariant seq = db.scalar(QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name=?"), {old});
    if (!seq.isNull())
      db.exec(QStringLiteral("UPDATE sqlite_sequence SET seq=max(seq, ?) WHERE name=?"), {seq.toLongLong(), layout.name});
  }
  // Dropping the renamed table also drops the indexes that moved with it on the rename, which is
  // why the indexes are created after the rebuilds.
  db.exec(QStringLiteral("DROP TABLE %1").arg(sqlIdentifier(old)));
}

}  // namespace

// Only the exact value "1" skips the upgrade. An unset key runs it.
bool upgradeSkipped(const DatabaseContext& context) {
  return LerINI(context.shop.configIni(), QStringLiteral("BD"), QStringLiteral("Exit")) == QStringLiteral("1");
}

// Every step below runs inside `t` and is committed only at the end.
void Atualizar_Banco(Database& db, const DatabaseContext& context) {
  Transaction t(db);
  const QStringList created = createMissingTables(db);

  AddedFields added;
  for (const schema::Table& layout : schema::tables()) {
    addMissingFields(db, layout, layout.name, added);
    const QString archive = schema::archiveName(layout.name);
    // A twin gets the live layout's fields only when the table is archived and the twin exists.
    // Its keys are recorded under the twin's own name.
    if (schema::archivedTables().contains(layout.name) && db.tableExists(archive))
      addMissingFields(db, layout, archive, added);
  }
  // The repairs run before the fills, so that a filled copy (Data_Pag from Data) is repaired too.
  repairUnreadableValuesOnce(db);
  for (const Fill& f : kFills)
    if (added.contains(fieldKey(QString::fromLatin1(f.table), QString::fromUtf8(f.field)))) db.exec(QString::fromUtf8(f.sql));
  for (const char* table : kCategoryTables) {
    // The default category is written only when Categoria was added to that table in this run. It
    // is bound as a parameter, not spliced into the SQL.
    if (!added.contains(fieldKey(QString::fromLatin1(table), QStringLiteral("Categoria")))) continue;
    db.exec(QStringLiteral("UPDATE %1 Set Categoria=? Where \"IsNull\"(Categoria)").arg(QString::fromLatin1(table)),
            {defaultCategory(context)});
  }

  // Seeding applies only to tables created in this run, so rows already present are never seeded
  // again.
  if (created.contains(QStringLiteral("Descontos"))) seedDiscountReasons(db, context);
  if (created.contains(QStringLiteral("Categoria"))) seedDefaultCategory(db, context);
  if (created.contains(QStringLiteral("Grupos_Bloqueados"))) seedGroupDebtLimits(db, context);

  // Only these two layouts are checked. The check runs after the fills, so a rebuilt copy carries
  // the filled values.
  for (const QString& name : {QStringLiteral("Clientes"), QStringLiteral("Log")}) {
    const schema::Table& layout = schema::table(name);
    if (olderLayout(db, layout)) rebuild(db, layout);
  }
  // This runs after the rebuilds, which drop the indexes along with the old table. IF NOT EXISTS
  // makes repeated runs harmless.
  for (const QString& index : schema::indexStatements()) db.exec(index);
  // A database of any age gets the byte guards; a rebuilt table gets them again.
  byte_guards::install(db);
  t.commit();
}
