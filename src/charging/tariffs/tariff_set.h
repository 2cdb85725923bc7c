#pragma once

#include <QString>
#include <array>
#include <vector>

// One service's tariff for one day, as its file holds it.
struct TariffStep {
  int seconds = -1;      // seconds of use after which the step applies; -1: step not used
  double percent = -1;   // discount of the step, 0..100; -1: step not used
  bool used() const { return seconds >= 0 && percent >= 0; }
  bool operator==(const TariffStep&) const = default;
};

struct TariffEntry {
  QString inicio = QStringLiteral("00:00");  // "hh:mm"
  QString fim = QStringLiteral("23:59");     // "hh:mm"; the end minute counts up to its 59th second
  int segundos = 60;                         // length of one charging block
  double valor = 0;                          // price of one block
  std::array<TariffStep, 4> steps{};

  // First and last second of the day the window covers (the end minute up to its 59th second).
  int firstSecond() const;
  int lastSecond() const;
  bool covers(int secondOfDay) const { return secondOfDay >= firstSecond() && secondOfDay <= lastSecond(); }
  bool hasSteps() const;
  // Same block, price and steps: two such entries on either side of midnight are one.
  bool samePricing(const TariffEntry& other) const;
};

struct TariffSet {
  std::vector<TariffEntry> entries;  // entry i of the file is entries[i - 1]

  bool empty() const { return entries.empty(); }
  // The index (from 0) of the entry whose window holds the second, -1 when none does.
  int entryAt(int secondOfDay) const;
  // The index of the first entry that overlaps [first, last] other than `except`, -1 for none.
  int overlapping(int firstSecond, int lastSecond, int except = -1) const;
};

namespace tariff {

// True when the last entry of `day` ends at "23:59", the first of `next` starts at "00:00" and
// the two price alike: the walk then treats them as one entry.
bool entriesContinue(const TariffSet& day, const TariffSet& next);

// A number written in a tariff file: either "," or "." is the decimal point, so a file written
// under one regional setting still reads under another. What is not a number reads as 0.
double number(const QString& text);

}  // namespace tariff
