#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

#include "store/config/regional.h"

class Database;

// A registered customer's account: what its codes hold, what it owes and what it paid. Debts
// are finished post-paid sessions (Log), products bought on account and printing on account
// (Venda_Produtos, "IMPRESSÃO" rows).
namespace payment {

// The dates a payment covers: today only, a range of days, or every open debt.
struct Period {
  enum class Kind { Today, Range, All };
  Kind kind = Kind::Today;
  QDate today, first, last;
  static Period all() { return Period{Kind::All, {}, {}, {}}; }
};

// The three groups of debts.
enum class DebtGroup { Sessions, Products, Printing };

struct AccountSummary {
  double credit = 0;             // on the customer's linked codes not in use
  double unpaidSessions = 0;     // in the period
  double paidSessions = 0;
  double productsOnAccount = 0;  // in the period
  double printingOnAccount = 0;  // in the period
  double productsPaid = 0;
  double codesBought = 0;
};
// Info_Cliente: every line less its discounts; the open lines within `period`.
AccountSummary Info_Cliente(Database& db, const QString& nome, const Period& period);

// The customer's linked codes, in link order.
QStringList linkedCodes(Database& db, const QString& nome);

// One open debt row: its key and what it still costs (value less discount).
struct DebtRow {
  qint64 codigo = 0;
  double valor = 0;     // Valor_Total
  double desconto = 0;  // already given
};
std::vector<DebtRow> openRows(Database& db, DebtGroup group, const QString& nome, const Period& period);
// What the rows still cost.
double openTotal(const std::vector<DebtRow>& rows);

// The discount D spread over the rows in proportion to their values, rounded to cents; the last
// row takes what is left so that the shares add up to D exactly.
std::vector<double> spreadDiscount(const std::vector<DebtRow>& rows, double discount);

}  // namespace payment
