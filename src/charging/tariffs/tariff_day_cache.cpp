/*
 * Keeps tariff sets in memory, keyed by the date file's path plus the weekday file's name. load()
 * reads the folder only on a miss, and days() wraps load() as a day-offset source for price walks.
 */
#include "charging/tariffs/tariff_day_cache.h"

TariffSet TariffDayCache::load(const TariffFolder& folder, const QString& service, const QDate& date) {
  const TariffNames& n = folder.names();
  const QString key = folder.path(n.dateFile(service, date)) + u'\n' +
                      TariffNames::weekdayFile(service, n.days[size_t(TariffNames::dayIndex(date))]);
  const auto kept = sets_.constFind(key);
  if (kept != sets_.constEnd()) return *kept;
  // At 64 entries the whole hash is emptied rather than evicting a single entry.
  if (sets_.size() >= kKept) sets_.clear();  // mostly days gone by; today's are read again once
  return *sets_.insert(key, folder.load(service, date));
}

pricing::DaySource TariffDayCache::days(TariffFolder folder, const QString& service, const QDate& start) {
  // Captures this, so the source reads through the cache; d is an offset in days from start.
  return [this, folder = std::move(folder), service, start](int d) { return load(folder, service, start.addDays(d)); };
}
