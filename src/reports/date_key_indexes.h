#pragma once

class Database;

// The indexes that answer the reports' period filters: one per dated column the reports filter
// on, over DateKey(column, order), where the order (1 day first, 0 month first) is the shop's
// date order written as a literal. The stored texts stay as they are; only the index knows the
// day each text means.
namespace date_key_indexes {

// Makes the indexes of the current order exist and drops those of the other order (left by a
// change of the regional date order, after which every stored date was rewritten). Cheap when
// they are in place; the first build on a large database takes a few seconds.
void ensure(Database& db, bool dayFirst);

}  // namespace date_key_indexes
