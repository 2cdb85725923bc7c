/*
 * Tracks which version of each tariff file each terminal holds, in InfTarifa.ini under the shop
 * folder. record queues a key and a stamp in memory, flush writes them in one call, current checks
 * a terminal's report against the pending record or else the file, and drop forgets everything.
 * Stored and compared stamps both come from stamp(), so dayFirst must be the same when recording
 * and when checking.
 */
#include "charging/tariffs/tariff_records.h"

#include <QFile>
#include <QFileInfo>

#include "charging/tariffs/tariff_names.h"
#include "store/config/ini_file.h"

QString TariffRecords::stamp(const QDateTime& modified) const {
  return modified.toString(QStringLiteral("hh:mm:ss")) + QStringLiteral(" - ") +
         modified.date().toString(dayFirst_ ? QStringLiteral("dd-MM-yyyy") : QStringLiteral("MM-dd-yyyy"));
}

void TariffRecords::record(int terminalNumber, const QString& fileName, const QDateTime& modified) {
  const QString key = QString::number(terminalNumber) + fileName;
  // Removing any earlier record of the same key, ignoring case, keeps one pending value per key,
  // the newest.
  pending_.removeIf([&key](const auto& p) { return p.first.compare(key, Qt::CaseInsensitive) == 0; });
  pending_.append({key, stamp(modified)});
}

void TariffRecords::flush() {
  if (pending_.isEmpty()) return;
  ini::writeMany(path(), QStringLiteral("Info"), pending_);
  pending_.clear();
}

int TariffRecords::current(int terminalNumber, const QString& serverFile, qint64 reportedSize) const {
  const QFileInfo info(serverFile);
  // A missing server file or a size mismatch is stale at once, without reading any record.
  if (!info.exists() || info.size() != reportedSize) return 0;
  const QString key = QString::number(terminalNumber) + info.fileName();
  QString stored;
  bool kept = false;
  // A pending record is newer than the file until flush(), so it takes precedence over the stored
  // value.
  for (const auto& [k, v] : pending_)
    if (k.compare(key, Qt::CaseInsensitive) == 0) {
      stored = v;
      kept = true;
    }
  if (!kept) stored = ini::read(path(), QStringLiteral("Info"), key);
  // The stored text must equal the stamp of the file's present modification time exactly, e.g.
  // "14:05:09 - " plus its date; any other text, or none, gives 0.
  return stored == stamp(info.lastModified()) ? 1 : 0;
}

void TariffRecords::drop() {
  pending_.clear();
  // Memory and file both go, so current() returns 0 for every terminal until new records are
  // flushed.
  QFile::remove(path());
}

namespace tariff {

int convertSingleServiceFiles(const QString& folder, const TariffNames& names) {
  int converted = 0;
  for (const QString& day : names.days) {
    const QString old = folder + u'/' + TariffNames::singleServiceFile(day);
    // Days with an empty name, or with no old file, are skipped.
    if (day.isEmpty() || !QFileInfo::exists(old)) continue;
    bool all = true;
    for (const QString& service : names.services) {
      const QString target = folder + u'/' + TariffNames::weekdayFile(service, day);
      // QFile::copy does not overwrite an existing file, so any existing target is removed first.
      QFile::remove(target);
      // The copy is evaluated before `&& all`, so every service still gets its copy after an
      // earlier one fails.
      all = QFile::copy(old, target) && all;
    }
    // The old file goes only once every service has its copy.
    if (all && QFile::remove(old)) ++converted;
  }
  return converted;
}

}  // namespace tariff
