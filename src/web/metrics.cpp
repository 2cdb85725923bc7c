/*
 * Builds the /metrics reply in the Prometheus text format. It first counts terminals into five
 * fixed state buckets, then writes each family with its HELP and TYPE lines followed by its
 * samples. The terminal and register readings are followed by the round-trip histogram.
 */
#include "web/metrics.h"

#include <map>

namespace {

void family(QByteArray& out, const char* name, const char* type, const char* help) {
  out += QByteArray("# HELP ") + name + ' ' + help + "\n# TYPE " + name + ' ' + type + '\n';
}

// Money amounts are written with two decimals, for example 12.5 as "12.50".
QByteArray number(double v) { return QByteArray::number(v, 'f', 2); }

void histogram(QByteArray& out, const RoundTripHistogram& h) {
  const QByteArray name = "cronoleta_data_request_seconds";
  family(out, name.constData(), "histogram",
         "Time from a station's complete data request read to its reply written.");
  // Bucket i holds atMost(i), the cumulative count up to bound i. The closing +Inf bucket and
  // _count both equal count(), as the format requires.
  for (size_t i = 0; i < RoundTripHistogram::kBounds.size(); ++i)
    out += name + "_bucket{le=\"" + QByteArray::number(RoundTripHistogram::kBounds[i], 'g', 6) + "\"} " +
           QByteArray::number(h.atMost(i)) + '\n';
  out += name + "_bucket{le=\"+Inf\"} " + QByteArray::number(h.count()) + '\n';
  out += name + "_sum " + QByteArray::number(h.sumSeconds(), 'f', 6) + '\n';
  out += name + "_count " + QByteArray::number(h.count()) + '\n';
}

}  // namespace

namespace web_metrics {

QByteArray text(const ShopReadings& shop) {
  // All five states start at zero so that each one is written even when no terminal is in it. The
  // std::map writes them in key order: busy, critical, down, idle, special.
  std::map<QByteArray, int> byState{{"down", 0}, {"idle", 0}, {"busy", 0}, {"critical", 0}, {"special", 0}};
  using State = ShopReadings::Terminal::State;
  for (const ShopReadings::Terminal& t : shop.terminals()) {
    switch (t.state) {
      case State::Down: ++byState["down"]; break;
      case State::Idle: ++byState["idle"]; break;
      case State::Busy: ++byState["busy"]; break;
      case State::CriticalCredit: ++byState["critical"]; break;
      case State::SpecialScreen: ++byState["special"]; break;
    }
  }
  QByteArray out;
  family(out, "cronoleta_terminals", "gauge", "Terminals by state.");
  int connected = 0;
  for (const auto& [state, count] : byState) {
    out += "cronoleta_terminals{state=\"" + state + "\"} " + QByteArray::number(count) + '\n';
    // Every state except "down" counts as connected: 2 idle, 3 busy and 1 down give 5.
    if (state != "down") connected += count;
  }
  family(out, "cronoleta_connected_stations", "gauge", "Stations whose link is up.");
  out += "cronoleta_connected_stations " + QByteArray::number(connected) + '\n';
  family(out, "cronoleta_sessions_started_total", "counter", "Sessions started since the server started.");
  out += "cronoleta_sessions_started_total " + QByteArray::number(shop.sessionsStarted()) + '\n';
  family(out, "cronoleta_waiting_customers", "gauge", "Customers on the waiting list.");
  out += "cronoleta_waiting_customers " + QByteArray::number(shop.waitingCount()) + '\n';
  const ShopReadings::Register r = shop.cashRegister();
  family(out, "cronoleta_register_open", "gauge", "Whether the current cash register is open.");
  out += "cronoleta_register_open " + QByteArray(r.open ? "1" : "0") + '\n';
  family(out, "cronoleta_register_takings", "gauge", "Takings of the current cash register by kind.");
  out += "cronoleta_register_takings{kind=\"connections\"} " + number(r.connections) + '\n';
  out += "cronoleta_register_takings{kind=\"products\"} " + number(r.products) + '\n';
  out += "cronoleta_register_takings{kind=\"codes\"} " + number(r.codes) + '\n';
  histogram(out, shop.dataRequestRoundTrips());
  return out;
}

}  // namespace web_metrics
