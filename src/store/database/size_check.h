#pragma once

class Database;
class ShopFolder;

// The large-database check: Venda_Produtos, Venda_Codigos or Log holds 20000 rows or more, or
// the three together 40000 or more. The shop is then advised to archive old rows (frmaviso_bd).
namespace size_check {

inline constexpr long long kTableLimit = 20000;
inline constexpr long long kTotalLimit = 40000;

bool databaseIsLarge(Database& db);

// Verificar_Tamanho_Banco: true when the warning is to be shown (large, and [Limite Reg] Alerta
// is not "1").
bool Verificar_Tamanho_Banco(Database& db, const ShopFolder& shop);

// The warning's do-not-show-again tick: [Limite Reg] Alerta "1" when ticked, "0" otherwise.
void setDoNotShowAgain(const ShopFolder& shop, bool ticked);

}  // namespace size_check
