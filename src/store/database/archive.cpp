#include "store/database/archive.h"

#include "store/config/clock.h"
#include "store/database/database.h"
#include "store/database/jet_dates.h"
#include "store/database/schema.h"

namespace archive {
namespace {

struct Archived {
  const char* table;
  const char* keep;        // kept in the live table besides this month's rows (may be empty)
  const char* dateOrder;   // the order rows needing a new key are given one
};

const Archived kArchived[] = {
    {"Log", " OR Pagamento=False", "Cdate(data), Cdate(hora_i)"},
    {"Venda_Produtos", " OR Debito=True", "Cdate(Data), Cdate(Hora)"},
    {"Venda_Codigos", "", "Cdate(Data), Cdate(Hora)"},
};

QString fieldList(Database& db, const QString& table, const schema::Table& layout) {
  // The fields both tables have: an archive of an older file may lack a later field.
  const QStringList present = db.fieldNames(table);
  QStringList names;
  for (const QString& f : schema::fieldNames(layout))
    for (const QString& p : present)
      if (p.compare(f, Qt::CaseInsensitive) == 0) names << sqlIdentifier(f);
  return names.join(u',');
}

// The compaction after a committed change: its failure is reported, never thrown, because the
// rows have moved already.
Compaction compactAfterCommit(Database& db) {
  try {
    Compactar_Banco(db);
    return {true, {}};
  } catch (const DatabaseError& e) {
    return {false, e.message()};
  }
}

}  // namespace

bool exists(Database& db) {
  for (const Archived& a : kArchived)
    if (db.tableExists(schema::archiveName(QString::fromLatin1(a.table)))) return true;
  return false;
}

Compaction Otimizar_Banco(Database& db, const Clock& clock) {
  if (exists(db)) throw DatabaseError(QStringLiteral("the database holds an archive already: restore it first"));
  const QString pattern = RegionalFormat::monthPattern();
  const QString month = jet::formatDate(clock.now(), pattern, db.regionalFormat());
  {
    Transaction t(db);
    for (const Archived& a : kArchived) {
      const QString live = QString::fromLatin1(a.table);
      const QString archive = schema::archiveName(live);
      const schema::Table& layout = schema::table(live);
      db.exec(schema::createTableSql(layout, archive));
      // A row whose state cannot be told (no date, no payment flag) stays live.
      const QString moved = QStringLiteral("coalesce((format(data,?)=?%1), 1) = 0").arg(QString::fromLatin1(a.keep));
      const QString fields = fieldList(db, live, layout);
      db.exec(QStringLiteral("INSERT INTO %1 (%2) Select %2 from %3 Where %4")
                  .arg(sqlIdentifier(archive), fields, sqlIdentifier(live), moved),
              {pattern, month});
      db.exec(QStringLiteral("DELETE from %1 Where %2").arg(sqlIdentifier(live), moved), {pattern, month});
    }
    t.commit();
  }
  return compactAfterCommit(db);
}

Compaction Restaurar_Otimizacao(Database& db) {
  {
    Transaction t(db);
    for (const Archived& a : kArchived) {
      const QString live = QString::fromLatin1(a.table);
      const QString archive = schema::archiveName(live);
      if (!db.tableExists(archive)) continue;
      const schema::Table& layout = schema::table(live);
      const QString key = sqlIdentifier(layout.key);
      const QString fields = fieldList(db, archive, layout);
      // Rows whose key the live table has taken meanwhile: a new key each, in date order.
      const std::vector<Row> clashing =
          db.query(QStringLiteral("Select rowid AS archived_row From %1 Where %2 in (Select %2 from %3) Order By %4")
                       .arg(sqlIdentifier(archive), key, sqlIdentifier(live), QString::fromLatin1(a.dateOrder)));
      QStringList others, selected;
      for (const QString& f : fields.split(u',')) {
        const bool isKey = f.compare(key, Qt::CaseInsensitive) == 0;
        if (!isKey) others << f;
        selected << (isKey ? QStringLiteral("?") : f);
      }
      for (const Row& r : clashing) {
        const qint64 row = r.integer(QStringLiteral("archived_row"));
        if (layout.autoIncrement) {  // Log: the engine gives the next code
          db.exec(QStringLiteral("INSERT INTO %1 (%2) Select %2 from %3 Where rowid=?")
                      .arg(sqlIdentifier(live), others.join(u','), sqlIdentifier(archive)),
                  {row});
        } else {
          db.exec(QStringLiteral("INSERT INTO %1 (%2) Select %3 from %4 Where rowid=?")
                      .arg(sqlIdentifier(live), fields, selected.join(u','), sqlIdentifier(archive)),
                  {db.nextKey(live, layout.key), row});
        }
        db.exec(QStringLiteral("DELETE from %1 Where rowid=?").arg(sqlIdentifier(archive)), {row});
      }
      db.exec(QStringLiteral("INSERT INTO %1 (%2) Select %2 from %3 Order By %4")
                  .arg(sqlIdentifier(live), fields, sqlIdentifier(archive), QString::fromLatin1(a.dateOrder)));
      db.exec(QStringLiteral("DROP TABLE %1").arg(sqlIdentifier(archive)));
    }
    t.commit();
  }
  return compactAfterCommit(db);
}

void Compactar_Banco(Database& db) { db.execScript(QStringLiteral("VACUUM")); }

}  // namespace archive
