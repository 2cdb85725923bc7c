#include "charging/tariffs/tariff_records.h"

#include <QFile>
#include <QFileInfo>

#include "charging/tariffs/tariff_names.h"
#include "store/config/ini_file.h"

QString TariffRecords::stamp(const QDateTime& modified) const {
  return modified.toString(QStringLiteral("hh:mm:ss")) + QStringLiteral(" - ") +
         modified.date().toString(dayFirst_ ? QStringLiteral("dd-MM-yyyy") : QStringLiteral("MM-dd-yyyy"));
}

void TariffRecords::record(int terminalNumber, const QString& fileName, const QDateTime& modified) const {
  ini::write(path(), QStringLiteral("Info"), QString::number(terminalNumber) + fileName, stamp(modified));
}

int TariffRecords::current(int terminalNumber, const QString& serverFile, qint64 reportedSize) const {
  const QFileInfo info(serverFile);
  if (!info.exists() || info.size() != reportedSize) return 0;
  const QString stored = ini::read(path(), QStringLiteral("Info"), QString::number(terminalNumber) + info.fileName());
  return stored == stamp(info.lastModified()) ? 1 : 0;
}

void TariffRecords::drop() const { QFile::remove(path()); }

namespace tariff {

int convertSingleServiceFiles(const QString& folder, const TariffNames& names) {
  int converted = 0;
  for (const QString& day : names.days) {
    const QString old = folder + u'/' + TariffNames::singleServiceFile(day);
    if (day.isEmpty() || !QFileInfo::exists(old)) continue;
    bool all = true;
    for (const QString& service : names.services) {
      const QString target = folder + u'/' + TariffNames::weekdayFile(service, day);
      QFile::remove(target);
      all = QFile::copy(old, target) && all;
    }
    // The old file goes only once every service has its copy.
    if (all && QFile::remove(old)) ++converted;
  }
  return converted;
}

}  // namespace tariff
