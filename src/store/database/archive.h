#pragma once

#include <QString>

class Clock;
class Database;

// The archive (optimise) of old rows: Log, Venda_Produtos and Venda_Codigos keep this month's
// rows (and Log its unpaid, Venda_Produtos its unpaid-debt rows); every other row moves, with its
// key, into LogOti, Venda_ProdutosOti and Venda_CodigosOti. One transaction each way, then the
// file is compacted (VACUUM).
namespace archive {

// Any of the three archive tables exists: the optimise is done and the restore is offered.
bool exists(Database& db);

// How the compaction after a committed archive or restore went. The rows have moved either way:
// a failed compaction only leaves the file at its old size.
struct Compaction {
  bool done = false;
  QString error;  // why it failed, when it did
};

// Otimizar_Banco. Throws DatabaseError (nothing changed) when an archive exists already or a
// statement fails; once the rows moved, returns how the compaction went.
Compaction Otimizar_Banco(Database& db, const Clock& clock);

// Restaurar_Otimizacao: every archived row goes back; a row whose key is taken in the live table
// by then gets a new key (the table's maximum plus 1, in date order); the archive tables are
// dropped. Throws DatabaseError (nothing changed) when a statement fails; once the rows are back,
// returns how the compaction went.
Compaction Restaurar_Otimizacao(Database& db);

// Compactar_Banco: rewrites the file without its free pages.
void Compactar_Banco(Database& db);

}  // namespace archive
