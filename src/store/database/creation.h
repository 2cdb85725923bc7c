#pragma once

#include <QString>

class Database;
struct DatabaseContext;

// Criar_Banco: a new database file at `path` with every table in order and the seed rows
// (product 1, the four customer groups, the default category, the five discount reasons), all in
// one transaction; then [Descontos] Padrao is written. When anything fails the new file is
// removed and DatabaseError is thrown: a half-made database is never left behind.
void Criar_Banco(const QString& path, const DatabaseContext& context);

// The seed rows of the tables that the upgrade creates on an older file (same names as above).
void seedDiscountReasons(Database& db, const DatabaseContext& context);
void seedDefaultCategory(Database& db, const DatabaseContext& context);
void seedGroupDebtLimits(Database& db, const DatabaseContext& context);

// The default product category: [Categorias] Padrao, else the language's default name.
QString defaultCategory(const DatabaseContext& context);

// Removes a database file together with its write-ahead log and shared-memory files.
void removeDatabaseFiles(const QString& path);
