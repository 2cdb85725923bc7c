#pragma once

#include <QByteArray>

#include "web/shop_readings.h"

// /metrics in the Prometheus text format: terminals by state, connected stations, sessions
// started and today's takings of the open register by kind.
namespace web_metrics {

QByteArray text(const ShopReadings& shop);

}  // namespace web_metrics
