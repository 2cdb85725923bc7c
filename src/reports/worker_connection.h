#pragma once

#include <memory>

class Database;

// Another connection to the shop's database for a question asked on a worker thread (a report,
// a chart, a mailed report): it reads dates and money after the same regional format, waits for
// a writer up to 5 s, and can be interrupted from the event loop with sqlite3_interrupt. Throws
// DatabaseError when the file cannot be opened.
std::shared_ptr<Database> workerConnection(const Database& db);
