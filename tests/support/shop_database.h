#pragma once

#include <memory>

#include "store/database/database.h"
#include "support/temp_shop.h"

// The shop's database with every table, created in a temporary shop folder.
std::unique_ptr<Database> makeShopDatabase(const TempShop& shop);
