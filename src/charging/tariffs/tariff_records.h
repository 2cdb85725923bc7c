#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <utility>

struct TariffNames;

// InfTarifa.ini: which version of each tariff file each terminal received. Section Info, key
// terminal number + file name ("3T_Internet_Segunda.dat"), value the file's modification time
// "hh:mm:ss - " + date as in tariff file names. Deleting the file makes every copy stale.
// Records are kept in memory until flush(), so that a room of stations fetching their files at
// once costs one write of the file, not one per file sent.
class TariffRecords {
 public:
  TariffRecords(QString shopFolder, bool dayFirst) : folder_(std::move(shopFolder)), dayFirst_(dayFirst) {}
  void setDayFirst(bool dayFirst) { dayFirst_ = dayFirst; }

  QString path() const { return folder_ + QStringLiteral("/InfTarifa.ini"); }
  QString stamp(const QDateTime& modified) const;

  // After a terminal received a tariff file whose version was `modified` (kept until flush()).
  void record(int terminalNumber, const QString& fileName, const QDateTime& modified);
  // The records kept so far, in one write of the file.
  void flush();
  bool pending() const { return !pending_.isEmpty(); }
  // Tarifa_Atualizada: 1 when the station's copy is current — the size it reports equals the
  // server file's length and the terminal's record names the file's present version — else 0.
  int current(int terminalNumber, const QString& serverFile, qint64 reportedSize) const;
  // Every terminal's copy becomes stale.
  void drop();

 private:
  QString folder_;
  bool dayFirst_;
  QList<std::pair<QString, QString>> pending_;
};

namespace tariff {

// The old single-service files "T_" + day + ".dat" become one file per service, then go.
// Runs at start-up and after a backup is restored; returns how many files were converted.
int convertSingleServiceFiles(const QString& folder, const TariffNames& names);

}  // namespace tariff
