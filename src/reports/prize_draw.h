#pragma once

#include <optional>
#include <random>
#include <vector>

#include "reports/report_table.h"

// A fair draw among listed customers: each draw picks uniformly among those not drawn yet, with
// a standard engine seeded from the system's random source.
class PrizeDraw {
 public:
  explicit PrizeDraw(std::vector<ListedCustomer> entries);
  // A seed of the caller's (tests); the window uses the system's.
  PrizeDraw(std::vector<ListedCustomer> entries, std::seed_seq& seed);

  // The next winner; empty when everybody has won.
  std::optional<ListedCustomer> draw();
  const std::vector<ListedCustomer>& winners() const { return winners_; }
  int remaining() const { return int(left_.size()); }

 private:
  std::vector<ListedCustomer> left_;
  std::vector<ListedCustomer> winners_;
  std::mt19937_64 engine_;
};
