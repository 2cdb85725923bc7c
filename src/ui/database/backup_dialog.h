#pragma once

#include <QDialog>
#include <QMap>
#include <QStringList>

class Clock;
class Database;
class Language;
class OperatorPrompt;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class Server;
class ShopFolder;

// frmconfig_backup: the backup folder ([Backup] Caminho), the automatic backup ([Backup] Auto)
// and its times per weekday (Bck_<n>.dat), a backup now, and the restore of a backup (refused
// while a session runs, MsgBox11); after a restore the server re-reads the register in use and
// the start-up cache from the restored database and settings.
class BackupDialog : public QDialog {
  Q_OBJECT

 public:
  explicit BackupDialog(Server& server, QWidget* parent = nullptr);

  // The commands, also for tests.
  void addTime();
  void removeTime();
  bool save();  // writes every setting; false (MsgBox16) when the folder does not exist
  void backupNow();
  void restoreBackup();

 private:
  void showDay(int index);
  void showLastBackup();

  Server& server_;
  Database& db_;
  const ShopFolder& shop_;
  const Clock& clock_;
  OperatorPrompt& prompt_;
  const Language& language_;
  QLineEdit* folder_;
  QCheckBox* auto_;
  QComboBox* day_;
  QListWidget* times_;
  QLineEdit* time_;
  QLabel* last_;
  QMap<int, QStringList> schedule_;  // weekday (1 = Sunday) → times
};
