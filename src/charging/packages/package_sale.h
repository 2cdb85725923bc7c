#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "store/products/product_sale.h"

struct CodeContext;
class Database;

// Selling a package (frmvenda_pacotes) to a registered customer or to an access code that is
// not linked to one, paid now into the open register or (for a customer) on account, settled
// later with the customer's payment like any product bought on account.
namespace packages {

struct PackageSaleInput {
  QString package, startDay, startTime;
  bool toCustomer = true;
  QString nome;            // the customer, when toCustomer
  QString code;            // the code, otherwise
  bool paidNow = true;     // optpago; otherwise on account
  bool discount = false;
  QString discountAmount;
  qint64 reason = 0;       // the reason's code in Descontos
  QString handedOver;      // what the customer handed over, when paid now
};

// The codes a package may be sold to: not linked to a customer, in code order.
QStringList unlinkedCodes(Database& db);

// cmdfinalizar_Click: the checks with their messages (MsgBox16 no open register, MsgBox7 package,
// MsgBox9 buyer, MsgBox17 on account without a customer, MsgBox10 amounts, MsgBox11 discount,
// MsgBox12 reason), the confirmation (MsgBox14), a buyer holding the package for the same start
// refused (MsgBox4); then the sold package and its Venda_Produtos row in one transaction, the
// cash sound and MsgBox15 (paid) or MsgBox8 (on account). The sale as its receipt shows it; empty
// when refused, declined or refused by the database (nothing written then).
std::optional<products::SaleResult> sellPackage(const CodeContext& context, const PackageSaleInput& input);

}  // namespace packages
