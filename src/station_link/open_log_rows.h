#pragma once

#include <QHash>
#include <QString>

class Database;

// The newest open Log row of an access code — `Select MAX(codigo) from Log Where
// Codigo_Acesso=? And status='S'`, the row key a terminal file records as Codigo_BD — answered
// from memory while Log stands still. A room of stations has its files written every two
// seconds, and the answer changes only when a use starts or ends, so most passes ask nothing.
class OpenLogRows {
 public:
  explicit OpenLogRows(Database& db) : db_(db) {}

  // Once before a batch of files: forgets the answers when another connection committed since.
  void checkOthers();
  // The row key as text; "" when the code has no open row or the database cannot answer.
  QString newestOf(const QString& code);

 private:
  static constexpr int kMaxKept = 1024;  // far above a room's codes; a bound, not a budget

  Database& db_;
  quint64 ownWrites_ = 0;
  qint64 othersCommits_ = -1;
  QHash<QString, QString> keys_;
};
