#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class Clock;
class Database;
class OperatorPrompt;
class ShopFolder;

// Backup and restore of the shop: the database (through the engine's online backup, so a copy
// never holds a half-written state), config.ini, Server.inf, the tariff files T_*.dat and the
// schedule files Bck_*.dat, Msg_*.dat and Ide_*.dat, into the folder [Backup] Caminho (the shop
// folder when unset). Each copy is written under a temporary name, checked, and only then takes
// the place of the older copy, so a failed backup never destroys the previous one. A failed
// copy is tried again (three attempts). Info_Bck.ini in the backup folder records the date and
// time of the last complete backup.
namespace backup {

inline constexpr int kAttempts = 3;

struct Outcome {
  bool ok = false;
  QString failedItem;  // the file that could not be copied (empty when ok)
  QString reason;      // why, for the operator and the log
};

// Called with each file name as it is copied.
using Progress = std::function<void(const QString& fileName)>;

// [Backup] Caminho, or the shop folder.
QString folder(const ShopFolder& shop);

// The files the backup carries besides the database, as found now in the shop folder.
QStringList shopFiles(const ShopFolder& shop);

// The backup itself, into `destination`: everything is written into its subfolder Backup.part
// (the database, the files, the list of them, Info_Bck.ini last), and only a complete copy takes
// the place of the older backup's files. A failure leaves the older backup as it was.
Outcome run(Database& db, const ShopFolder& shop, const Clock& clock, const QString& destination,
            const Progress& progress = {});

// The backup as the operator or the schedule starts it: into backup::folder(); a failure is told
// with MsgBox1 of frmmsg_backup followed by the reason.
bool runAndReport(Database& db, const ShopFolder& shop, const Clock& clock, OperatorPrompt& prompt,
                  const Progress& progress = {});

// A complete backup still in Backup.part (the switch was cut short) takes its place now; an
// incomplete one is dropped. Every reader of a backup folder calls it first. False when the
// switch could not finish (it is tried again next time).
bool finishPendingBackup(const QString& destination);

// What Info_Bck.ini of a backup folder says: "date time", empty when there is none.
QString lastBackup(const QString& backupFolder);

// Restore from `source`: refused (MsgBox11 of frmconfig_backup) while a session runs. All or
// nothing: the database copy is checked, every file is copied beside its original and the
// database into a copy of its own, where this computer's values are put (config.ini's [SQL]
// servidor and conventions, Server.inf's name and address) and the stored texts follow this
// computer's conventions; only then the files take their places (the originals kept aside) and
// the database takes the copy's state in one step. A failure at any point puts back what was
// switched and tells MsgBox12 ("nothing changed"). The caller re-reads what it keeps in memory
// from the database and the settings (the register in use, the start-up cache).
Outcome restore(Database& db, const ShopFolder& shop, const QString& source, OperatorPrompt& prompt);

// Step 2 of the shutdown: unless [Backup] Auto is "0", a backup is made; when sessions are still
// running the operator is asked first (MsgBox78 of frmprincipal_adm). True when a backup ran
// and succeeded.
bool offerBackupAtShutdown(Database& db, const ShopFolder& shop, const Clock& clock, OperatorPrompt& prompt);

}  // namespace backup
