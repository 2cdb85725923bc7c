/*
 * Indexes Nome in each listed table that exists and skips the absent ones, such as the archive
 * tables before any archive; IF NOT EXISTS makes repeated calls harmless.
 */
#include "store/customers/name_indexes.h"

#include "store/database/database.h"

namespace customers {

void ensureNameIndexes(Database& db) {
  for (const char* table : {"Log", "LogOti", "Venda_Produtos", "Venda_ProdutosOti", "Venda_Codigos", "Links"}) {
    const QString name = QString::fromLatin1(table);
    if (!db.tableExists(name)) continue;
    db.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 (Nome)")
                .arg(sqlIdentifier(name + QStringLiteral("_Nome")), sqlIdentifier(name)));
  }
}

}  // namespace customers
