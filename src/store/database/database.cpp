/*
 * Wraps one SQLite connection. Opening sets WAL, full sync and foreign keys off, and reads the
 * schema to prove the file is a database. It then registers the query functions, a per-table write
 * counter and any global set-up. Every statement goes through prepare(), which reuses a kept
 * prepared statement keyed by its SQL text and binds the parameters by position. A Statement guard
 * then resets a kept statement or finalises a private one when the call ends. exec, forEach, query
 * and scalar all step such guarded statements, and errors become DatabaseError with the extended
 * result code. Transaction begins only when none is open, so nested scopes join the outermost.
 */
#include "store/database/database.h"

#include <sqlite3.h>

#include "store/database/jet_functions.h"

namespace {
// A function-local static shared by all connections. It applies only to connections opened after
// setConnectionSetup.
Database::ConnectionSetup& connectionSetup() {
  static Database::ConnectionSetup setup;
  return setup;
}

// Converts by the value's storage type in this row, not the column's declared type: an integer
// stored in a TEXT column comes back as qint64. Text is decoded as UTF-8 by byte count.
QVariant columnValue(sqlite3_stmt* st, int i) {
  switch (sqlite3_column_type(st, i)) {
    case SQLITE_INTEGER: return QVariant(qint64(sqlite3_column_int64(st, i)));
    case SQLITE_FLOAT: return QVariant(sqlite3_column_double(st, i));
    case SQLITE_NULL: return QVariant();
    case SQLITE_BLOB:
      return QVariant(QByteArray(static_cast<const char*>(sqlite3_column_blob(st, i)), sqlite3_column_bytes(st, i)));
    default:
      return QVariant(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)),
                                        sqlite3_column_bytes(st, i)));
  }
}

// A statement in use: one kept by the connection goes back to it reset, any other is finalised.
struct Statement {
  explicit Statement(std::pair<sqlite3_stmt*, bool> prepared) : st(prepared.first), kept(prepared.second) {}
  ~Statement() {
    if (kept) {
      sqlite3_reset(st);
      sqlite3_clear_bindings(st);
    } else {
      sqlite3_finalize(st);
    }
  }
  sqlite3_stmt* st;
  bool kept;
};

// How many different statements a connection keeps prepared: the questions asked again and
// again are few, and statements built with names in their text come and go.
constexpr int kKeptStatements = 64;
}  // namespace

bool DatabaseError::damagedFile() const {
  // An extended code keeps its primary code in the low byte, so for example SQLITE_CORRUPT_INDEX
  // masks down to SQLITE_CORRUPT.
  const int primary = code_ & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}
bool DatabaseError::locked() const {
  const int primary = code_ & 0xff;
  return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}
bool DatabaseError::diskFull() const { return (code_ & 0xff) == SQLITE_FULL; }

