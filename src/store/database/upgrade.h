#pragma once

class Database;
struct DatabaseContext;

// Atualizar_Banco: brings an older file up to the current layout and repairs known bad values,
// all in one transaction (on failure nothing changes and DatabaseError is thrown):
// missing tables are created (Descontos, Categoria and Grupos_Bloqueados with their seed rows),
// missing fields are added, the data repairs run (once per database, see data_repairs.h), the new
// fields are filled for the old rows, and
// Clientes and Log of an older layout are rebuilt with their rows (keys kept). A second run
// changes nothing.
void Atualizar_Banco(Database& db, const DatabaseContext& context);

// True when [BD] Exit is "1": the shop asked to skip the upgrade.
bool upgradeSkipped(const DatabaseContext& context);
