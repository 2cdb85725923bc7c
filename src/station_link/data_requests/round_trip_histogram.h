#pragma once

#include <QtGlobal>
#include <array>

// How long the server takes to answer the stations' data requests, from the complete request
// read to its reply written, as cumulative buckets of the Prometheus histogram form. A copy is a
// plain value: readers (the metrics) take one and keep nothing of the server.
class RoundTripHistogram {
 public:
  // Upper bounds of the buckets in seconds (the last bucket, +Inf, is `count`).
  static constexpr std::array<double, 8> kBounds{0.0005, 0.001, 0.0025, 0.005, 0.01, 0.025, 0.1, 1.0};

  void add(qint64 nanoseconds);

  // Requests whose round trip took at most kBounds[i] seconds.
  quint64 atMost(size_t i) const { return cumulative_[i]; }
  quint64 count() const { return count_; }
  double sumSeconds() const { return sumSeconds_; }

 private:
  std::array<quint64, kBounds.size()> cumulative_{};
  quint64 count_ = 0;
  double sumSeconds_ = 0;
};
