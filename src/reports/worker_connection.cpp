/*
 * Opens another connection to the same file and regional format, waiting up to 5000 ms when busy.
 */
#include "reports/worker_connection.h"

#include "store/database/database.h"

std::shared_ptr<Database> workerConnection(const Database& db) {
  auto connection = std::make_shared<Database>(db.path(), db.sharedRegionalFormat());
  connection->setBusyTimeout(5000);
  return connection;
}
