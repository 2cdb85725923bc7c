#pragma once

#include <QStringList>
#include <optional>

#include "store/config/regional.h"
#include "store/customers/customer_records.h"

class Database;
class OperatorPrompt;

// The commands of the customer register (frmcadastro_clientes) and the customer query
// (frmconsulta_clientes): each check tells its message of the window's section and writes
// nothing.
namespace customers {

struct RegisterContext {
  Database& db;
  OperatorPrompt& prompt;
  RegionalFormat regional;
};

// Adds the customer after the checks; MsgBox21 confirms. Returns its Codigo.
std::optional<qint64> addCustomer(const RegisterContext& context, const Customer& customer);

// Writes customer `customer.codigo` (MsgBox4 when none is chosen) after the same checks; a new
// name is carried to every table that stores it.
bool editCustomer(const RegisterContext& context, const Customer& customer);

// Deletes the customers after the confirmation (MsgBox10 when none is chosen; MsgBox11 when one
// of their codes is in use now), with their linked codes and links; their history stays.
bool deleteCustomers(const RegisterContext& context, const QString& section, const QStringList& names);

}  // namespace customers
