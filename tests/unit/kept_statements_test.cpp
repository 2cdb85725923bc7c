#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QTemporaryDir>

#include "store/database/database.h"

namespace {

// How many statements of this text the connection holds prepared right now.
int preparedCopies(Database& db, const QString& sql) {
  int copies = 0;
  for (sqlite3_stmt* st = sqlite3_next_stmt(db.handle(), nullptr); st; st = sqlite3_next_stmt(db.handle(), st))
    if (QString::fromUtf8(sqlite3_sql(st)) == sql) ++copies;
  return copies;
}

class KeptStatements : public ::testing::Test {
 protected:
  KeptStatements() : db_(dir_.filePath(QStringLiteral("k.db"))) {
    db_.exec(QStringLiteral("CREATE TABLE t (a INTEGER)"));
  }
  // As many different one-off questions as the connection would ever keep, and more.
  void askManyOthers(int from) {
    for (int i = from; i < from + 200; ++i) db_.scalar(QStringLiteral("SELECT %1").arg(i));
  }
  QTemporaryDir dir_;
  Database db_;
};

// A server asks hundreds of different questions at start-up: the one asked on every station
// request afterwards must still be kept prepared, not parsed again at each request.
TEST_F(KeptStatements, AQuestionAskedAgainIsKeptAfterManyOthers) {
  const QString frequent = QStringLiteral("SELECT MAX(a) FROM t WHERE a < ?");
  askManyOthers(0);
  db_.scalar(frequent, {10});
  EXPECT_EQ(preparedCopies(db_, frequent), 1);
  for (int round = 0; round < 3; ++round) {
    askManyOthers(1000 * (round + 1));
    db_.scalar(frequent, {10});
    db_.scalar(frequent, {10});
    EXPECT_EQ(preparedCopies(db_, frequent), 1) << "round " << round;
  }
  EXPECT_EQ(preparedCopies(db_, QStringLiteral("SELECT 0")), 0) << "the one asked longest ago gave way";
}

// A question asked inside the visit of rows keeps working however many others come and go in it,
// and the statement being visited is never finalised under its visitor.
TEST_F(KeptStatements, AStatementRunningInAVisitIsNeverTakenAway) {
  for (int i = 0; i < 5; ++i) db_.exec(QStringLiteral("INSERT INTO t VALUES (?)"), {i});
  const QString outer = QStringLiteral("SELECT a FROM t ORDER BY a");
  int visited = 0;
  qint64 sum = 0;
  db_.forEach(outer, {}, [&](const Row& row) {
    ++visited;
    askManyOthers(visited * 1000);
    sum += db_.scalar(outer).toLongLong();  // the same question again: a fresh copy, the first row
    sum += row.at(0).toLongLong();
  });
  EXPECT_EQ(visited, 5);
  EXPECT_EQ(sum, 0 + 1 + 2 + 3 + 4);
}

}  // namespace
