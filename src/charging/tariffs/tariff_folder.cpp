/*
 * Picks and reads the tariff file that serves a service on a date within one folder. fileFor
 * prefers the dated file over the weekday file, and load and exists both go through it, so a dated
 * file overrides its weekday file for that one date only.
 */
#include "charging/tariffs/tariff_folder.h"

#include <QFileInfo>

#include "charging/tariffs/tariff_file.h"

QString TariffFolder::fileFor(const QString& service, const QDate& date) const {
  const QString dated = names_.dateFile(service, date);
  // The dated file wins only when it exists on disk; the weekday fallback is returned without any
  // check, so load reads it as an empty set when it is missing.
  if (QFileInfo::exists(path(dated))) return dated;
  return TariffNames::weekdayFile(service, names_.days[size_t(TariffNames::dayIndex(date))]);
}

TariffSet TariffFolder::load(const QString& service, const QDate& date) const {
  return tariff_file::read(path(fileFor(service, date)));
}

bool TariffFolder::exists(const QString& service, const QDate& date) const {
  const QString p = path(fileFor(service, date));
  // A file whose Num_Tarifas is 0 or missing counts as no tariff, the same as no file at all.
  return QFileInfo::exists(p) && tariff_file::count(p) > 0;
}
