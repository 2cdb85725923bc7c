#pragma once

#include <QStringList>

#include "store/database/schema.h"

class Database;

// The byte guards of the sized text fields. A field's size counts characters (an accented name
// keeps its room), but length() stops at a NUL: the guards refuse a value holding a NUL or more
// than 4 bytes per character of the size (the most UTF-8 needs). They are BEFORE INSERT and
// BEFORE UPDATE triggers per table (the update's only for the fields it changes), so a database
// of any age gets them without rewriting a row (docs/database.md, "Sizes").
namespace byte_guards {

// The UTF-8 bytes a field of `size` characters may take at most.
constexpr int maxBytes(int size) { return 4 * size; }

// "CREATE TRIGGER IF NOT EXISTS" statements of the guards of `layout` on the table `name`
// (the layout's own name when empty); none for a table without sized text fields.
QStringList statements(const schema::Table& layout, const QString& name = {});

// Makes the guards exist on every live table of the file. Run with a new database and by every
// upgrade. The archive twins have none: they take only rows a live table held.
void install(Database& db);

}  // namespace byte_guards
