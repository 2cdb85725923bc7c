/*
 * Keeps the Clientes_Bloqueados and Grupos_Bloqueados tables and answers whether a customer is
 * blocked or owes more than its group allows. A block is keyed by name or by access code, with "-"
 * in the unused field. The debt check goes from the settings switch to the customer's group in
 * Clientes, then to the group's limit, then to the sums of unpaid Log and Venda_Produtos rows.
 */
#include "store/customers/customer_blocks.h"

#include "store/config/settings.h"
#include "store/customers/customer_dates.h"
#include "store/database/database.h"
#include "store/money.h"

namespace customers {
namespace {

const QString kNone = QStringLiteral("-");

QString reasonOrNone(const QString& motivo) {
  const QString m = motivo.trimmed();
  // A blank or whitespace-only reason becomes the row of dashes.
  return m.isEmpty() ? QStringLiteral("-----------") : m;
}

void insertBlock(Database& db, const QString& nome, const QString& nick, const QString& code, const QString& motivo) {
  db.exec(QStringLiteral("Insert into Clientes_Bloqueados (Codigo,Nome,Nick,Codigo_Acesso,Motivo) values (?,?,?,?,?)"),
          {db.nextKey(QStringLiteral("Clientes_Bloqueados")), nome, nick, code, reasonOrNone(motivo)});
}

}  // namespace

std::vector<Block> blocks(Database& db) {
  std::vector<Block> out;
  db.forEach(QStringLiteral("Select * from Clientes_Bloqueados Order By Nome, Codigo_Acesso"), {}, [&](const Row& r) {
    out.push_back({r.integer(QStringLiteral("Codigo")), r.text(QStringLiteral("Nome")), r.text(QStringLiteral("Nick")),
                   r.text(QStringLiteral("Codigo_Acesso")), r.text(QStringLiteral("Motivo"))});
  });
  return out;
}

bool isBlocked(Database& db, const QString& nome, const QString& code) {
  // The "<> '-'" tests keep the placeholder from matching. isBlocked(db, name), with the default
  // empty code, finds only name rows, and blockCode passes an empty name, so only code rows count.
  return db.scalar(QStringLiteral("Select Codigo From Clientes_Bloqueados Where (Nome=? And Nome<>'-') "
                                  "or (Codigo_Acesso=? And Codigo_Acesso<>'-')"),
                   {nome, code})
      .isValid();
}

bool blockCustomer(Database& db, const QString& nome, const QString& motivo) {
  if (isBlocked(db, nome)) return false;
  // A name that is not in Clientes, or a customer without a nick, gets "-" stored as its nick.
  const QString nick = db.scalar(QStringLiteral("Select Nick From Clientes Where Nome=?"), {nome}).toString();
  insertBlock(db, nome, nick.isEmpty() ? kNone : nick, kNone, motivo);
  return true;
}

bool blockCode(Database& db, const QString& code, const QString& motivo) {
  if (isBlocked(db, QString(), code)) return false;
  insertBlock(db, kNone, kNone, code, motivo);
  return true;
}

void unblock(Database& db, qint64 codigo) {
  db.exec(QStringLiteral("DELETE from Clientes_Bloqueados Where Codigo=?"), {codigo});
}

void unblockAll(Database& db) { db.exec(QStringLiteral("DELETE from Clientes_Bloqueados Where Codigo <> 0")); }

std::vector<GroupLimit> groupLimits(Database& db) {
  std::vector<GroupLimit> out;
  db.forEach(QStringLiteral("Select * from Grupos_Bloqueados Order By Grupo"), {}, [&](const Row& r) {
    out.push_back({r.integer(QStringLiteral("Codigo")), r.text(QStringLiteral("Grupo")), r.text(QStringLiteral("Valor"))});
  });
  return out;
}

bool addGroupLimit(Database& db, const QString& grupo, double valor, const RegionalFormat& regional) {
  // The duplicate test is an exact match on the group name; a second limit for the same group is
  // refused, not replaced.
  if (db.scalar(QStringLiteral("Select Codigo From Grupos_Bloqueados Where Grupo =?"), {grupo}).isValid()) return false;
  db.exec(QStringLiteral("Insert into Grupos_Bloqueados (Codigo,Grupo,Valor) values (?,?,?)"),
          {db.nextKey(QStringLiteral("Grupos_Bloqueados")), grupo,
           money::formatPattern(valor, QStringLiteral("####0.00"), regional)});
  return true;
}

void removeGroupLimit(Database& db, qint64 codigo) {
  db.exec(QStringLiteral("DELETE from Grupos_Bloqueados Where Codigo=?"), {codigo});
}

std::optional<double> Limite_Grupo(Database& db, const QString& grupo) {
  // Valor is stored as text, so Cdbl converts it before Max. When the group has no row, Max gives
  // null, which means no limit.
  const QVariant v = db.scalar(QStringLiteral("Select Max(Cdbl(Valor)) From Grupos_Bloqueados Where Grupo=?"), {grupo});
  if (v.isNull()) return std::nullopt;
  return money::round(v.toDouble());
}

double openDebt(Database& db, const QString& nome) {
  const double uses =
      db.scalar(QStringLiteral("Select Sum(CCur(Valor_Total)) - Sum(Coalesce(CCur(Desconto),0)) from Log Where Nome=? "
                               "And Tipo_Codigo='I' And Pagamento=False And \"IsNull\"(Valor_Total)=False"),
                {nome})
          .toDouble();
  const double products =
      db.scalar(QStringLiteral("Select Sum(CCur(Valor_Total)) - Sum(Coalesce(CCur(Desconto),0)) from Venda_Produtos "
                               "Where Nome=? And Debito=True"),
                {nome})
          .toDouble();
  return money::round(uses + products);
}

bool debtAboveLimit(Database& db, const Settings& settings, const QString& nome) {
  if (!settings.blockCustomersByDebt()) return false;
  // The switch is tested first, so with it off no query runs.
  const auto limit = Limite_Grupo(db, Grupo_Cliente(db, nome));
  // Debt equal to the limit is still allowed: 50.00 owed against a limit of 50.00 returns false.
  return limit && openDebt(db, nome) > *limit;
}

}  // namespace customers
