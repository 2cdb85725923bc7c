#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <array>

class Language;

// The names tariff files are known by: four services and seven days, all texts of the language
// in use (section Funcoes), so the files follow the language.
struct TariffNames {
  static constexpr int kServices = 4;
  std::array<QString, kServices> services;  // games, internet, office work, other
  std::array<QString, 7> days;              // by day index: 0 Sunday, 1 Monday … 6 Saturday
  bool dayFirst = true;                     // dates in file names "dd-mm-yyyy", else "mm-dd-yyyy"

  static TariffNames fromLanguage(const Language& language, bool dayFirst);

  // Day index of a date: 0 for Sunday, 1..6 for Monday..Saturday.
  static int dayIndex(const QDate& date) { return date.dayOfWeek() % 7; }
  // The index of a service name (case-insensitive), -1 when it is none of the four.
  int serviceIndex(const QString& name) const;

  // "T_" + service + "_" + day name + ".dat".
  static QString weekdayFile(const QString& service, const QString& dayName);
  // "T_" + service + "_" + date + ".dat".
  QString dateFile(const QString& service, const QDate& date) const;
  QString dateText(const QDate& date) const;
  // The editor's backup of a file: "…B.dat" in place of "….dat".
  static QString backupFile(const QString& fileName);
  // The file of an older version that served every service: "T_" + day name + ".dat".
  static QString singleServiceFile(const QString& dayName) { return QStringLiteral("T_") + dayName + QStringLiteral(".dat"); }
};
