#include "store/database/opening.h"

#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <limits>

#include "store/config/clock.h"
#include "store/config/ini_file.h"
#include "store/config/settings.h"
#include "store/config/shop_folder.h"
#include "store/database/creation.h"
#include "store/database/database.h"
#include "store/database/database_context.h"
#include "store/database/schema.h"
#include "store/prompt/operator_prompt.h"

namespace {

const QStringList kCompanionSuffixes{QStringLiteral("-wal"), QStringLiteral("-shm")};

QString asideName(const QString& path, const Clock& clock) {
  const QString base = path + QStringLiteral(".damaged-") + clock.now().toString(QStringLiteral("yyyyMMdd-HHmmss"));
  QString name = base;
  for (int n = 2; QFile::exists(name); ++n) name = base + u'-' + QString::number(n);
  return name;
}

// Moves the database file and its companions; false (with nothing moved) when the file cannot be.
bool moveDatabaseFiles(const QString& from, const QString& to) {
  if (!QFile::rename(from, to)) return false;
  for (const QString& suffix : kCompanionSuffixes)
    if (QFile::exists(from + suffix)) QFile::rename(from + suffix, to + suffix);
  return true;
}

struct Handle {
  sqlite3* db = nullptr;
  ~Handle() { sqlite3_close(db); }
  bool readable() const { return sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) == SQLITE_OK; }
};

struct Statement {
  sqlite3_stmt* st = nullptr;
  ~Statement() { sqlite3_finalize(st); }
};

// Overwrites bytes of the working copy's header (the magic text or the page size).
void patchHeader(const QString& file, qint64 offset, const QByteArray& bytes) {
  QFile f(file);
  if (!f.open(QIODevice::ReadWrite) || !f.seek(offset)) return;
  f.write(bytes);
}

// Opens a working copy of the damaged file; a broken header is put right when that is all
// that stops the engine from reading it.
bool openWorkingCopy(const QString& damaged, const QString& copy, Handle& h) {
  QFile::remove(copy);
  if (!QFile::copy(damaged, copy)) return false;
  QFile(copy).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
  if (QFile::exists(damaged + QStringLiteral("-wal"))) QFile::copy(damaged + QStringLiteral("-wal"), copy + QStringLiteral("-wal"));
  const auto open = [&] {
    sqlite3_close(h.db);
    h.db = nullptr;
    return sqlite3_open_v2(copy.toUtf8().constData(), &h.db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK && h.readable();
  };
  if (open()) return true;
  patchHeader(copy, 0, QByteArray("SQLite format 3\0", 16));
  if (open()) return true;
  patchHeader(copy, 16, QByteArray("\x10\x00", 2));  // the usual page size, 4096
  return open();
}

// The table of the new file that rows of `name` go to, with its layout: a live table, or an
// archive table of the same layout. Empty for tables the shop does not know.
std::pair<QString, const schema::Table*> targetOf(const QString& name) {
  for (const schema::Table& t : schema::tables()) {
    if (t.name.compare(name, Qt::CaseInsensitive) == 0) return {t.name, &t};
    if (schema::archivedTables().contains(t.name) && schema::archiveName(t.name).compare(name, Qt::CaseInsensitive) == 0)
      return {schema::archiveName(t.name), &t};
  }
  return {QString(), nullptr};
}

// Copies what can be read of one table, in rowid order. A read error makes it skip ahead and
// try again, a few times, so that one bad page does not cost the rest of the table.
void copyTable(sqlite3* src, const QString& srcName, Database& dst, const QString& dstName, RepairReport& report) {
  const QStringList dstFields = dst.fieldNames(dstName);
  Statement select;
  const QByteArray sql = QStringLiteral("SELECT rowid, * FROM %1 WHERE rowid >= ? ORDER BY rowid").arg(sqlIdentifier(srcName)).toUtf8();
  if (sqlite3_prepare_v2(src, sql.constData(), -1, &select.st, nullptr) != SQLITE_OK) return;

  std::vector<int> sourceColumns;
  QStringList names, marks;
  for (int i = 1; i < sqlite3_column_count(select.st); ++i) {
    const QString name = QString::fromUtf8(sqlite3_column_name(select.st, i));
    for (const QString& f : dstFields) {
      if (f.compare(name, Qt::CaseInsensitive) != 0 || names.contains(f)) continue;
      sourceColumns.push_back(i);
      names << sqlIdentifier(f);
      marks << QStringLiteral("?");
    }
  }
  if (sourceColumns.empty()) return;
  Statement insert;
  const QByteArray insertSql = QStringLiteral("INSERT OR REPLACE INTO %1 (%2) VALUES (%3)")
                                   .arg(sqlIdentifier(dstName), names.join(u','), marks.join(u','))
                                   .toUtf8();
  if (sqlite3_prepare_v2(dst.handle(), insertSql.constData(), -1, &insert.st, nullptr) != SQLITE_OK) return;

  bool any = false;
  sqlite3_int64 next = std::numeric_limits<sqlite3_int64>::min();
  sqlite3_int64 skip = 1;
  for (int attempt = 0; attempt < 6; ++attempt) {
    sqlite3_reset(select.st);
    sqlite3_bind_int64(select.st, 1, next);
    int rc;
    while ((rc = sqlite3_step(select.st)) == SQLITE_ROW) {
      next = sqlite3_column_int64(select.st, 0) + 1;
      for (int k = 0; k < int(sourceColumns.size()); ++k)
        sqlite3_bind_value(insert.st, k + 1, sqlite3_column_value(select.st, sourceColumns[k]));
      if (sqlite3_step(insert.st) == SQLITE_DONE) {
        ++report.rowsRecovered;
        any = true;
      } else {
        ++report.rowsLost;
      }
      sqlite3_reset(insert.st);
    }
    if (rc == SQLITE_DONE) break;
    next += skip;  // past the damaged part
    skip *= 16;
  }
  if (any) ++report.tablesRecovered;
}

void recoverInto(sqlite3* src, Database& dst, RepairReport& report) {
  std::vector<QString> tables;
  {
    Statement list;
    if (sqlite3_prepare_v2(src, "SELECT name FROM sqlite_master WHERE type='table'", -1, &list.st, nullptr) != SQLITE_OK) return;
    while (sqlite3_step(list.st) == SQLITE_ROW)
      tables.push_back(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(list.st, 0))));
  }
  for (const QString& name : tables) {
    const auto [target, layout] = targetOf(name);
    if (!layout) continue;
    if (!dst.tableExists(target)) dst.exec(schema::createTableSql(*layout, target));
    copyTable(src, name, dst, target, report);
  }
}

}  // namespace

