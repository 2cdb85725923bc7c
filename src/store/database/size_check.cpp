/*
 * Checks whether the three history tables have grown past their limits, and manages the config.ini
 * flag that silences the warning. `Verificar_Tamanho_Banco` reads that flag before counting, and
 * `setDoNotShowAgain` writes it.
 */
#include "store/database/size_check.h"

#include "store/config/ini_file.h"
#include "store/config/shop_folder.h"
#include "store/database/database.h"

namespace size_check {

bool databaseIsLarge(Database& db) {
  long long total = 0;
  for (const char* table : {"Venda_Produtos", "Venda_Codigos", "Log"}) {
    const long long n = db.scalar(QStringLiteral("Select Count(*) From %1").arg(QString::fromLatin1(table))).toLongLong();
    // A single table at its limit returns true at once, without counting the rest. For example,
    // Log at 20000 rows is enough on its own.
    if (n >= kTableLimit) return true;
    total += n;
  }
  return total >= kTotalLimit;
}

bool Verificar_Tamanho_Banco(Database& db, const ShopFolder& shop) {
  // The warning is silenced only by the exact value "1". An unset key or "0" lets the count run.
  if (LerINI(shop.configIni(), QStringLiteral("Limite Reg"), QStringLiteral("Alerta")) == QStringLiteral("1")) return false;
  return databaseIsLarge(db);
}

void setDoNotShowAgain(const ShopFolder& shop, bool ticked) {
  GravarINI(shop.configIni(), QStringLiteral("Limite Reg"), QStringLiteral("Alerta"), ticked ? QStringLiteral("1") : QStringLiteral("0"));
}

}  // namespace size_check
