#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

class Clock;
class Database;
class OperatorPrompt;
class ShopFolder;

// The automatic backup. The times of each weekday are kept in Bck_<n>.dat in the shop folder,
// n being the weekday from 1 (Sunday) to 7 (Saturday): [Config] Num_Horarios and [Horario]
// Inicio1 … Inicio<Num_Horarios>, each "hh:mm". While [Backup] Auto is "1" the timer temp_backup
// (2000 ms) compares the time of day, formatted "hh:mm", with today's times, and runs the backup
// once for a matching minute unless a backup is running already.
class AutoBackup : public QObject {
  Q_OBJECT

 public:
  AutoBackup(Database& db, const ShopFolder& shop, const Clock& clock, OperatorPrompt& prompt, QObject* parent = nullptr);

  const Database& database() const { return db_; }

  void start();
  void stop();
  // One pass of the timer; true when a backup ran.
  bool checkOnce();
  bool running() const { return running_; }
  QTimer& timer() { return timer_; }

  // The schedule file of a weekday (1 = Sunday … 7 = Saturday) and its times.
  static QString scheduleFile(const ShopFolder& shop, int weekDay);
  static QStringList times(const ShopFolder& shop, int weekDay);
  // Writes the times of a weekday (kept "hh:mm", sorted, without repeats; others dropped) in one
  // atomic rewrite of the file; false when it cannot be written (the old times stay).
  static bool setTimes(const ShopFolder& shop, int weekDay, const QStringList& times);

 Q_SIGNALS:
  void backupStarted();
  void backupFileCopied(const QString& fileName);
  void backupFinished(bool ok);

 private:
  Database& db_;
  const ShopFolder& shop_;
  const Clock& clock_;
  OperatorPrompt& prompt_;
  QTimer timer_;
  bool running_ = false;
  QString lastRun_;  // "yyyy-MM-dd hh:mm" of the last automatic backup
};
