#include "ui/cash/cash_context.h"

#include "station_link/server.h"

CashContext CashContext::of(Server& server) {
  return {server.cash(), server.operators(), server.language(), server.prompt(), server.shop()};
}
