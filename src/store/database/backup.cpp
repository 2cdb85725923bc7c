#include "store/database/backup.h"

#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <filesystem>

#include "store/config/clock.h"
#include "store/config/ini_file.h"
#include "store/config/shop_folder.h"
#include "store/database/database.h"
#include "store/database/jet_dates.h"
#include "store/database/regional_rewrite.h"
#include "store/prompt/operator_prompt.h"

namespace backup {
namespace {

const QStringList kPatterns{QStringLiteral("T_*.dat"), QStringLiteral("Bck_*.dat"), QStringLiteral("Msg_*.dat"),
                            QStringLiteral("Ide_*.dat")};

bool sameFolder(const QString& a, const QString& b) {
  return QFileInfo(a).canonicalFilePath() == QFileInfo(b).canonicalFilePath();
}

// Puts `part` in the place of `target` in one step (the older copy stays until then).
bool replaceWith(const QString& part, const QString& target) {
  std::error_code error;
  std::filesystem::rename(part.toStdString(), target.toStdString(), error);
  return !error;
}

bool copyChecked(const QString& from, const QString& to) {
  const QString part = to + QStringLiteral(".part");
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    QFile::remove(part);
    if (QFile::copy(from, part) && QFileInfo(part).size() == QFileInfo(from).size() && replaceWith(part, to)) return true;
  }
  QFile::remove(part);
  return false;
}

struct Handle {
  sqlite3* db = nullptr;
  ~Handle() { sqlite3_close(db); }
};

QString errorOf(sqlite3* db) { return db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("out of memory"); }

// A database file the engine reads through and finds whole.
bool checkDatabaseFile(const QString& path, QString* why) {
  Handle h;
  if (sqlite3_open_v2(path.toUtf8().constData(), &h.db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    *why = errorOf(h.db);
    return false;
  }
  sqlite3_stmt* st = nullptr;
  bool ok = sqlite3_prepare_v2(h.db, "PRAGMA quick_check", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW &&
            QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))) == "ok";
  if (!ok) *why = QStringLiteral("the copy of the database is damaged: %1").arg(errorOf(h.db));
  sqlite3_finalize(st);
  return ok;
}

// Copies every page of `from` into `to` with the engine's online backup; readers and writers
// of the source wait for each step, so the copy is one consistent state.
bool copyPages(sqlite3* from, sqlite3* to, QString* why) {
  sqlite3_backup* b = sqlite3_backup_init(to, "main", from, "main");
  if (!b) {
    *why = errorOf(to);
    return false;
  }
  int rc;
  do {
    rc = sqlite3_backup_step(b, -1);
    if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) sqlite3_sleep(50);
  } while (rc == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED);
  sqlite3_backup_finish(b);
  if (rc != SQLITE_DONE) {
    *why = QString::fromUtf8(sqlite3_errstr(rc));
    return false;
  }
  return true;
}

bool backupDatabase(Database& db, const QString& target, QString* why) {
  const QString part = target + QStringLiteral(".part");
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    QFile::remove(part);
    {
      Handle h;
      if (sqlite3_open_v2(part.toUtf8().constData(), &h.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        *why = errorOf(h.db);
        continue;
      }
      // A single self-contained file: no write-ahead log beside the copy.
      if (!copyPages(db.handle(), h.db, why) ||
          sqlite3_exec(h.db, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr) != SQLITE_OK)
        continue;
    }
    if (checkDatabaseFile(part, why) && replaceWith(part, target)) return true;
  }
  QFile::remove(part);
  return false;
}

QString writableFolderProblem(const QString& path) {
  const QFileInfo info(path);
  if (path.isEmpty() || !info.exists() || !info.isDir()) return QStringLiteral("the backup folder %1 does not exist").arg(path);
  if (!info.isWritable()) return QStringLiteral("the backup folder %1 cannot be written").arg(path);
  return {};
}

}  // namespace

QString folder(const ShopFolder& shop) {
  const QString configured = LerINI(shop.configIni(), QStringLiteral("Backup"), QStringLiteral("Caminho")).trimmed();
  if (!configured.isEmpty()) return QDir::cleanPath(QDir(shop.root()).absoluteFilePath(configured));
  // A copy beside the originals would overwrite them: the default is a folder of its own.
  const QString own = shop.file(QStringLiteral("Backup"));
  QDir().mkpath(own);
  return own;
}

QStringList shopFiles(const ShopFolder& shop) {
  QStringList names;
  for (const QString& fixed : {QStringLiteral("config.ini"), QStringLiteral("Server.inf")})
    if (QFile::exists(shop.file(fixed))) names << fixed;
  names << QDir(shop.root()).entryList(kPatterns, QDir::Files, QDir::Name);
  return names;
}

