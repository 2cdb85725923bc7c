#pragma once

#include <sqlite3.h>

#include <QRegularExpression>
#include <QStringList>

#include "store/database/database.h"

// The plan SQLite chooses for each statement run while it records, as it ran (values bound).
class PlanRecorder {
 public:
  explicit PlanRecorder(Database& db) : db_(db) {
    sqlite3_trace_v2(db_.handle(), SQLITE_TRACE_STMT, &PlanRecorder::traced, this);
  }
  ~PlanRecorder() { sqlite3_trace_v2(db_.handle(), 0, nullptr, nullptr); }
  // Every statement run on `table` ("... FROM table WHERE", or with `updates` "UPDATE table
  // SET"), with its plan's steps joined by ";".
  QStringList plans(const QString& table, bool updates = false) {
    sqlite3_trace_v2(db_.handle(), 0, nullptr, nullptr);
    QStringList out;
    for (const QString& sql : statements_) {
      const QRegularExpression onTable(
          (updates ? QStringLiteral("^UPDATE \"?%1\"? SET ") : QStringLiteral(" FROM \"?%1\"? WHERE ")).arg(table),
          QRegularExpression::CaseInsensitiveOption);
      if (!onTable.match(sql).hasMatch()) continue;
      QStringList steps;
      for (const Row& r : db_.query(QStringLiteral("EXPLAIN QUERY PLAN ") + sql)) steps << r.text(QStringLiteral("detail"));
      out << steps.join(u';');
    }
    return out;
  }

 private:
  static int traced(unsigned, void* self, void* stmt, void*) {
    char* sql = sqlite3_expanded_sql(static_cast<sqlite3_stmt*>(stmt));
    if (sql) static_cast<PlanRecorder*>(self)->statements_ << QString::fromUtf8(sql);
    sqlite3_free(sql);
    return 0;
  }
  Database& db_;
  QStringList statements_;
};
