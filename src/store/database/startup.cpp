/*
 * Opens the shop's database at start-up and settles the regional format that its texts are in. The
 * format is first read from config.ini; after opening, it is overridden by the conventions the
 * database records, when those are complete. A missing file is created before it is opened, the
 * database is upgraded unless skipped, and the path in use is written back only on success.
 */
#include "store/database/startup.h"

#include <QDir>
#include <QFile>

#include "store/config/ini_file.h"
#include "store/config/shop_folder.h"
#include "store/customers/name_indexes.h"
#include "store/database/creation.h"
#include "store/database/database.h"
#include "store/database/database_context.h"
#include "store/database/database_state.h"
#include "store/database/opening.h"
#include "store/database/upgrade.h"
#include "store/prompt/operator_prompt.h"

RegionalFormat storedRegionalFormat(const ShopFolder& shop) {
  RegionalFormat format;
  const QString decimal = LerINI(shop.configIni(), QStringLiteral("Digitos"), QStringLiteral("Decimal"));
  const QString grouping = LerINI(shop.configIni(), QStringLiteral("Digitos"), QStringLiteral("Agrupamento"));
  const QString pattern = LerINI(shop.configIni(), QStringLiteral("FormatoData"), QStringLiteral("Completo")).toLower();
  // A value that is not exactly one character leaves the RegionalFormat default in place.
  if (decimal.size() == 1) format.decimal = decimal.at(0);
  if (grouping.size() == 1) format.grouping = grouping.at(0);
  // For example, "dd/mm/yyyy" gives 0 < 3, which is day first, and "mm/dd/yyyy" gives month first.
  // A pattern with no 'd' yields -1 and counts as day first whenever an 'm' is present.
  if (!pattern.isEmpty()) format.dayFirst = pattern.indexOf(u'd') < pattern.indexOf(u'm');
  return format;
}

std::unique_ptr<Database> openShopDatabase(const DatabaseContext& context) {
  *context.regional = storedRegionalFormat(context.shop);
  const bool configured = !LerINI(context.shop.configIni(), QStringLiteral("SQL"), QStringLiteral("servidor")).trimmed().isEmpty();
  const QString path = locateDatabase(context.shop);
  try {
    if (!QFile::exists(path)) {
      Criar_Banco(path, context);
      if (configured)
        context.prompt.tell(PromptMessage(QStringLiteral("Banco_Dados"), QStringLiteral("MsgBox3"))
                                .thenText(QStringLiteral(" ") + QDir::toNativeSeparators(path))
                                .withIcon(PromptIcon::Warning));
    }
    std::unique_ptr<Database> db = Abrir_Banco(path, context);
    // The database knows which conventions its texts are in; config.ini speaks only for a file
    // that records none yet.
    const RecordedConventions recorded = database_state::conventions(*db);
    // Only a complete record replaces the format. A partial one leaves config.ini's values in
    // force.
    if (recorded.complete())
      *context.regional = RegionalFormat{*recorded.decimal, *recorded.grouping, *recorded.dayFirst};
    if (!upgradeSkipped(context)) Atualizar_Banco(*db, context);
    customers::ensureNameIndexes(*db);
    // This is reached only after opening and upgrading succeed, so a failing start-up never
    // records the path.
    GravarINI(context.shop.configIni(), QStringLiteral("SQL"), QStringLiteral("servidor"), QDir::toNativeSeparators(path));
    return db;
  } catch (const DatabaseError& e) {
    context.prompt.tell(PromptMessage(QStringLiteral("Banco_Dados"), QStringLiteral("MsgBox2"))
                            .thenText(QStringLiteral(" ") + QDir::toNativeSeparators(path) + QStringLiteral("\n") + e.message())
                            .withIcon(PromptIcon::Critical));
    // The error is rethrown after the operator has been told, so the caller's start-up stops.
    throw;
  }
}