QString sqlIdentifier(const QString& name) {
  // For example, a"b becomes "a""b".
  return u'"' + QString(name).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

Row::Row(std::shared_ptr<const QStringList> names, std::vector<QVariant> values)
    : names_(std::move(names)), values_(std::move(values)) {}

// Scans linearly, ignoring case, and the first matching column wins. An unknown name throws rather
// than reading as NULL.
int Row::indexOf(const QString& field) const {
  for (int i = 0; i < names_->size(); ++i)
    if (names_->at(i).compare(field, Qt::CaseInsensitive) == 0) return i;
  throw DatabaseError(QStringLiteral("no field %1 in the result").arg(field));
}

QVariant Row::value(const QString& field) const { return values_[indexOf(field)]; }
QString Row::text(const QString& field) const { return value(field).toString(); }
double Row::number(const QString& field) const { return value(field).toDouble(); }
qint64 Row::integer(const QString& field) const { return value(field).toLongLong(); }
bool Row::flag(const QString& field) const { return value(field).toLongLong() != 0; }
bool Row::isNull(const QString& field) const { return value(field).isNull(); }

void Database::setConnectionSetup(ConnectionSetup setup) { connectionSetup() = std::move(setup); }

Database::Database(const QString& path, std::shared_ptr<RegionalFormat> regional)
    : path_(path), regional_(regional ? std::move(regional) : std::make_shared<RegionalFormat>()) {
  // sqlite3_open_v2 can hand back a handle even when it fails, so the handle is closed before
  // throwing. A null handle means allocation failed.
  const int rc = sqlite3_open_v2(path.toUtf8().constData(), &db_,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) {
    const QString why = db_ ? QString::fromUtf8(sqlite3_errmsg(db_)) : QStringLiteral("out of memory");
    sqlite3_close(db_);
    db_ = nullptr;
    throw DatabaseError(QStringLiteral("cannot open the database %1: %2").arg(path, why), rc);
  }
  // Waits up to 5 seconds on another connection's lock before a statement fails as busy.
  sqlite3_busy_timeout(db_, 5000);
  sqlite3_extended_result_codes(db_, 1);
  try {
    // Reading the schema proves the file is a database before anything else touches it.
    execScript(QStringLiteral("PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; PRAGMA foreign_keys=OFF;"
                              "SELECT count(*) FROM sqlite_master;"));
  } catch (...) {
    // Any failure of the first statements closes the handle, so a file that is no database never
    // stays open.
    sqlite3_close(db_);
    db_ = nullptr;
    throw;
  }
  registerQueryFunctions(db_, regional_.get());
  // The hook adds one per inserted, updated or deleted row to rowWrites_ under the table's name.
  // The member lives as long as the connection.
  sqlite3_update_hook(
      db_,
      [](void* counts, int, const char*, const char* table, sqlite3_int64) {
        ++(*static_cast<QHash<QByteArray, quint64>*>(counts))[QByteArray(table)];
      },
      &rowWrites_);
  if (connectionSetup()) connectionSetup()(db_);
}

// data_version changes when another connection commits. This connection's own commits leave it
// unchanged.
qint64 Database::othersCommits() { return scalar(QStringLiteral("PRAGMA data_version")).toLongLong(); }

void Database::setBusyTimeout(int ms) { sqlite3_busy_timeout(db_, ms); }

Database::~Database() {
  // Kept statements are finalised before the close, because SQLite will not fully close a
  // connection that still has prepared statements.
  for (const KeptStatement& kept : std::as_const(kept_)) sqlite3_finalize(kept.statement);
  sqlite3_close(db_);
}

void Database::fail(const QString& sql) const {
  throw DatabaseError(QStringLiteral("%1 [%2]").arg(QString::fromUtf8(sqlite3_errmsg(db_)), sql),
                      sqlite3_extended_errcode(db_));
}

// A hit stamps the entry with a fresh counter value. makeRoomForStatement evicts by comparing
// these stamps.
sqlite3_stmt* Database::keptStatement(const QString& sql) {
  const auto found = kept_.find(sql);
  if (found == kept_.end()) return nullptr;
  found->lastAsked = ++asked_;
  return found->statement;
}

// Finalises the kept statement asked least recently, unless every one is running (a question
// asked inside the visit of rows of each); false then.
bool Database::makeRoomForStatement() {
  auto oldest = kept_.end();
  for (auto it = kept_.begin(); it != kept_.end(); ++it)
    if (!sqlite3_stmt_busy(it->statement) && (oldest == kept_.end() || it->lastAsked < oldest->lastAsked))
      oldest = it;
  if (oldest == kept_.end()) return false;
  sqlite3_finalize(oldest->statement);
  kept_.erase(oldest);
  return true;
}

std::pair<sqlite3_stmt*, bool> Database::prepare(const QString& sql, const Params& params) {
  // A statement asked again is taken prepared from the connection, unless it is still running
  // (a question asked inside the visit of its own rows): that one gets a fresh copy.
  sqlite3_stmt* st = keptStatement(sql);
  // There are three cases. A statement not kept is prepared fresh and kept if there is room. A
  // kept, idle statement is reused. A kept statement that is still running gets a private copy
  // that is never kept, since its SQL text already has an entry.
  bool kept = st && !sqlite3_stmt_busy(st);
  if (!kept) {
    // When all 64 kept statements are running, nothing can be evicted, so the new statement is
    // private and finalised after use.
    const bool keep = !st && (kept_.size() < kKeptStatements || makeRoomForStatement());
    st = nullptr;
    const QByteArray text = sql.toUtf8();
    if (sqlite3_prepare_v3(db_, text.constData(), int(text.size()), keep ? SQLITE_PREPARE_PERSISTENT : 0, &st,
                           nullptr) != SQLITE_OK)
      fail(sql);
    if (keep) kept_.insert(sql, {st, ++asked_});
    kept = keep;
  }
  // The guard exists before binding so that a failing bind still resets or finalises the
  // statement.
  Statement guard({st, kept});
  // Binds at positions 1..n in order. A null becomes SQL NULL, Bool becomes 0 or 1, the four
  // integer types become int64, Double becomes a real, and anything else is bound as its text.
  // SQLITE_TRANSIENT makes SQLite copy the bytes, as `s` dies with the iteration.
  for (int i = 0; i < int(params.size()); ++i) {
    const QVariant& v = params[i];
    int rc;
    if (v.isNull()) rc = sqlite3_bind_null(st, i + 1);
    else if (v.typeId() == QMetaType::Bool) rc = sqlite3_bind_int(st, i + 1, v.toBool() ? 1 : 0);
    else if (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong ||
             v.typeId() == QMetaType::UInt || v.typeId() == QMetaType::ULongLong)
      rc = sqlite3_bind_int64(st, i + 1, v.toLongLong());
    else if (v.typeId() == QMetaType::Double) rc = sqlite3_bind_double(st, i + 1, v.toDouble());
    else {
      const QByteArray s = v.toString().toUtf8();
      rc = sqlite3_bind_text(st, i + 1, s.constData(), int(s.size()), SQLITE_TRANSIENT);
    }
    if (rc != SQLITE_OK) fail(sql);  // the guard resets or finalises the statement
  }
  // Disarms this guard without resetting or finalising. The caller wraps the returned pair in its
  // own Statement.
  guard.st = nullptr;  // handed over to the caller's own guard
  guard.kept = false;
  return {st, kept};
}

int Database::exec(const QString& sql, const Params& params) {
  Statement s{prepare(sql, params)};
  int rc;
  // Any rows the statement returns are stepped through and dropped. sqlite3_changes then reports
  // the rows changed by the latest INSERT, UPDATE or DELETE.
  while ((rc = sqlite3_step(s.st)) == SQLITE_ROW) {}
  if (rc != SQLITE_DONE) fail(sql);
  return sqlite3_changes(db_);
}

// sqlite3_exec runs each statement of the text in turn, without the kept statements or any
// binding. The error text is copied before it is freed.
void Database::execScript(const QString& sql) {
  char* error = nullptr;
  if (sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK) {
    const QString why = QString::fromUtf8(error ? error : "error");
    sqlite3_free(error);
    throw DatabaseError(QStringLiteral("%1 [%2]").arg(why, sql), sqlite3_extended_errcode(db_));
  }
}

void Database::forEach(const QString& sql, const Params& params,
                       const std::function<void(const Row&)>& visit) {
  Statement s{prepare(sql, params)};
  // Column names are read once and shared by every Row of the result through one pointer.
  const int columns = sqlite3_column_count(s.st);
  auto names = std::make_shared<QStringList>();
  for (int i = 0; i < columns; ++i) names->append(QString::fromUtf8(sqlite3_column_name(s.st, i)));
  int rc;
  while ((rc = sqlite3_step(s.st)) == SQLITE_ROW) {
    std::vector<QVariant> values;
    values.reserve(columns);
    for (int i = 0; i < columns; ++i) values.push_back(columnValue(s.st, i));
    // The visitor runs while this statement is still stepping. A nested question with the same SQL
    // gets a private statement from prepare().
    visit(Row(names, std::move(values)));
  }
  if (rc != SQLITE_DONE) fail(sql);
}

std::vector<Row> Database::query(const QString& sql, const Params& params) {
  std::vector<Row> rows;
  // Every row is copied into the vector, so for large results forEach avoids holding them all.
  forEach(sql, params, [&](const Row& r) { rows.push_back(r); });
  return rows;
}

QVariant Database::scalar(const QString& sql, const Params& params) {
  Statement s{prepare(sql, params)};
  const int rc = sqlite3_step(s.st);
  // Only the first row is read. The guard's reset drops any remaining rows.
  if (rc == SQLITE_ROW) return columnValue(s.st, 0);
  if (rc != SQLITE_DONE) fail(sql);
  return {};
}

qint64 Database::nextKey(const QString& table, const QString& keyField) {
  // Max is read as a double and truncated. A largest key of 41 gives 42, a text key "7" reads as 7
  // and gives 8, and an empty table gives NULL and so 1.
  const QVariant max = scalar(QStringLiteral("Select Max(%1) From %2").arg(sqlIdentifier(keyField), sqlIdentifier(table)));
  return max.isNull() ? 1 : qint64(max.toDouble()) + 1;
}

bool Database::tableExists(const QString& table) {
  // The name is bound as a parameter and compared through upper(), so "clientes" finds Clientes.
  return scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type='table' AND upper(name)=upper(?)"),
                {table}).toInt() > 0;
}

