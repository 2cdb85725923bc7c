#include "station_link/open_log_rows.h"

#include "store/database/database.h"

namespace {
const QByteArray kLog = "Log";
}

void OpenLogRows::checkOthers() {
  sinceOthersChecked_.start();
  try {
    const qint64 commits = db_.othersCommits();
    if (commits != othersCommits_) keys_.clear();
    othersCommits_ = commits;
  } catch (const DatabaseError&) {
    keys_.clear();
  }
}

QString OpenLogRows::newestOf(const QString& code) {
  if (!sinceOthersChecked_.isValid() || sinceOthersChecked_.elapsed() >= kOthersCheckMs) checkOthers();
  const quint64 writes = db_.rowWrites(kLog);
  if (writes != ownWrites_ || keys_.size() >= kMaxKept) {
    keys_.clear();
    ownWrites_ = writes;
  }
  if (const auto known = keys_.constFind(code); known != keys_.constEnd()) return *known;
  try {
    const QString key = db_.scalar(QStringLiteral("Select MAX(codigo) from Log Where Codigo_Acesso=? And status='S'"),
                                   {code}).toString();
    keys_.insert(code, key);
    return key;
  } catch (const DatabaseError&) {
    return {};
  }
}
