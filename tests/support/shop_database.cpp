/*
 * Prepares the shop's language files for the database fixture and reopens the database through the
 * start-up step. Also dumps a whole database as comparable text and builds an empty database
 * holding only the schema's tables.
 */
#include "support/shop_database.h"

#include "store/database/schema.h"
#include "store/database/startup.h"

// The language object is aimed at the shop's Languages folder; prepareLanguages is then run on the
// shop with the project's language directory.
ShopDatabase::ShopDatabase() : language(shop.path(QStringLiteral("Languages")), QStringLiteral("Portuguese.tcl")) {
  language::prepareLanguages(shop.shop(), QStringLiteral(CRONOLETA_LANGUAGES_DIR));
}

Database& ShopDatabase::open() {
  // The old connection is closed before start-up opens the same file again, so two connections
  // never exist at once.
  db.reset();
  db = openShopDatabase(context());
  return *db;
}

QString dumpDatabase(Database& db) {
  QString out;
  for (const Row& t : db.query(QStringLiteral("SELECT name, sql FROM sqlite_master ORDER BY name"))) {
    out += t.text(QStringLiteral("sql")) + u'\n';
    // Only tables get their rows dumped; every other entry adds just its SQL line.
    if (t.text(QStringLiteral("sql")).startsWith(QStringLiteral("CREATE TABLE"))) {
      // Rows are read in rowid order so that equal tables give equal text, and the table name is
      // passed through sqlIdentifier.
      db.forEach(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(sqlIdentifier(t.text(QStringLiteral("name")))), {},
                 [&](const Row& r) {
                   // Each value is followed by '|', so the row (1, 'ana') becomes "1|ana|".
                   for (int i = 0; i < r.size(); ++i) out += r.at(i).toString() + u'|';
                   out += u'\n';
                 });
    }
  }
  return out;
}

std::unique_ptr<Database> makeShopDatabase(const TempShop& shop) {
  auto db = std::make_unique<Database>(shop.path(QStringLiteral("Cronoleta.db")));
  for (const schema::Table& t : schema::tables()) db->execScript(schema::createTableSql(t));
  return db;
}
