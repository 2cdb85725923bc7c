#include <gtest/gtest.h>

#include "store/database/database.h"
#include "support/qt_app.h"
#include "support/server_fixture.h"

namespace {
const QLocale kUnitedStates(QLocale::English, QLocale::UnitedStates);

QString logRow(Server& server) {
  return server.database().scalar(QStringLiteral("Select data || ' ' || valor_total From Log")).toString();
}
}  // namespace

// The server stopped after the database took the new conventions but before config.ini did:
// the next start must not rewrite the stored texts a second time.
TEST(StoredDataAtStart, ARegionalRewriteIsNotRepeatedWhenTheKeysWereLost) {
  ensureApplication();
  ServerFixture f;
  f.start();
  f.server->database().exec(
      QStringLiteral("Insert into Log (Codigo_Acesso, data, valor_total, status) values ('a', '14/03/2026', '1.234,50', 'N')"));
  f.server.reset();
  const QByteArray before = f.shop.readFile("config.ini");

  EXPECT_EQ(logRow(f.start(kUnitedStates)), "03/14/2026 1,234.50");
  f.server.reset();
  f.shop.writeFile("config.ini", before);
  EXPECT_EQ(logRow(f.start(kUnitedStates)), "03/14/2026 1,234.50");
}

// The regional watch runs before the opening with repair: a file the engine cannot read is left
// to that repair instead of stopping the start-up.
TEST(StoredDataAtStart, ADamagedFileStillReachesTheRepair) {
  ensureApplication();
  ServerFixture f;
  f.shop.writeFile("config.ini", "[Digitos]\nDecimal=,\nAgrupamento=.\n[FormatoData]\nCompleto=dd/mm/yyyy\n");
  f.shop.writeFile("Cronoleta.db", "Standard Jet DB" + QByteArray(4000, 'x'));
  Server& server = f.start(kUnitedStates);
  EXPECT_TRUE(server.running());
  EXPECT_TRUE(f.prompt.showed(QStringLiteral("Banco_Dados/MsgBox1")));
}