Outcome run(Database& db, const ShopFolder& shop, const Clock& clock, const QString& destination, const Progress& progress) {
  Outcome out;
  out.failedItem = destination;
  out.reason = writableFolderProblem(destination);
  if (!out.reason.isEmpty()) return out;
  if (sameFolder(destination, shop.root()) || sameFolder(destination, QFileInfo(db.path()).absolutePath())) {
    out.reason = QStringLiteral("the backup folder %1 holds the originals: choose another folder").arg(destination);
    return out;
  }
  const QDir target(destination);
  const QString dbName = QFileInfo(db.path()).fileName();
  if (progress) progress(dbName);
  if (!backupDatabase(db, target.filePath(dbName), &out.reason)) {
    out.failedItem = dbName;
    return out;
  }
  for (const QString& name : shopFiles(shop)) {
    if (progress) progress(name);
    if (!copyChecked(shop.file(name), target.filePath(name))) {
      out.failedItem = name;
      out.reason = QStringLiteral("%1 cannot be copied into %2").arg(name, destination);
      return out;
    }
  }
  const QString info = target.filePath(QStringLiteral("Info_Bck.ini"));
  const QDateTime now = clock.now();
  if (!GravarINI(info, QStringLiteral("Backup"), QStringLiteral("Data"),
                 jet::formatDate(now, db.regionalFormat().fullDatePattern(), db.regionalFormat())) ||
      !GravarINI(info, QStringLiteral("Backup"), QStringLiteral("Hora"), now.time().toString(QStringLiteral("HH:mm:ss")))) {
    out.failedItem = QStringLiteral("Info_Bck.ini");
    out.reason = QStringLiteral("Info_Bck.ini cannot be written in %1").arg(destination);
    return out;
  }
  out.ok = true;
  out.failedItem.clear();
  out.reason.clear();
  return out;
}

bool runAndReport(Database& db, const ShopFolder& shop, const Clock& clock, OperatorPrompt& prompt, const Progress& progress) {
  const Outcome out = run(db, shop, clock, folder(shop), progress);
  if (!out.ok)
    prompt.tell(PromptMessage(QStringLiteral("frmmsg_backup"), QStringLiteral("MsgBox1"))
                    .thenText(QStringLiteral("\n") + out.reason)
                    .withIcon(PromptIcon::Critical));
  return out.ok;
}

QString lastBackup(const QString& backupFolder) {
  const QString info = QDir(backupFolder).filePath(QStringLiteral("Info_Bck.ini"));
  const QString date = LerINI(info, QStringLiteral("Backup"), QStringLiteral("Data"));
  if (date.isEmpty()) return {};
  return date + u' ' + LerINI(info, QStringLiteral("Backup"), QStringLiteral("Hora"));
}

Outcome restore(Database& db, const ShopFolder& shop, const QString& source, OperatorPrompt& prompt) {
  Outcome out;
  if (sessionsRunning(db)) {
    prompt.tell(PromptMessage(QStringLiteral("frmconfig_backup"), QStringLiteral("MsgBox11")).withIcon(PromptIcon::Warning));
    out.reason = QStringLiteral("a session is running");
    return out;
  }
  const QString dbName = QFileInfo(db.path()).fileName();
  const QString copy = QDir(source).filePath(dbName);
  const auto refuse = [&](const QString& item, const QString& why) {
    out.failedItem = item;
    out.reason = why;
    prompt.tell(PromptMessage(QStringLiteral("frmconfig_backup"), QStringLiteral("MsgBox12"))
                    .thenText(QStringLiteral("\n") + why)
                    .withIcon(PromptIcon::Critical));
    return out;
  };
  if (!QFile::exists(copy)) return refuse(dbName, QStringLiteral("%1 holds no copy of %2").arg(source, dbName));
  QString why;
  if (!checkDatabaseFile(copy, &why)) return refuse(dbName, why);
  {
    Handle from;
    if (sqlite3_open_v2(copy.toUtf8().constData(), &from.db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK ||
        !copyPages(from.db, db.handle(), &why))
      return refuse(dbName, why.isEmpty() ? errorOf(from.db) : why);
  }
  db.execScript(QStringLiteral("PRAGMA journal_mode=WAL"));

  const QString serverInf = shop.serverInf();
  const QString name = LerINI(serverInf, QStringLiteral("Servidor"), QStringLiteral("Identificação"));
  const QString ip = LerINI(serverInf, QStringLiteral("Servidor"), QStringLiteral("IP"));
  for (const QString& file : QDir(source).entryList(QStringList{QStringLiteral("config.ini"), QStringLiteral("Server.inf")} + kPatterns,
                                                    QDir::Files, QDir::Name)) {
    if (!copyChecked(QDir(source).filePath(file), shop.file(file)))
      return refuse(file, QStringLiteral("%1 cannot be copied back from %2").arg(file, source));
  }
  GravarINI(shop.configIni(), QStringLiteral("SQL"), QStringLiteral("servidor"), QDir::toNativeSeparators(db.path()));
  if (!name.isEmpty()) GravarINI(serverInf, QStringLiteral("Servidor"), QStringLiteral("Identificação"), name);
  if (!ip.isEmpty()) GravarINI(serverInf, QStringLiteral("Servidor"), QStringLiteral("IP"), ip);
  out.ok = true;
  return out;
}

bool offerBackupAtShutdown(Database& db, const ShopFolder& shop, const Clock& clock, OperatorPrompt& prompt) {
  if (LerINI(shop.configIni(), QStringLiteral("Backup"), QStringLiteral("Auto")) == QStringLiteral("0")) return false;
  if (sessionsRunning(db) &&
      !prompt.ask(PromptMessage(QStringLiteral("frmprincipal_adm"), QStringLiteral("MsgBox78"))
                      .withIcon(PromptIcon::Question)
                      .unattendedAnswer(true)))
    return false;
  return runAndReport(db, shop, clock, prompt);
}

}  // namespace backup
