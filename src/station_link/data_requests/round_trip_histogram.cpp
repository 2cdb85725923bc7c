/*
 * Records one round trip as seconds in every cumulative bucket whose bound it reaches, plus the
 * count and the sum.
 */
#include "station_link/data_requests/round_trip_histogram.h"

void RoundTripHistogram::add(qint64 nanoseconds) {
  const double seconds = double(nanoseconds) / 1e9;
  for (size_t i = 0; i < kBounds.size(); ++i)
    if (seconds <= kBounds[i]) ++cumulative_[i];
  ++count_;
  sumSeconds_ += seconds;
}
