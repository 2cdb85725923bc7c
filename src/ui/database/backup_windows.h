#pragma once

#include <QDialog>
#include <QWidget>

class AutoBackup;
class Clock;
class Database;
class Language;
class OperatorPrompt;
class QLabel;
class ShopFolder;

// frmmsg_backup: the window shown while a backup the operator started runs; it names each file
// as it is copied. A failure is told with its MsgBox1.
class BackupRunWindow : public QDialog {
  Q_OBJECT

 public:
  BackupRunWindow(Database& db, const ShopFolder& shop, const Clock& clock, OperatorPrompt& prompt,
                  const Language& language, QWidget* parent = nullptr);
  // Shows the window, runs the backup, closes; true when it succeeded.
  bool execute();

 private:
  Database& db_;
  const ShopFolder& shop_;
  const Clock& clock_;
  OperatorPrompt& prompt_;
  QLabel* file_;
};

// frmbackup_auto: shown while the automatic backup runs, hidden when it ends.
class AutoBackupWindow : public QWidget {
  Q_OBJECT

 public:
  AutoBackupWindow(AutoBackup& schedule, const Language& language, QWidget* parent = nullptr);

 private:
  QLabel* file_;
};
