#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class ShopFolder;

// The small INI files beside config.ini.

// Server.inf, [Servidor]: what the stations' installer needs to find this server.
struct ServerInf {
  QString name;  // Identificação
  QString ip;    // IP
  QString port;  // Porta, text
};
ServerInf readServerInf(const ShopFolder& shop);
bool writeServerInf(const ShopFolder& shop, const ServerInf& info);

// inf.rcb, [Recibo]: the next receipt's numbers. The number of the day starts again at 1 when
// Data is not `today`; the running total always goes up. Both are written back at once.
struct ReceiptNumber {
  int ofDay = 0;  // ID
  int total = 0;  // ID_Total
  bool recorded = false;  // false: inf.rcb could not be written, the numbers may be given again
};
ReceiptNumber takeReceiptNumber(const ShopFolder& shop, const QString& today);

// Info_Bck.ini in the backup folder, [Backup]: when the last backup ran.
struct BackupRecord {
  QString date;  // Data
  QString time;  // Hora, "hh:mm:ss"
};
BackupRecord readLastBackup(const QString& backupFolder);
bool writeLastBackup(const QString& backupFolder, const BackupRecord& record);

// Bck_<n>.dat: [Config] Num_Horarios and [Horario] Inicio1 … the times ("hh:mm") of the
// automatic backups.
QStringList readBackupTimes(const QString& file);
bool writeBackupTimes(const QString& file, const QStringList& times);

// Msg_<n>.dat: the times of the reports sent by mail and when the last mail went out.
struct MailSchedule {
  struct Entry {
    QString time;    // Inicio<i>, "hh:mm"
    QString report;  // Relatorio<i>
    QString mail;    // Mail<i>
  };
  QList<Entry> entries;
  QString lastDate;  // [Ultimo Mail] Data
  QString lastTime;  // [Ultimo Mail] Horario
};
MailSchedule readMailSchedule(const QString& file);
bool writeMailSchedule(const QString& file, const MailSchedule& schedule);
