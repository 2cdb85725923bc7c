#include <gtest/gtest.h>

#include "station_link/info_log.h"
#include "station_link/socket_pool.h"
#include "store/database/database.h"
#include "support/fake_clock.h"
#include "support/qt_app.h"
#include "support/temp_shop.h"

namespace {

// Without a registry to read, the terminal is guessed from the address arithmetic; with one,
// only registered addresses count (the integration tests cover that side).
TEST(SocketPool, GuessesTheTerminalFromTheAddressOnlyWhenTheRegistryCannotBeRead) {
  ensureApplication();
  TempShop shop;
  FakeClock clock;
  InfoLog log(shop.path(QStringLiteral("Log_ADM.dat")), clock);
  SocketPool pool(log);
  pool.setTerminalCount(3);
  Database unreadable(shop.path(QStringLiteral("empty.db")));  // no table Computadores
  for (Database* db : {static_cast<Database*>(nullptr), &unreadable}) {
    pool.setDatabase(db);
    EXPECT_EQ(pool.Indice_Valido(QStringLiteral("10.0.0.10"), QStringLiteral("10.0.0.12")), 1);
    EXPECT_EQ(pool.Indice_Valido(QStringLiteral("10.0.0.10"), QStringLiteral("10.0.0.14")), -1);
    EXPECT_EQ(pool.Indice_Valido(QStringLiteral("10.0.0.10"), QStringLiteral("10.0.0.10")), -1);
    EXPECT_EQ(pool.Indice_Valido(QStringLiteral("192.168.0.200"), QStringLiteral("192.168.1.201")), 0);
  }
  EXPECT_FALSE(pool.StartListening());  // LocalPort 0: no listening
  EXPECT_EQ(pool.State(0), SocketPool::Closed);
  EXPECT_EQ(pool.RemoteHostIP(1), QString());
  EXPECT_TRUE(pool.CloseClient(5));
  EXPECT_EQ(pool.ActiveClients(), 0);
}

}  // namespace
