#pragma once

#include <QDate>
#include <QString>

#include "charging/tariffs/tariff_names.h"
#include "charging/tariffs/tariff_set.h"

// The tariff files of one folder (the shop folder at the server, the station's own folder at a
// station): which file serves a service on a date, and its entries.
class TariffFolder {
 public:
  TariffFolder(QString folder, TariffNames names) : folder_(std::move(folder)), names_(std::move(names)) {}

  const TariffNames& names() const { return names_; }
  const QString& folder() const { return folder_; }
  QString path(const QString& fileName) const { return folder_ + u'/' + fileName; }

  // The file name that serves the service on the date: the date file when it exists, else the
  // weekday file (which may not exist).
  QString fileFor(const QString& service, const QDate& date) const;
  // The entries for the service on the date; empty when there is no tariff.
  TariffSet load(const QString& service, const QDate& date) const;
  // The tariff-exists check: the serving file exists and holds at least one entry.
  bool exists(const QString& service, const QDate& date) const;

 private:
  QString folder_;
  TariffNames names_;
};
