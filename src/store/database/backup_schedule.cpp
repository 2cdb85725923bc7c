/*
 * Implements the automatic backup and the editing of its weekday schedules. A 2000 ms timer calls
 * checkOnce, which reads [Backup] Auto and compares the current "HH:mm" with the times in today's
 * Bck_<n>.dat. On a match it calls backup::runAndReport and relays each copied file name through
 * the backupFileCopied signal. Two members carry state between ticks: running_ blocks a second
 * backup while one is running, and lastRun_ stops a repeat within the same date and minute. times
 * and setTimes read and rewrite the schedule file.
 */
#include "store/database/backup_schedule.h"

#include <QRegularExpression>

#include "store/config/clock.h"
#include "store/config/ini_file.h"
#include "store/config/shop_folder.h"
#include "store/database/backup.h"
#include "store/database/jet_dates.h"

namespace {
constexpr int kIntervalMs = 2000;

bool isScheduleTime(const QString& t) {
  // Accepts only zero-padded times from 00:00 to 23:59, so "9:30" and "24:00" are rejected. The
  // fixed width also lets the plain sort in setTimes order the times in time order.
  static const QRegularExpression re(QStringLiteral("^([01]\\d|2[0-3]):[0-5]\\d$"));
  return re.match(t).hasMatch();
}
}  // namespace

AutoBackup::AutoBackup(Database& db, const ShopFolder& shop, const Clock& clock, OperatorPrompt& prompt, QObject* parent)
    : QObject(parent), db_(db), shop_(shop), clock_(clock), prompt_(prompt) {
  timer_.setObjectName(QStringLiteral("temp_backup"));
  timer_.setInterval(kIntervalMs);
  connect(&timer_, &QTimer::timeout, this, &AutoBackup::checkOnce);
}

void AutoBackup::start() { timer_.start(); }
void AutoBackup::stop() { timer_.stop(); }

QString AutoBackup::scheduleFile(const ShopFolder& shop, int weekDay) {
  return shop.file(QStringLiteral("Bck_%1.dat").arg(weekDay));
}

QStringList AutoBackup::times(const ShopFolder& shop, int weekDay) {
  const QString file = scheduleFile(shop, weekDay);
  const int count = LerINI(file, QStringLiteral("Config"), QStringLiteral("Num_Horarios")).toInt();
  QStringList out;
  for (int i = 1; i <= count; ++i) {
    const QString t = LerINI(file, QStringLiteral("Horario"), QStringLiteral("Inicio%1").arg(i)).trimmed();
    if (isScheduleTime(t)) out << t;
  }
  return out;
}

bool AutoBackup::setTimes(const ShopFolder& shop, int weekDay, const QStringList& times) {
  QStringList kept;
  for (const QString& t : times)
    if (isScheduleTime(t.trimmed()) && !kept.contains(t.trimmed())) kept << t.trimmed();
  kept.sort();
  const QString file = scheduleFile(shop, weekDay);
  const int before = LerINI(file, QStringLiteral("Config"), QStringLiteral("Num_Horarios")).toInt();
  // The count and every time in one rewrite: a crash never leaves a count over other times.
  QList<ini::Entry> entries{{QStringLiteral("Config"), QStringLiteral("Num_Horarios"), QString::number(kept.size())}};
  // The loop runs up to the larger of the old and new counts, so times left over from before are
  // blanked. With 5 old times and 2 kept ones, Inicio3 to Inicio5 are written empty.
  for (int i = 0; i < qMax(before, int(kept.size())); ++i)
    entries.append({QStringLiteral("Horario"), QStringLiteral("Inicio%1").arg(i + 1), i < kept.size() ? kept[i] : QString()});
  return ini::writeEntries(file, entries);
}

bool AutoBackup::checkOnce() {
  // Only an Auto value of exactly "1" enables the schedule.
  if (running_ || LerINI(shop_.configIni(), QStringLiteral("Backup"), QStringLiteral("Auto")) != QStringLiteral("1")) return false;
  const QDateTime now = clock_.now();
  const QString minute = now.toString(QStringLiteral("HH:mm"));
  const QString stamp = now.toString(QStringLiteral("yyyy-MM-dd ")) + minute;
  // The stamp includes the date. The matching minute spans about 30 ticks, but the backup runs
  // once, and the same time matches again the next day.
  if (stamp == lastRun_ || !times(shop_, jet::weekDay(now.date())).contains(minute)) return false;
  // The stamp is recorded before the backup runs, so a failed backup is not retried within the
  // same minute.
  lastRun_ = stamp;
  running_ = true;
  Q_EMIT backupStarted();
  const bool ok = backup::runAndReport(db_, shop_, clock_, prompt_,
                                       [this](const QString& name) { Q_EMIT backupFileCopied(name); });
  running_ = false;
  Q_EMIT backupFinished(ok);
  return true;
}
