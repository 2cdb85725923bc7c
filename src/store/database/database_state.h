#pragma once

#include <QString>
#include <optional>

#include "store/config/regional.h"

class Database;

// What the database records about itself, in the table Estado_Banco (Chave, Valor): the
// regional conventions its stored texts are in, and the one-time repairs that ran. It travels
// with the file (a backup, a restore, a move to another computer), so it never depends on a
// config.ini that may be lost or belong to another machine. Written inside the transaction of
// the change it records.
namespace database_state {

// The value of a key, or nothing when it was never recorded (or the table does not exist yet).
std::optional<QString> read(Database& db, const QString& key);

// Records a value, creating the table when it is missing. Joins the caller's transaction.
void write(Database& db, const QString& key, const QString& value);

// The conventions recorded: each part only when its key holds a valid value.
RecordedConventions conventions(Database& db);

// Records the three conventions.
void recordConventions(Database& db, const RegionalFormat& format);

}  // namespace database_state
