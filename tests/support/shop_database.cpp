#include "support/shop_database.h"

#include "store/database/schema.h"

std::unique_ptr<Database> makeShopDatabase(const TempShop& shop) {
  auto db = std::make_unique<Database>(shop.path(QStringLiteral("Cronoleta.db")));
  for (const schema::Table& t : schema::tables())
    if (!db->tableExists(t.name)) db->execScript(schema::createTableSql(t));
  return db;
}
