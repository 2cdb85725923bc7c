/*
 * Reads and writes the small INI files beside config.ini: the server identity, the receipt
 * counter, the last backup record, and the numbered schedules of backups and mailed reports. Each
 * read goes key by key through LerINI. Each write gathers all its keys into one ini::writeEntries
 * call, so a file is replaced as a whole. The schedule files share one layout: [Config]
 * Num_Horarios holds the count, and [Horario] holds keys numbered from 1.
 */
#include "store/config/shop_files.h"

#include <algorithm>

#include "store/config/ini_file.h"
#include "store/config/settings.h"
#include "store/config/shop_folder.h"

namespace {
const QString kServidor = QStringLiteral("Servidor");
const QString kRecibo = QStringLiteral("Recibo");
const QString kConfig = QStringLiteral("Config");
const QString kHorario = QStringLiteral("Horario");
const QString kCount = QStringLiteral("Num_Horarios");
const QString kLastMail = QStringLiteral("Ultimo Mail");

QString receiptFile(const ShopFolder& shop) { return shop.file(QStringLiteral("inf.rcb")); }
QString backupInfo(const QString& folder) { return folder + QStringLiteral("/Info_Bck.ini"); }
// indexed("Inicio", 3) gives "Inicio3"; schedule keys start at 1, not 0.
QString indexed(const char* key, int i) { return QString::fromLatin1(key) + QString::number(i); }

// Num_Horarios, bounded so that a damaged file cannot ask for millions of keys.
int scheduleCount(const QString& file) {
  // A missing or non-numeric count reads as 0, which gives an empty schedule. "2000" is cut to
  // 1440, one entry for each minute of the day.
  return std::clamp(int(leadingNumber(LerINI(file, kConfig, kCount))), 0, 1440);
}
}  // namespace

ServerInf readServerInf(const ShopFolder& shop) {
  const QString f = shop.serverInf();
  return {LerINI(f, kServidor, QStringLiteral("Identificação")), LerINI(f, kServidor, QStringLiteral("IP")),
          LerINI(f, kServidor, QStringLiteral("Porta"))};
}

bool writeServerInf(const ShopFolder& shop, const ServerInf& info) {
  return ini::writeEntries(shop.serverInf(), {{kServidor, QStringLiteral("Identificação"), info.name},
                                               {kServidor, QStringLiteral("IP"), info.ip},
                                               {kServidor, QStringLiteral("Porta"), info.port}});
}

ReceiptNumber takeReceiptNumber(const ShopFolder& shop, const QString& today) {
  const QString f = receiptFile(shop);
  ReceiptNumber n;
  const bool sameDay = LerINI(f, kRecibo, QStringLiteral("Data")) == today;
  // With Data equal to today and ID "41", this receipt is 42 of the day. On any other day it
  // starts again at 1, whatever ID holds.
  n.ofDay = sameDay ? int(leadingNumber(LerINI(f, kRecibo, QStringLiteral("ID")))) + 1 : 1;
  // The running total never restarts: an ID_Total of "1200" gives 1201, and a missing one gives 1.
  n.total = int(leadingNumber(LerINI(f, kRecibo, QStringLiteral("ID_Total")))) + 1;
  // The three keys at once: a crash between them could give the next receipt a number used.
  n.recorded = ini::writeEntries(f, {{kRecibo, QStringLiteral("Data"), today},
                                     {kRecibo, QStringLiteral("ID"), QString::number(n.ofDay)},
                                     {kRecibo, QStringLiteral("ID_Total"), QString::number(n.total)}});
  return n;
}

BackupRecord readLastBackup(const QString& backupFolder) {
  const QString f = backupInfo(backupFolder);
  return {LerINI(f, QStringLiteral("Backup"), QStringLiteral("Data")), LerINI(f, QStringLiteral("Backup"), QStringLiteral("Hora"))};
}

bool writeLastBackup(const QString& backupFolder, const BackupRecord& record) {
  return ini::writeEntries(backupInfo(backupFolder), {{QStringLiteral("Backup"), QStringLiteral("Data"), record.date},
                                                      {QStringLiteral("Backup"), QStringLiteral("Hora"), record.time}});
}

QStringList readBackupTimes(const QString& file) {
  QStringList times;
  const int count = scheduleCount(file);
  for (int i = 1; i <= count; ++i) times << LerINI(file, kHorario, indexed("Inicio", i));
  return times;
}

bool writeBackupTimes(const QString& file, const QStringList& times) {
  // The count goes in the same atomic write as the times. After a shorter list is saved, any
  // Inicio keys beyond the new count are not read back, because reading stops at Num_Horarios.
  QList<ini::Entry> entries{{kConfig, kCount, QString::number(times.size())}};
  for (int i = 0; i < times.size(); ++i) entries.append({kHorario, indexed("Inicio", i + 1), times[i]});
  return ini::writeEntries(file, entries);
}

MailSchedule readMailSchedule(const QString& file) {
  MailSchedule s;
  const int count = scheduleCount(file);
  for (int i = 1; i <= count; ++i)
    s.entries.append({LerINI(file, kHorario, indexed("Inicio", i)), LerINI(file, kHorario, indexed("Relatorio", i)),
                      LerINI(file, kHorario, indexed("Mail", i))});
  // The last-mail keys are read whatever the count is, so they are kept even when the schedule is
  // empty.
  s.lastDate = LerINI(file, kLastMail, QStringLiteral("Data"));
  s.lastTime = LerINI(file, kLastMail, QStringLiteral("Horario"));
  return s;
}

bool writeMailSchedule(const QString& file, const MailSchedule& schedule) {
  // Each entry writes its three keys under the same index i + 1, so readMailSchedule finds time,
  // report and mail together again.
  QList<ini::Entry> entries{{kConfig, kCount, QString::number(schedule.entries.size())}};
  for (int i = 0; i < schedule.entries.size(); ++i) {
    const MailSchedule::Entry& e = schedule.entries[i];
    entries.append({kHorario, indexed("Inicio", i + 1), e.time});
    entries.append({kHorario, indexed("Relatorio", i + 1), e.report});
    entries.append({kHorario, indexed("Mail", i + 1), e.mail});
  }
  entries.append({kLastMail, QStringLiteral("Data"), schedule.lastDate});
  entries.append({kLastMail, QStringLiteral("Horario"), schedule.lastTime});
  return ini::writeEntries(file, entries);
}
