#include "store/database/backup.h"

#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <filesystem>

#include "store/config/clock.h"
#include "store/config/ini_file.h"
#include "store/config/regional_watch.h"
#include "store/config/shop_folder.h"
#include "store/config/whole_file.h"
#include "store/database/creation.h"
#include "store/database/database.h"
#include "store/database/jet_dates.h"
#include "store/database/regional_rewrite.h"
#include "store/prompt/operator_prompt.h"

namespace backup {
namespace {

const QString kInfoFile = QStringLiteral("Info_Bck.ini");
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

// Copies the database behind `from` into the file `target` (written under a temporary name,
// checked, then renamed), retrying a failed copy.
bool copyDatabaseTo(sqlite3* from, const QString& target, QString* why) {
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
      if (!copyPages(from, h.db, why) || sqlite3_exec(h.db, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr) != SQLITE_OK)
        continue;
    }
    if (checkDatabaseFile(part, why) && replaceWith(part, target)) return true;
  }
  QFile::remove(part);
  return false;
}

bool isBackupFile(const QString& name) {
  return name == QStringLiteral("config.ini") || name == QStringLiteral("Server.inf") || QDir::match(kPatterns, name);
}

// The backup is written whole into this subfolder of the backup folder; Info_Bck.ini, written
// last, marks it complete. Only then its files take the place of the older backup's.
QString stagingOf(const QString& destination) { return QDir(destination).filePath(QStringLiteral("Backup.part")); }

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

