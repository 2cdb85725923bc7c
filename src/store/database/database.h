#pragma once

#include <QHash>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

#include "store/config/regional.h"

struct sqlite3;
struct sqlite3_stmt;

class DatabaseError : public std::runtime_error {
 public:
  explicit DatabaseError(const QString& what, int code = 0) : std::runtime_error(what.toStdString()), code_(code) {}
  QString message() const { return QString::fromStdString(what()); }
  // The engine's extended result code (0 when the error is the program's own).
  int code() const { return code_; }
  // The file is no database, or a damaged one: the case for a repair.
  bool damagedFile() const;
  // Another program holds the file.
  bool locked() const;
  // The disk is full.
  bool diskFull() const;

 private:
  int code_;
};

// A table or field name as SQL text: in double quotes, inner quotes doubled.
QString sqlIdentifier(const QString& name);

// One result row, read by field name (case-insensitive, as the statements name fields freely).
class Row {
 public:
  Row(std::shared_ptr<const QStringList> names, std::vector<QVariant> values);

  QVariant value(const QString& field) const;
  QString text(const QString& field) const;  // NULL reads as ""
  double number(const QString& field) const;
  qint64 integer(const QString& field) const;
  bool flag(const QString& field) const;
  bool isNull(const QString& field) const;
  const QVariant& at(int column) const { return values_.at(column); }
  int size() const { return int(values_.size()); }

 private:
  int indexOf(const QString& field) const;
  std::shared_ptr<const QStringList> names_;
  std::vector<QVariant> values_;
};

using Params = std::vector<QVariant>;

// The shop's database: one SQLite file. Values from outside reach SQL only through `?`
// parameters; statement texts are the program's own.
class Database {
 public:
  // Opens (and creates when missing) the file; throws DatabaseError when it cannot.
  // Every connection gets WAL, durable commits and the query functions the statements use,
  // reading dates and money after `regional` (shared by the shop's connections so that a
  // change reaches all of them; a private default when none is given).
  explicit Database(const QString& path, std::shared_ptr<RegionalFormat> regional = {});
  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  const QString& path() const { return path_; }

  // Runs a statement; returns the number of rows changed.
  int exec(const QString& sql, const Params& params = {});
  // Runs several statements with no parameters (schema scripts).
  void execScript(const QString& sql);
  std::vector<Row> query(const QString& sql, const Params& params = {});
  // Streams rows without keeping them: for large tables.
  void forEach(const QString& sql, const Params& params, const std::function<void(const Row&)>& visit);
  // First column of the first row, or a null QVariant.
  QVariant scalar(const QString& sql, const Params& params = {});

  // The table's largest key plus 1, or 1 for an empty table.
  qint64 nextKey(const QString& table, const QString& keyField = QStringLiteral("Codigo"));

  bool tableExists(const QString& table);
  QStringList fieldNames(const QString& table);
  qint64 lastInsertId() const;

  sqlite3* handle() const { return db_; }

  // How many rows of `table` this connection has inserted, updated or deleted since it opened
  // (rolled-back changes count too; a DELETE without WHERE, which the program never issues on a
  // table it watches, does not). With othersCommits() it tells whether an answer kept in memory
  // from the table may have gone stale.
  quint64 rowWrites(const QByteArray& table) const { return rowWrites_.value(table); }
  // A number that moves whenever another connection (another process, a worker's connection)
  // commits to the file: SQLite's data_version.
  qint64 othersCommits();

  // The regional format the query functions read; a change applies from the next statement.
  const RegionalFormat& regionalFormat() const { return *regional_; }
  void setRegionalFormat(const RegionalFormat& format) { *regional_ = format; }
  const std::shared_ptr<RegionalFormat>& sharedRegionalFormat() const { return regional_; }

  // How long a statement waits for another connection's lock before it fails.
  void setBusyTimeout(int ms);

  // Extra set-up run on every new connection after the query functions are registered.
  using ConnectionSetup = std::function<void(sqlite3*)>;
  static void setConnectionSetup(ConnectionSetup setup);

 private:
  // The statement with its values bound, and whether the connection keeps it.
  std::pair<sqlite3_stmt*, bool> prepare(const QString& sql, const Params& params);
  [[noreturn]] void fail(const QString& sql) const;

  QString path_;
  std::shared_ptr<RegionalFormat> regional_;
  sqlite3* db_ = nullptr;
  // Statements prepared once and kept for the connection's life, the least recently asked one
  // giving way when the connection keeps as many as it may.
  struct KeptStatement {
    sqlite3_stmt* statement;
    quint64 lastAsked;
  };
  sqlite3_stmt* keptStatement(const QString& sql);
  bool makeRoomForStatement();
  QHash<QString, KeptStatement> kept_;
  quint64 asked_ = 0;
  QHash<QByteArray, quint64> rowWrites_;  // per table, counted by SQLite's update hook
};

// All or nothing: rolls back unless commit() was called. Nested scopes join the outer one.
class Transaction {
 public:
  explicit Transaction(Database& db);
  ~Transaction();
  void commit();

 private:
  Database& db_;
  bool owner_;
  bool done_ = false;
};
