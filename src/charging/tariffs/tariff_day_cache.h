#pragma once

#include <QDate>
#include <QHash>
#include <QString>

#include "charging/pricing/price_walk.h"
#include "charging/tariffs/tariff_folder.h"

// The tariff sets of the shop folder kept in memory, for a question asked every tick (the
// forecast of tab_terminando walks up to eight days of files for each of its rows). A set is
// known by the two files that could serve it — the date file and the weekday file — so a change
// of language, of date order or of day never meets an old set. forget() drops everything after
// the files changed (Server::revokeTariffs); past days are dropped as the cache fills.
class TariffDayCache {
 public:
  // The entries for the service on the date, read from the folder the first time.
  TariffSet load(const TariffFolder& folder, const QString& service, const QDate& date);
  // The days of a walk from `start`, read through the cache (the cache outlives the source).
  pricing::DaySource days(TariffFolder folder, const QString& service, const QDate& start);
  void forget() { sets_.clear(); }
  int size() const { return int(sets_.size()); }

 private:
  // Four services over the eight days a walk may reach, twice (today's and tomorrow's walks).
  static constexpr int kKept = 64;
  QHash<QString, TariffSet> sets_;
};
