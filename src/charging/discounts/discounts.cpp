/*
 * Look-ups over the Descontos table and the customer groups: the reasons an operator may pick, a
 * reason's text, the value of a fixed reason on an amount and a group's percentage. reasonList
 * applies the permission rule, and allowedReason goes through reasonList, so both offer the same
 * choices.
 */
#include "charging/discounts/discounts.h"

#include "store/database/database.h"
#include "store/money.h"
#include "store/operators/operator_services.h"

namespace discounts {

std::vector<Reason> reasonList(Database& db, const Permissions& permissions) {
  // Restrito on permission 52 limits the list to fixed reasons.
  const QString sql = permissions.Restrito(kFreeDiscounts)
                          ? QStringLiteral("Select * from Descontos Where Codigo>0 AND FIXO=TRUE Order By Codigo")
                          : QStringLiteral("Select * from Descontos Where Codigo>0 Order By Codigo");
  std::vector<Reason> out;
  db.forEach(sql, {}, [&](const Row& r) {
    out.push_back({r.integer(QStringLiteral("Codigo")), r.text(QStringLiteral("Motivo_Desconto")),
                   r.flag(QStringLiteral("Fixo"))});
  });
  return out;
}

QString Validar_Motivo(Database& db, qint64 codigo) {
  const auto rows = db.query(QStringLiteral("Select * from Descontos Where Codigo=?"), {codigo});
  // Unlike allowedReason, no permission check applies here.
  return rows.empty() ? QString() : rows.front().text(QStringLiteral("Motivo_Desconto"));
}

QString allowedReason(Database& db, const Permissions& permissions, qint64 codigo) {
  // Codes of zero or less are never offered, so they are refused without a query.
  if (codigo <= 0) return {};
  for (const Reason& r : reasonList(db, permissions))
    if (r.codigo == codigo) return r.motivo;
  return {};
}

double fixedDiscount(Database& db, qint64 codigo, double amount, const RegionalFormat& regional) {
  const auto rows = db.query(QStringLiteral("Select Relativo,Absoluto From Descontos Where Codigo=? AND Fixo=True"), {codigo});
  if (rows.empty()) return 0;
  const double relativo = money::storedValue(rows.front().text(QStringLiteral("Relativo")), regional);
  // For example, Relativo 10 on 25.00 gives 2.50. Absoluto is returned as it is, not scaled by the
  // amount.
  if (relativo != 0) return money::round(amount * relativo / 100);
  return money::storedValue(rows.front().text(QStringLiteral("Absoluto")), regional);
}

double groupDiscount(Database& db, const QString& nome, const RegionalFormat& regional) {
  // Database errors are not caught here; customerDiscount absorbs them.
  const QString grupo = db.scalar(QStringLiteral("Select Grupo From Clientes Where Nome=?"), {nome}).toString();
  if (grupo.isEmpty()) return 0;
  const QVariant desconto = db.scalar(QStringLiteral("Select Desconto From Grupo_Clientes Where Grupo=?"), {grupo});
  // A group without a Grupo_Clientes row, or with a null Desconto, gives 0.
  return desconto.isNull() ? 0 : money::storedValue(desconto.toString(), regional);
}

}  // namespace discounts
