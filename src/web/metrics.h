#pragma once

#include <QByteArray>

#include "web/shop_readings.h"

// /metrics in the Prometheus text format: terminals by state, connected stations, sessions
// started, the takings of the current cash register by kind (the register's, not a calendar
// day's: docs/web_page.md) and the histogram of the data requests' round trips.
namespace web_metrics {

QByteArray text(const ShopReadings& shop);

}  // namespace web_metrics
