#pragma once

#include <memory>

#include "store/database/database.h"
#include "store/database/database_context.h"
#include "store/language/language_file.h"
#include "support/fake_clock.h"
#include "support/scripted_prompt.h"
#include "support/temp_shop.h"

// A temporary shop with the project's language files, a fake clock, a scripted operator and the
// context the database operations take. `open()` runs the start-up's database step.
class ShopDatabase {
 public:
  ShopDatabase();

  DatabaseContext context() { return DatabaseContext{shop.shop(), language, clock, prompt, regional}; }
  QString dbPath() const { return shop.path(QStringLiteral("Cronoleta.db")); }
  // The start-up's database step; throws DatabaseError as it does.
  Database& open();

  TempShop shop;
  FakeClock clock;
  ScriptedPrompt prompt;
  Language language;
  std::shared_ptr<RegionalFormat> regional = std::make_shared<RegionalFormat>();
  std::unique_ptr<Database> db;
};

// Every table's layout and rows, as text: two dumps are equal when nothing changed.
QString dumpDatabase(Database& db);

// Just the tables, empty (no seed rows), in a temporary shop folder: for operations that bring
// their own rows.
std::unique_ptr<Database> makeShopDatabase(const TempShop& shop);
