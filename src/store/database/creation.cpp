/*
 * Creates a new database file and provides the seed rows a new database starts with. Criar_Banco
 * builds the tables, indexes, byte guards, seed rows and convention records in one transaction, in
 * a file named with .criando. It then closes that file and renames it into place, and only after
 * that records the default discount reason in config.ini. The values seeded are formatted with the
 * context's regional settings, and the names are taken from default_names in the context's
 * language.
 */
#include "store/database/creation.h"

#include <QFile>

#include "store/config/clock.h"
#include "store/config/ini_file.h"
#include "store/config/shop_folder.h"
#include "store/database/byte_guards.h"
#include "store/database/data_repairs.h"
#include "store/database/database.h"
#include "store/database/database_state.h"
#include "store/database/database_context.h"
#include "store/database/default_names.h"
#include "store/database/jet_dates.h"
#include "store/database/schema.h"
#include "store/money.h"

namespace {

// Seeds product code 1 with "----" placeholder texts and a unit value of 1.0. The date uses the
// regional full date pattern and the time uses "HH:mm:ss".
void seedProduct(Database& db, const DatabaseContext& c) {
  const QDateTime now = c.clock.now();
  db.exec(QStringLiteral("Insert into Produtos (Codigo, Data, Hora, Descrição, Quantidade, Estoque_Min, Valor_Unitario,"
                         " Fornecedor, Cod, Servico, Cardapio, Cod_Barra, Categoria) values (1,?,?,?,?,?,?,?,?,0,0,?,?)"),
          {jet::formatDate(now, c.regional->fullDatePattern(), *c.regional), now.time().toString(QStringLiteral("HH:mm:ss")),
           QStringLiteral("----"), QStringLiteral("0"), QStringLiteral("0"), money::format(1.0, *c.regional),
           QStringLiteral("----"), QStringLiteral("---"), QStringLiteral("----"), defaultCategory(c)});
}

void seedGroups(Database& db, const DatabaseContext& c) {
  const auto& keys = default_names::groupKeys();
  // Groups get codes 1 to kGroupCount, and each group's discount is read as Latin-1 from
  // kGroupDiscounts at the same index.
  for (int i = 0; i < default_names::kGroupCount; ++i)
    db.exec(QStringLiteral("Insert into Grupo_Clientes (Codigo, Grupo, Desconto) values (?,?,?)"),
            {i + 1, default_names::text(c.language, keys[i]), QString::fromLatin1(default_names::kGroupDiscounts[i])});
}

}  // namespace

// Both seedProduct and seedDefaultCategory use this name, so product 1's Categoria matches
// category 1. An empty [Categorias] Padrao falls back to the first category name.
QString defaultCategory(const DatabaseContext& c) {
  const QString configured = LerINI(c.shop.configIni(), QStringLiteral("Categorias"), QStringLiteral("Padrao"));
  return configured.isEmpty() ? default_names::text(c.language, default_names::categoryKeys().front()) : configured;
}

void seedDiscountReasons(Database& db, const DatabaseContext& c) {
  const auto& keys = default_names::reasonKeys();
  const QString zero = money::format(0.0, *c.regional);
  // Reasons get codes from 1 in the order of reasonKeys. Fixo is 0, and Relativo and Absoluto are
  // set to zero in the regional money format.
  for (int i = 0; i < int(keys.size()); ++i)
    db.exec(QStringLiteral("Insert into Descontos (Codigo, Motivo_Desconto, Fixo, Relativo, Absoluto) values (?,?,0,?,?)"),
            {i + 1, default_names::text(c.language, keys[i]), zero, zero});
}

void seedDefaultCategory(Database& db, const DatabaseContext& c) {
  db.exec(QStringLiteral("Insert into Categoria (Codigo, Nome) values (1,?)"), {defaultCategory(c)});
}

void seedGroupDebtLimits(Database& db, const DatabaseContext& c) {
  // An empty [Bloqueio Clientes] Valor means a limit of zero. Every existing group, taken in
  // Codigo order, gets one row keyed by nextKey with the same limit.
  QString limit = LerINI(c.shop.configIni(), QStringLiteral("Bloqueio Clientes"), QStringLiteral("Valor"));
  if (limit.isEmpty()) limit = money::format(0.0, *c.regional);
  for (const Row& group : db.query(QStringLiteral("Select Grupo From Grupo_Clientes Order By Codigo")))
    db.exec(QStringLiteral("Insert into Grupos_Bloqueados (Codigo, Grupo, Valor) values (?,?,?)"),
            {db.nextKey(QStringLiteral("Grupos_Bloqueados")), group.text(QStringLiteral("Grupo")), limit});
}

void removeDatabaseFiles(const QString& path) {
  // The main file and its -wal, -shm and -journal companions are removed together. A file that
  // does not exist is simply skipped.
  for (const QString& suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")})
    QFile::remove(path + suffix);
}

void Criar_Banco(const QString& path, const DatabaseContext& context) {
  // An existing file is never overwritten; the call throws instead.
  if (QFile::exists(path)) throw DatabaseError(QStringLiteral("the database %1 exists already").arg(path));
  // Built under a name of its own and renamed once complete: a crash while it is made leaves no
  // file under the real name, so the next start creates it again with its seed rows.
  const QString building = path + QStringLiteral(".criando");
  // Leftovers from an earlier build that was cut short are removed before the new build starts.
  removeDatabaseFiles(building);
  try {
    {
      Database db(building, context.regional);
      // The rows are written only when commit runs at the end of the block.
      Transaction t(db);
      for (const schema::Table& table : schema::tables()) db.exec(schema::createTableSql(table));
      for (const QString& index : schema::indexStatements()) db.exec(index);
      byte_guards::install(db);
      seedProduct(db, context);
      seedGroups(db, context);
      seedDefaultCategory(db, context);
      seedDiscountReasons(db, context);
      // A new file holds its texts in the shop's conventions and nothing a repair would look for.
      database_state::recordConventions(db, *context.regional);
      // A new file is marked as already repaired, so the repairs do not run on it later.
      markRepairsDone(db);
      t.commit();
    }  // closed: the write-ahead log is folded into the file
    if (!QFile::rename(building, path))
      throw DatabaseError(QStringLiteral("the database %1 could not be put in place").arg(path));
  } catch (const DatabaseError&) {
    // After a DatabaseError the partly built files are removed and the error is rethrown, so the
    // caller still sees the failure.
    removeDatabaseFiles(building);
    throw;
  }
  // The default reason saved here is the same text as discount reason code 1. It is written only
  // after the rename succeeds.
  GravarINI(context.shop.configIni(), QStringLiteral("Descontos"), QStringLiteral("Padrao"),
            default_names::text(context.language, default_names::reasonKeys().front()));
}
