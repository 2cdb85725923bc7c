#pragma once

#include <QElapsedTimer>
#include <QHash>
#include <QString>

class Database;

// The newest open Log row of an access code — `Select MAX(codigo) from Log Where
// Codigo_Acesso=? And status='S'`, the row key a terminal file records as Codigo_BD and the
// question behind every station's RDados — answered from memory while Log stands still. A room
// of stations asks it hundreds of times a second, and the answer changes only when a use starts
// or ends. Every change this connection makes to Log is seen at once; a commit of another
// connection (the program writes Log only on this one: another program on the file) within a
// second.
class OpenLogRows {
 public:
  explicit OpenLogRows(Database& db) : db_(db) {}

  // The row key as text; "" when the code has no open row or the database cannot answer.
  QString newestOf(const QString& code);

 private:
  static constexpr int kMaxKept = 1024;  // far above a room's codes; a bound, not a budget
  static constexpr int kOthersCheckMs = 1000;

  // Forgets the answers when another connection committed since the last look.
  void checkOthers();

  Database& db_;
  quint64 ownWrites_ = 0;
  qint64 othersCommits_ = -1;
  QElapsedTimer sinceOthersChecked_;
  QHash<QString, QString> keys_;
};
