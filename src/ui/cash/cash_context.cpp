/*
 * Builds the windows' context from the server core, and reads the currency symbol from the shop
 * settings anew on each call.
 */
#include "ui/cash/cash_context.h"

#include "station_link/server.h"
#include "store/config/settings.h"
#include "ui/money_edit.h"

CashContext CashContext::of(Server& server) {
  return {server.cash(), server.operators(), server.language(), server.prompt(), server.shop()};
}

QString CashContext::currency() const { return shownCurrency(Settings(shop)); }
