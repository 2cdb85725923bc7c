/*
 * Totals a customer's account by building SQL from fixed pieces: a net-sum prefix, the rows of one
 * debt group, and an optional date filter whose parameters follow the name. Info_Cliente combines
 * these totals with the credit on the customer's linked codes. openRows lists the same debt rows
 * one by one. openTotal and spreadDiscount work on that list, the latter sharing one discount
 * across its rows.
 */
#include "charging/payment/account.h"

#include "store/cash/stored_text.h"
#include "store/database/database.h"
#include "store/money.h"

namespace payment {
namespace {

// The rows of each group; values count only where a value was written.
const QString kSessions = QStringLiteral(
    "From Log Where Nome=? and Pagamento=False And Tipo_Codigo='I' AND \"IsNull\"(Valor_Total)=False");
const QString kProducts = QStringLiteral(
    "From Venda_Produtos Where Nome=? AND Debito=True AND \"IsNull\"(Valor_Total)=False AND Descrição <> 'IMPRESSÃO'");
// Printing is separated from other products by the Descrição 'IMPRESSÃO'; kProducts takes every
// other description.
const QString kPrinting = QStringLiteral(
    "From Venda_Produtos Where Nome=? AND Debito=True AND \"IsNull\"(Valor_Total)=False AND Descrição='IMPRESSÃO'");
// A row whose discount was never written has none.
const QString kNet = QStringLiteral("Select SUM(Cdbl(Valor_Total))-SUM(Coalesce(Cdbl(Desconto),0)) ");

// A value outside the three groups yields an empty string.
QString groupRows(DebtGroup group) {
  switch (group) {
    case DebtGroup::Sessions: return kSessions;
    case DebtGroup::Products: return kProducts;
    case DebtGroup::Printing: return kPrinting;
  }
  return {};
}

// The period's condition on the row's date, appended to `params`.
QString periodFilter(const Period& period, const RegionalFormat& regional, Params* params) {
  // Parameters are appended after the name already in params, which matches the placeholder order
  // of the finished query.
  switch (period.kind) {
    // Today compares the stored date text with today formatted the same way. Range converts the
    // stored text with cdate and compares it against ISO dates, with both ends inclusive. All adds
    // no condition.
    case Period::Kind::Today:
      params->push_back(stored::date(period.today, regional));
      return QStringLiteral(" AND Data=?");
    case Period::Kind::Range:
      params->push_back(period.first.toString(Qt::ISODate));
      params->push_back(period.last.toString(Qt::ISODate));
      return QStringLiteral(" AND (cdate(data) >= ? AND cdate(data) <= ?)");
    case Period::Kind::All: return {};
  }
  return {};
}

double amount(Database& db, const QString& sql, const Params& params) {
  return money::round(db.scalar(sql, params).toDouble());
}

double openAmount(Database& db, DebtGroup group, const QString& nome, const Period& period) {
  Params params{nome};
  const QString filter = periodFilter(period, db.regionalFormat(), &params);
  return amount(db, kNet + groupRows(group) + filter, params);
}

}  // namespace

QStringList linkedCodes(Database& db, const QString& nome) {
  QStringList out;
  db.forEach(QStringLiteral("Select Codigo_Acesso from Links Where Nome=? Order By Codigo"), {nome},
             [&](const Row& r) { out << r.text(QStringLiteral("Codigo_Acesso")); });
  return out;
}

AccountSummary Info_Cliente(Database& db, const QString& nome, const Period& period) {
  AccountSummary s;
  // Credit is the available value of the customer's linked codes whose Status is 'N'.
  s.credit = amount(db,
                    QStringLiteral("Select Sum(Cdbl(Valor_Disponivel)) from Codigo_Acesso Where Codigo_Acesso in "
                                   "(Select Codigo_Acesso from Links Where Nome=?) And Status='N'"),
                    {nome});
  s.unpaidSessions = openAmount(db, DebtGroup::Sessions, nome, period);
  s.productsOnAccount = openAmount(db, DebtGroup::Products, nome, period);
  s.printingOnAccount = openAmount(db, DebtGroup::Printing, nome, period);
  // Paid sessions, paid products and codes bought ignore the period and total every matching row
  // of the customer.
  s.paidSessions = amount(db, kNet + QStringLiteral("from Log Where Nome=? and Pagamento=True And Tipo_Codigo='I' AND "
                                                    "\"IsNull\"(Valor_Total)=False"),
                          {nome});
  s.productsPaid = amount(db, kNet + QStringLiteral("from Venda_Produtos Where Nome=? AND Debito=False AND "
                                                    "\"IsNull\"(Valor_Total)=False AND Descrição <> 'IMPRESSÃO'"),
                          {nome});
  s.codesBought = amount(db,
                         QStringLiteral("Select SUM(Cdbl(Valor))-SUM(Coalesce(Cdbl(Desconto),0)) from Venda_Codigos "
                                        "Where Nome=? AND \"IsNull\"(Valor)=False"),
                         {nome});
  return s;
}

// Each row keeps its raw stored value and discount, unrounded, in Codigo order.
std::vector<DebtRow> openRows(Database& db, DebtGroup group, const QString& nome, const Period& period) {
  Params params{nome};
  const QString filter = periodFilter(period, db.regionalFormat(), &params);
  std::vector<DebtRow> out;
  const RegionalFormat& regional = db.regionalFormat();
  db.forEach(QStringLiteral("Select Codigo, Valor_Total, Desconto ") + groupRows(group) + filter +
                 QStringLiteral(" Order By Codigo"),
             params, [&](const Row& r) {
               out.push_back({r.integer(QStringLiteral("Codigo")),
                              money::storedValue(r.text(QStringLiteral("Valor_Total")), regional),
                              money::storedValue(r.text(QStringLiteral("Desconto")), regional)});
             });
  return out;
}

double openTotal(const std::vector<DebtRow>& rows) {
  double total = 0;
  // The sum is rounded only once, at the end, so per-row fractions are not rounded away one by
  // one.
  for (const DebtRow& r : rows) total += r.valor - r.desconto;
  return money::round(total);
}

// Each row's share is proportional to its value and rounded, and the last row takes whatever
// remains, so the shares add up to the discount. Example: values 10 and 30 with discount 5 give
// round(5*25/100) = 1.25, then 5 - 1.25 = 3.75. When the values total 0, every share but the last
// is 0. No rows yields no shares.
std::vector<double> spreadDiscount(const std::vector<DebtRow>& rows, double discount) {
  std::vector<double> shares;
  double total = 0;
  for (const DebtRow& r : rows) total += r.valor;
  double given = 0;
  for (size_t i = 0; i < rows.size(); ++i) {
    double share = 0;
    if (i + 1 == rows.size())
      share = money::round(discount - given);
    else if (total > 0)
      share = money::round(discount * (rows[i].valor * 100 / total) / 100);
    given += share;
    shares.push_back(share);
  }
  return shares;
}

}  // namespace payment
