#pragma once

#include <QDate>
#include <QString>
#include <functional>
#include <vector>

#include "charging/tariffs/tariff_set.h"

class TariffFolder;

// The price walk: money for a time of use and the time a sum of money buys, over one service's
// tariff of the day the use starts and the days after it. The server (forecasts, converter,
// price table) and the reference station (the running use) call these same functions, so they
// cannot disagree. docs/pricing.md explains the rules with worked examples:
//  - a use is charged block by block from its start; every started block is paid in full, at
//    the price of the entry whose window holds the block's first second and of the discount
//    step in force at that moment (step times count from the start of the use);
//  - blocks run on across window boundaries (a block that starts at 17:59:30 in an entry of
//    60-second blocks ends at 18:00:30; the next block starts there, priced by the next entry);
//  - at midnight the walk goes on with the next day's tariff (Saturday is followed by Sunday);
//  - a time no window covers after the start is charged by the entry used last;
//  - a start no window covers has no price: the result is not `covered`;
//  - the customer's discount takes P % off every block price, rounded to four decimals.
namespace pricing {

// The tariff of day `d` after the day the use started (0 is that day).
using DaySource = std::function<TariffSet(int d)>;

// Day sets for one service in a tariff folder, from a start date on.
DaySource daysFrom(const TariffFolder& folder, const QString& service, const QDate& start);
// Fixed sets, for tests and tools: day d uses sets[d % size].
DaySource fixedDays(std::vector<TariffSet> sets);

struct Walk {
  bool covered = false;  // false: no window covers the start: there is no price
  double amount = 0;     // money, to ten decimals (round to cents only to show it)
  qint64 seconds = 0;    // time of use
  int entry = -1;        // the entry (from 0) whose window holds the start
};

// The longest time a walk in money-to-time mode looks ahead; a sum that buys more is reported
// as this much time (also the answer for free blocks).
inline constexpr qint64 kHorizonSeconds = 7 * 24 * 3600;

// The price of a use of `duration` seconds that started at `startSecond` (second of the day).
Walk priceOf(const DaySource& days, int startSecond, qint64 duration, double customerDiscount = 0);

// The time of use `amount` pays for, starting at `startSecond`: the blocks the sum pays in
// full. priceOf(timeFor(A).seconds) never exceeds A.
Walk timeFor(const DaySource& days, int startSecond, double amount, double customerDiscount = 0);

// The price of one block of `entry` that starts `elapsed` seconds into the use.
double blockPrice(const TariffEntry& entry, qint64 elapsed, double customerDiscount = 0);

// The price of a block at `startSecond` (the current block price); -1 when no window covers it.
double currentBlockPrice(const TariffSet& set, int startSecond, double customerDiscount = 0);

// Inside one window: every started block charged in full, ⌈D / S⌉ × V.
double blocksPrice(qint64 duration, int blockSeconds, double blockValue);

}  // namespace pricing
