/*
 * Draws winners without repeats: each draw picks an index uniformly among the remaining customers,
 * moves that customer to the winners and removes it from the pool.
 */
#include "reports/prize_draw.h"

namespace {

std::mt19937_64 systemSeeded() {
  std::random_device source;
  // Eight words from the system source seed the 64-bit engine more widely than one value would.
  std::seed_seq seed{source(), source(), source(), source(), source(), source(), source(), source()};
  return std::mt19937_64(seed);
}

}  // namespace

PrizeDraw::PrizeDraw(std::vector<ListedCustomer> entries) : left_(std::move(entries)), engine_(systemSeeded()) {}

PrizeDraw::PrizeDraw(std::vector<ListedCustomer> entries, std::seed_seq& seed)
    : left_(std::move(entries)), engine_(seed) {}

std::optional<ListedCustomer> PrizeDraw::draw() {
  if (left_.empty()) return std::nullopt;
  std::uniform_int_distribution<std::size_t> pick(0, left_.size() - 1);
  const std::size_t i = pick(engine_);
  ListedCustomer winner = left_[i];
  left_.erase(left_.begin() + std::ptrdiff_t(i));
  winners_.push_back(winner);
  return winner;
}