QStringList Database::fieldNames(const QString& table) {
  QStringList names;
  for (const Row& r : query(QStringLiteral("SELECT name FROM pragma_table_info(?)"), {table}))
    names << r.text(QStringLiteral("name"));
  return names;
}

qint64 Database::lastInsertId() const { return sqlite3_last_insert_rowid(db_); }

// Owns the transaction only when the connection is in autocommit, that is, when no transaction is
// open. An inner Transaction never begins, commits or rolls back. BEGIN IMMEDIATE takes the write
// lock at once, so a busy file fails here, after the busy timeout, rather than midway.
Transaction::Transaction(Database& db) : db_(db), owner_(sqlite3_get_autocommit(db.handle()) != 0) {
  if (owner_) db_.execScript(QStringLiteral("BEGIN IMMEDIATE"));
}

Transaction::~Transaction() {
  if (owner_ && !done_) {
    try {
      // Errors are swallowed because a destructor must not throw, possibly while unwinding from
      // the failure being rolled back.
      db_.execScript(QStringLiteral("ROLLBACK"));
    } catch (...) {
    }
  }
}

void Transaction::commit() {
  // A joined scope only marks itself done. If COMMIT throws, done_ stays false and the destructor
  // rolls back.
  if (owner_ && !done_) db_.execScript(QStringLiteral("COMMIT"));
  done_ = true;
}
