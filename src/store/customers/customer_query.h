#pragma once

#include <QDate>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

#include "store/config/regional.h"
#include "store/customers/customer_records.h"

class Database;

// The customer query (frmconsulta_clientes): the filters, and the changes it makes to the chosen
// customers at once.
namespace customers {

struct QueryFilter {
  QString prefix;  // name or nick starting with it
  bool byNick = false;
  QString email;   // contained in the e-mail
  QString group;   // "" for any group
  enum class Authorised { Any, Yes, No } authorised = Authorised::Any;
  std::optional<int> youngerThan, olderThan;  // age in whole years; customers without a birth date are left out
};

// Pesquisar: the customers the filter lets through, by name (or nick).
std::vector<Customer> Pesquisar(Database& db, const QueryFilter& filter, const QDate& today, const RegionalFormat& regional);

// The chosen customers' group, or their authorised flag, in one transaction.
void changeGroup(Database& db, const QStringList& names, const QString& group);
void authorise(Database& db, const QStringList& names, bool authorised);

// The mail list: the filled e-mail addresses of the customers, one each, joined by "; ".
QString mailList(const std::vector<Customer>& chosen);

// The prize draw: one of the customers, picked with `random` (a number in [0, 1)).
const Customer* drawWinner(const std::vector<Customer>& chosen, const std::function<double()>& random);

// An address label: name, street with number and complement, district, postcode with city and
// state; lines whose fields are all empty are left out.
QStringList addressLabel(const Customer& c);

// A customer card: the shop's Nome_Fantasia, its COD with the customer's number ("000") and the
// customer's name and nick. Empty when the shop's record lacks its name or COD.
std::optional<QStringList> cardLines(Database& db, const Customer& c);

}  // namespace customers