QString locateDatabase(const ShopFolder& shop) { return Settings(shop).databasePath(); }

RepairReport repairDatabase(const QString& path, const DatabaseContext& context) {
  RepairReport report;
  report.damagedCopy = asideName(path, context.clock);
  if (!moveDatabaseFiles(path, report.damagedCopy))
    throw DatabaseError(QStringLiteral("the damaged database %1 cannot be moved aside").arg(path));
  try {
    Criar_Banco(path, context);
    Database db(path, context.regional);
    QTemporaryDir work;
    Handle damaged;
    if (work.isValid() && openWorkingCopy(report.damagedCopy, work.filePath(QStringLiteral("damaged.db")), damaged)) {
      Transaction t(db);
      recoverInto(damaged.db, db, report);
      t.commit();
    }
  } catch (const DatabaseError&) {
    // Nothing half-done: the damaged file goes back where it was.
    removeDatabaseFiles(path);
    moveDatabaseFiles(report.damagedCopy, path);
    throw;
  }
  return report;
}

std::unique_ptr<Database> Abrir_Banco(const QString& path, const DatabaseContext& context) {
  try {
    auto db = std::make_unique<Database>(path, context.regional);
    // A damaged page deep in the file would otherwise show only when a report reaches it.
    const QString check = db->scalar(QStringLiteral("PRAGMA quick_check(1)")).toString();
    if (check == QStringLiteral("ok")) return db;
    qWarning("the database %s fails its check: %s", qPrintable(path), qPrintable(check));
  } catch (const DatabaseError& e) {
    if (!e.damagedFile() || !QFile::exists(path)) throw;
  }
  const RepairReport report = repairDatabase(path, context);
  context.prompt.tell(PromptMessage(QStringLiteral("Banco_Dados"), QStringLiteral("MsgBox1"))
                          .thenText(QStringLiteral(" ") + QDir::toNativeSeparators(report.damagedCopy))
                          .thenKey(QStringLiteral("MsgBox1_3"))
                          .thenText(QStringLiteral(" ") + QString::number(report.rowsRecovered))
                          .withIcon(PromptIcon::Warning));
  return std::make_unique<Database>(path, context.regional);
}
