#include "charging/discounts/discount_cache.h"

#include "store/config/clock.h"

namespace {
// More customers than a room holds at once: the older ones are dropped with the rest.
constexpr int kKept = 1024;
}  // namespace

qint64 DiscountCache::maxAgeMs(const QString& name) { return kMaxAgeMs - qint64(qHash(name, 0) % (kMaxAgeMs / 2)); }

double DiscountCache::of(const QString& name) {
  const auto kept = known_.constFind(name);
  const qint64 now = clock_.monotonicMs();
  if (kept != known_.constEnd() && now - kept->readMs < maxAgeMs(name) && now >= kept->readMs) return kept->discount;
  const double discount = read_(name);
  put(name, discount);
  return discount;
}

void DiscountCache::put(const QString& name, double discount) {
  if (known_.size() >= kKept && !known_.contains(name)) known_.clear();
  known_.insert(name, {discount, clock_.monotonicMs()});
}
