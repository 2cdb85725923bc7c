#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "reports/report_table.h"
#include "store/customers/customer_records.h"

class Database;
class OperatorPrompt;

// What the history window does with the customers a report listed. Names reach SQL only as
// bound values.
namespace customer_actions {

// The listed customers found in Clientes, for the customers' label and card printers. Tells
// MsgBox12 when nobody is listed. With `withAddress` only those with an address line are kept (MsgBox13
// when none has one); otherwise MsgBox31 when no listed name is a registered customer.
std::vector<customers::Customer> registered(Database& db, const std::vector<ListedCustomer>& listed, bool withAddress,
                                            OperatorPrompt& prompt);

// The non-empty e-mail addresses of the listed customers joined by ";". Tells MsgBox19 when
// there is none.
std::optional<QString> mailList(Database& db, const std::vector<ListedCustomer>& listed, OperatorPrompt& prompt);

// The entries of a prize draw: listed names with their nicks, without empty names and the
// placeholders of "no customer" and "walk-in buyer". Tells MsgBox23 when fewer than two remain.
std::optional<std::vector<ListedCustomer>> drawEntries(const std::vector<ListedCustomer>& listed, OperatorPrompt& prompt);

// Moves `names` (the selected customer, or the whole list) to `group` after the operator
// confirms (MsgBox8, ending with the group name and " ?"); one transaction. Refuses an unknown
// group (MsgBox7) and an empty list (MsgBox12); tells MsgBox10 when done, MsgBox11 on failure.
bool changeGroup(Database& db, const QStringList& names, const QString& group, OperatorPrompt& prompt);

// The groups offered, as "Select * from Grupo_Clientes Order By Grupo" lists them.
QStringList groups(Database& db);

}  // namespace customer_actions
