/*
 * Answers questions about one day's tariff entries: which window holds a second, whether windows
 * overlap, and whether a day's pricing runs on into the next day. Windows are closed ranges from
 * the first second of inicio to the last second of fim's minute, and entries are searched in file
 * order, so the first match wins.
 */
#include "charging/tariffs/tariff_set.h"

#include "charging/pricing/time_text.h"

int TariffEntry::firstSecond() const { return int(time_text::seconds(inicio)); }

// Adding 59 makes the end minute inclusive; an end of "23:59" reaches 86399, the last second of
// the day.
int TariffEntry::lastSecond() const { return int(time_text::seconds(fim)) + 59; }

bool TariffEntry::hasSteps() const {
  for (const TariffStep& s : steps)
    if (s.used()) return true;
  return false;
}

bool TariffEntry::samePricing(const TariffEntry& other) const {
  // qFuzzyCompare does not work against 0, so both prices are shifted by 1 to keep free blocks
  // comparable.
  return segundos == other.segundos && qFuzzyCompare(1 + valor, 1 + other.valor) && steps == other.steps;
}

int TariffSet::entryAt(int secondOfDay) const {
  for (size_t i = 0; i < entries.size(); ++i)
    if (entries[i].covers(secondOfDay)) return int(i);
  return -1;
}

int TariffSet::overlapping(int first, int last, int except) const {
  for (size_t i = 0; i < entries.size(); ++i)
    if (int(i) != except && first <= entries[i].lastSecond() && entries[i].firstSecond() <= last) return int(i);
  return -1;
}

namespace tariff {

bool entriesContinue(const TariffSet& day, const TariffSet& next) {
  const int a = day.entryAt(86399), b = next.entryAt(0);
  if (a < 0 || b < 0) return false;
  const TariffEntry& last = day.entries[size_t(a)];
  const TariffEntry& first = next.entries[size_t(b)];
  // Besides covering the boundary seconds, the exact texts "23:59" and "00:00" are required.
  return last.fim == QStringLiteral("23:59") && first.inicio == QStringLiteral("00:00") && last.samePricing(first);
}

double number(const QString& text) {
  QString t = text.trimmed();
  t.replace(u',', u'.');
  bool ok = false;
  const double v = t.toDouble(&ok);
  return ok ? v : 0;
}

}  // namespace tariff
