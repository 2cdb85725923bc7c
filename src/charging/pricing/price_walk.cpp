/*
 * Walks a service's tariff block by block from a start second, fetching each day's set lazily as
 * time passes midnight. One loop serves both modes. Given a duration, it charges until that much
 * time is used; given an amount, it stops before the first block the remaining money cannot pay,
 * looking at most kHorizonSeconds ahead. Each pass charges as many equal blocks as fit before the
 * window ends, the next discount step begins or the limit is met.
 */
#include "charging/pricing/price_walk.h"

#include <cmath>
#include <limits>
#include <memory>
#include <optional>

#include "charging/tariffs/tariff_folder.h"
#include "store/money.h"

namespace pricing {

namespace {

constexpr qint64 kDay = 86400;
constexpr qint64 kNone = std::numeric_limits<qint64>::max();

// The number of blocks needed to cover a: ceilDiv(90, 60) is 2, and a zero or negative a gives 0.
qint64 ceilDiv(qint64 a, qint64 b) { return a <= 0 ? 0 : (a + b - 1) / b; }

// A day's set with its windows in seconds, loaded once per walk.
struct DaySet {
  TariffSet set;
  // Both ends are inclusive, so walk() takes the window's end as its last second plus one.
  std::vector<std::pair<int, int>> windows;  // first and last second of each entry

  explicit DaySet(TariffSet s) : set(std::move(s)) {
    for (const TariffEntry& e : set.entries) windows.emplace_back(e.firstSecond(), e.lastSecond());
  }
  int entryAt(qint64 second) const {
    for (size_t i = 0; i < windows.size(); ++i)
      if (second >= windows[i].first && second <= windows[i].second) return int(i);
    return -1;
  }
  // The first window that begins after `second`, or the end of the day.
  qint64 nextStart(qint64 second) const {
    // With no later window, the gap runs to midnight.
    qint64 next = kDay;
    for (const auto& w : windows)
      if (w.first > second) next = std::min<qint64>(next, w.first);
    return next;
  }
};

class Days {
 public:
  explicit Days(const DaySource& source) : source_(source) {}
  const DaySet& at(qint64 d) {
    while (sets_.size() <= size_t(d)) sets_.push_back(std::make_unique<DaySet>(source_(int(sets_.size()))));
    return *sets_[size_t(d)];
  }

 private:
  const DaySource& source_;
  std::vector<std::unique_ptr<DaySet>> sets_;
};

// The discount step in force `elapsed` seconds into the use, and when the next one begins.
void stepAt(const TariffEntry& e, qint64 elapsed, double* percent, qint64* next) {
  // The step with the largest start at or before elapsed sets the percent, including a step that
  // starts exactly at elapsed; next is the earliest later start, or kNone when there is none.
  // Unused steps are skipped.
  qint64 from = -1;
  *percent = 0;
  *next = kNone;
  for (const TariffStep& s : e.steps) {
    if (!s.used()) continue;
    if (s.seconds <= elapsed) {
      if (s.seconds > from) {
        from = s.seconds;
        *percent = s.percent;
      }
    } else {
      *next = std::min<qint64>(*next, s.seconds);
    }
  }
}

double customerPrice(double value, double discount) {
  // Rounded to four decimals: 1.50 with 10 % off is 1.35.
  return discount > 0 ? money::round(value - value * discount / 100, 4) : value;
}

struct Limits {
  qint64 duration = -1;  // time-to-money: stop once this much time is charged
  double amount = -1;    // money-to-time: stop before the block the amount no longer pays
};

Walk walk(const DaySource& source, int startSecond, double discount, Limits limit) {
  Walk w;
  Days days(source);
  // Normalised into one day: -60 becomes 86340.
  startSecond = int(((startSecond % kDay) + kDay) % kDay);
  w.entry = days.at(0).entryAt(startSecond);
  if (w.entry < 0) return w;
  w.covered = true;
  const TariffEntry* current = nullptr;
  qint64 t = startSecond, used = 0;
  double total = 0;
  const qint64 until = limit.duration >= 0 ? limit.duration : kHorizonSeconds;
  while (used < until) {
    const qint64 d = t / kDay, second = t % kDay;
    const DaySet& day = days.at(d);
    const int i = day.entryAt(second);
    qint64 windowEnd;
    if (i >= 0) {
      current = &day.set.entries[size_t(i)];
      windowEnd = d * kDay + day.windows[size_t(i)].second + 1;
    } else {  // a gap: the entry used last goes on until a window begins or the day ends
      // current still points at the last entry used; the first pass always has one, because the
      // start is covered.
      windowEnd = d * kDay + day.nextStart(second);
    }
    const qint64 block = std::max(1, current->segundos);
    double percent;
    qint64 nextStep;
    stepAt(*current, used, &percent, &nextStep);
    const double price = customerPrice(current->valor, discount) * (1 - percent / 100);
    // At least one block is charged, and a block that starts before the window end is charged
    // whole even when it runs past it. At 17:59:30, with the window ending at 18:00:00 and
    // 60-second blocks, one block is charged and the next pass starts at 18:00:30.
    qint64 k = std::max<qint64>(1, ceilDiv(windowEnd - t, block));
    if (nextStep != kNone) k = std::min(k, std::max<qint64>(1, ceilDiv(nextStep - used, block)));
    // The last block is charged in full, so used can pass the duration.
    k = std::min(k, std::max<qint64>(1, ceilDiv(until - used, block)));
    if (limit.amount >= 0 && price > 0) {
      // The small tolerance keeps an exact fit from being lost to float error: 3.00 left at 1.50 a
      // block buys 2 blocks. Free blocks are never limited here, so they run to the horizon.
      const double affordable = std::floor((limit.amount - total) / price + 1e-9);
      if (affordable < 1) break;
      k = std::min<qint64>(k, qint64(affordable));
    }
    total += double(k) * price;
    t += k * block;
    used += k * block;
  }
  w.amount = money::round(total, 10);
  w.seconds = limit.amount >= 0 ? std::min(used, kHorizonSeconds) : used;
  return w;
}

}  // namespace

DaySource daysFrom(const TariffFolder& folder, const QString& service, const QDate& start) {
  return [folder, service, start](int d) { return folder.load(service, start.addDays(d)); };
}

DaySource fixedDays(std::vector<TariffSet> sets) {
  return [sets = std::move(sets)](int d) { return sets.empty() ? TariffSet{} : sets[size_t(d) % sets.size()]; };
}

Walk priceOf(const DaySource& days, int startSecond, qint64 duration, double customerDiscount) {
  Limits l;
  l.duration = std::max<qint64>(0, duration);
  return walk(days, startSecond, customerDiscount, l);
}

Walk timeFor(const DaySource& days, int startSecond, double amount, double customerDiscount) {
  Limits l;
  l.amount = std::max(0.0, amount);
  return walk(days, startSecond, customerDiscount, l);
}

double blockPrice(const TariffEntry& entry, qint64 elapsed, double customerDiscount) {
  double percent;
  qint64 next;
  stepAt(entry, elapsed, &percent, &next);
  return customerPrice(entry.valor, customerDiscount) * (1 - percent / 100);
}

double currentBlockPrice(const TariffSet& set, int startSecond, double customerDiscount) {
  const int i = set.entryAt(startSecond);
  return i < 0 ? -1 : blockPrice(set.entries[size_t(i)], 0, customerDiscount);
}

double blocksPrice(qint64 duration, int blockSeconds, double blockValue) {
  if (blockSeconds <= 0 || duration <= 0) return 0;
  return double(ceilDiv(duration, blockSeconds)) * blockValue;
}

}  // namespace pricing