namespace {

// The names of the files a complete backup holds, written into the staging folder before
// Info_Bck.ini: the switch removes the older backup's other files by it, even when it resumes.
const QString kManifest = QStringLiteral("Arquivos.lst");

bool writeManifest(const QDir& staging, const QStringList& names) {
  return writeWholeFile(staging.filePath(kManifest), names.join(u'\n').toUtf8());
}

QStringList readManifest(const QDir& staging) {
  QFile f(staging.filePath(kManifest));
  if (!f.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

}  // namespace

bool finishPendingBackup(const QString& destination) {
  const QDir staging(stagingOf(destination));
  if (!staging.exists()) return true;
  if (!staging.exists(kInfoFile)) return QDir(staging).removeRecursively();  // never completed
  const QDir target(destination);
  const QStringList carried = readManifest(staging);
  // Files of the older backup that the new one does not carry would come back on a restore.
  for (const QString& name : target.entryList(QDir::Files))
    if (isBackupFile(name) && !carried.contains(name)) QFile::remove(target.filePath(name));
  bool ok = true;
  for (const QString& name : staging.entryList(QDir::Files, QDir::Name))
    if (name != kInfoFile && name != kManifest) ok = replaceWith(staging.filePath(name), target.filePath(name)) && ok;
  // Info_Bck.ini last: until it moves, the staging folder still says "complete, switch me".
  if (!ok || !replaceWith(staging.filePath(kInfoFile), target.filePath(kInfoFile))) return false;
  return QDir(staging).removeRecursively();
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
  // An earlier backup that completed but was not switched in yet goes in first; one that did not
  // complete is dropped.
  const QString stagingPath = stagingOf(destination);
  if (!finishPendingBackup(destination)) {
    out.reason = QStringLiteral("the previous backup in %1 could not be put in place").arg(stagingPath);
    return out;
  }
  const QDir staging(stagingPath);
  const auto fail = [&](const QString& item, const QString& why) {
    QDir(stagingPath).removeRecursively();  // the older backup stays as it was
    out.failedItem = item;
    out.reason = why;
    return out;
  };
  if (!QDir(stagingPath).removeRecursively() || !QDir().mkpath(stagingPath))
    return fail(stagingPath, QStringLiteral("the folder %1 cannot be written").arg(stagingPath));

  const QString dbName = QFileInfo(db.path()).fileName();
  if (progress) progress(dbName);
  QString why;
  if (!copyDatabaseTo(db.handle(), staging.filePath(dbName), &why)) return fail(dbName, why);
  for (const QString& name : shopFiles(shop)) {
    if (progress) progress(name);
    if (!copyChecked(shop.file(name), staging.filePath(name)))
      return fail(name, QStringLiteral("%1 cannot be copied into %2").arg(name, destination));
  }
  if (!writeManifest(staging, staging.entryList(QDir::Files, QDir::Name)))
    return fail(kManifest, QStringLiteral("%1 cannot be written in %2").arg(kManifest, stagingPath));
  const QDateTime now = clock.now();
  if (!ini::writeEntries(staging.filePath(kInfoFile),
                         {{QStringLiteral("Backup"), QStringLiteral("Data"),
                           jet::formatDate(now, db.regionalFormat().fullDatePattern(), db.regionalFormat())},
                          {QStringLiteral("Backup"), QStringLiteral("Hora"), now.time().toString(QStringLiteral("HH:mm:ss"))}}))
    return fail(kInfoFile, QStringLiteral("Info_Bck.ini cannot be written in %1").arg(destination));
  // Complete: the switch. Should it stop half-way, the next backup, restore or look at the
  // folder finishes it from the complete copy.
  if (!finishPendingBackup(destination)) {
    out.failedItem = destination;
    out.reason = QStringLiteral("the new backup is complete in %1 but could not take the older one's place yet").arg(stagingPath);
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
  finishPendingBackup(backupFolder);
  const QString info = QDir(backupFolder).filePath(QStringLiteral("Info_Bck.ini"));
  const QString date = LerINI(info, QStringLiteral("Backup"), QStringLiteral("Data"));
  if (date.isEmpty()) return {};
  return date + u' ' + LerINI(info, QStringLiteral("Backup"), QStringLiteral("Hora"));
}

namespace {

const QString kStagedSuffix = QStringLiteral(".restore");
const QString kAsideSuffix = QStringLiteral(".before-restore");

// The shop files of a restore, put in place with the originals kept aside until the database
// took its new state too; undone in reverse when a later step fails.
class FileSwitch {
 public:
  bool put(const QString& target) {
    const QString aside = target + kAsideSuffix;
    QFile::remove(aside);
    const bool hadOriginal = QFile::exists(target);
    if (hadOriginal && !replaceWith(target, aside)) return false;
    if (!replaceWith(target + kStagedSuffix, target)) {
      if (hadOriginal) replaceWith(aside, target);
      return false;
    }
    done_.push_back({target, hadOriginal});
    return true;
  }
  void undo() {
    for (auto it = done_.rbegin(); it != done_.rend(); ++it) {
      QFile::remove(it->first);
      if (it->second) replaceWith(it->first + kAsideSuffix, it->first);
    }
    done_.clear();
  }
  void keep() {
    for (const auto& [target, hadOriginal] : done_) QFile::remove(target + kAsideSuffix);
    done_.clear();
  }

 private:
  std::vector<std::pair<QString, bool>> done_;
};

// This computer's own values in the staged copies: the database in use in config.ini, the
// name and address in Server.inf; and config.ini's money and conventions follow this computer's.
bool keepThisComputer(const ShopFolder& shop, const QStringList& files, const QString& dbPath, const RegionalFormat& now) {
  const QString config = shop.configIni() + kStagedSuffix;
  if (files.contains(QStringLiteral("config.ini")) &&
      (!ini::write(config, QStringLiteral("SQL"), QStringLiteral("servidor"), QDir::toNativeSeparators(dbPath)) ||
       !followRegionalFormatInConfig(config, now)))
    return false;
  if (!files.contains(QStringLiteral("Server.inf"))) return true;
  QList<ini::Entry> own;
  for (const char* key : {"Identificação", "IP"}) {
    const QString value = LerINI(shop.serverInf(), QStringLiteral("Servidor"), QString::fromUtf8(key));
    if (!value.isEmpty()) own.append({QStringLiteral("Servidor"), QString::fromUtf8(key), value});
  }
  return own.isEmpty() || ini::writeEntries(shop.serverInf() + kStagedSuffix, own);
}

}  // namespace

Outcome restore(Database& db, const ShopFolder& shop, const QString& source, OperatorPrompt& prompt) {
  Outcome out;
  if (sessionsRunning(db)) {
    prompt.tell(PromptMessage(QStringLiteral("frmconfig_backup"), QStringLiteral("MsgBox11")).withIcon(PromptIcon::Warning));
    out.reason = QStringLiteral("a session is running");
    return out;
  }
  const QDir from(source);
  const QString dbName = QFileInfo(db.path()).fileName();
  const QString copy = from.filePath(dbName);
  const QString stagedDb = db.path() + kStagedSuffix;
  QStringList files;  // the shop files the backup holds
  const auto clearStaged = [&] {
    for (const QString& file : files) QFile::remove(shop.file(file) + kStagedSuffix);
    removeDatabaseFiles(stagedDb);
  };
  // Every refusal leaves the shop as it was: MsgBox12 says so.
  const auto refuse = [&](const QString& item, const QString& why) {
    clearStaged();
    out.failedItem = item;
    out.reason = why;
    prompt.tell(PromptMessage(QStringLiteral("frmconfig_backup"), QStringLiteral("MsgBox12"))
                    .thenText(QStringLiteral("\n") + why)
                    .withIcon(PromptIcon::Critical));
    return out;
  };
  if (!finishPendingBackup(source))
    return refuse(source, QStringLiteral("the backup in %1 is only half in place").arg(source));
  files = from.entryList(QStringList{QStringLiteral("config.ini"), QStringLiteral("Server.inf")} + kPatterns, QDir::Files, QDir::Name);
  if (!QFile::exists(copy)) return refuse(dbName, QStringLiteral("%1 holds no copy of %2").arg(source, dbName));
  QString why;
  if (!checkDatabaseFile(copy, &why)) return refuse(dbName, why);

  // 1. Everything staged beside the originals; nothing in use is touched yet.
  for (const QString& file : files)
    if (!copyChecked(from.filePath(file), shop.file(file) + kStagedSuffix))
      return refuse(file, QStringLiteral("%1 cannot be copied back from %2").arg(file, source));
  if (!keepThisComputer(shop, files, db.path(), db.regionalFormat()))
    return refuse(QStringLiteral("config.ini"), QStringLiteral("the copies of config.ini and Server.inf cannot be written in %1").arg(shop.root()));
  {
    Handle backupCopy;
    if (sqlite3_open_v2(copy.toUtf8().constData(), &backupCopy.db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK ||
        !copyDatabaseTo(backupCopy.db, stagedDb, &why))
      return refuse(dbName, why.isEmpty() ? errorOf(backupCopy.db) : why);
  }
  try {
    // Texts written under other conventions (another computer, an older config.ini) follow
    // this computer's before they are put in use.
    Database staged(stagedDb, std::make_shared<RegionalFormat>(db.regionalFormat()));
    followRegionalFormat(staged, conventionsInConfig(from.filePath(QStringLiteral("config.ini"))), db.regionalFormat());
  } catch (const DatabaseError& e) {
    return refuse(dbName, e.message());
  }

  // 2. The switch: the files with their originals kept aside, then the database in one step.
  FileSwitch switched;
  for (const QString& file : files) {
    if (!switched.put(shop.file(file))) {
      switched.undo();
      return refuse(file, QStringLiteral("%1 cannot be replaced in %2").arg(file, shop.root()));
    }
  }
  {
    Handle staged;
    if (sqlite3_open_v2(stagedDb.toUtf8().constData(), &staged.db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK ||
        !copyPages(staged.db, db.handle(), &why)) {
      switched.undo();
      return refuse(dbName, why.isEmpty() ? errorOf(staged.db) : why);
    }
  }
  switched.keep();
  removeDatabaseFiles(stagedDb);
  db.execScript(QStringLiteral("PRAGMA journal_mode=WAL"));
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
