#pragma once

class Database;

namespace customers {

// The indexes on Nome that a customer's rows are found by: the debt check of every station
// login, the account summary of the payment and the accumulated time of mileage ask for one
// customer among a million sessions. Plain columns, so no regional change makes them stale.
// Created at every start when missing (a rebuilt or archived table gets them back).
void ensureNameIndexes(Database& db);

}  // namespace customers
