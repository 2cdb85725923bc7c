#pragma once

#include <QString>
#include <memory>

class Database;
class ShopFolder;
struct DatabaseContext;

// Where the shop's database is: [SQL] servidor when set (a relative path is taken inside the
// shop folder), otherwise <shop folder>/Cronoleta.db.
QString locateDatabase(const ShopFolder& shop);

// What a repair did: where the damaged file was put, and what could be carried over.
struct RepairReport {
  QString damagedCopy;   // the damaged file's new name beside the database
  int tablesRecovered = 0;
  qint64 rowsRecovered = 0;
  qint64 rowsLost = 0;   // rows that could be read but not stored (e.g. too long for a field)
};

// Abrir_Banco: opens the file and checks it (quick_check). When the engine reports it damaged or
// no database, the file is
// never deleted: it is moved aside under a dated name (<name>.damaged-yyyyMMdd-HHmmss), a new
// database of the same name is created and everything readable is copied into it, the operator
// is told (section Banco_Dados, MsgBox1) and the new file is opened. Any other failure, or a
// file that still cannot be opened, throws DatabaseError.
std::unique_ptr<Database> Abrir_Banco(const QString& path, const DatabaseContext& context);

// The repair on its own (the file at `path` is known to be damaged).
RepairReport repairDatabase(const QString& path, const DatabaseContext& context);
