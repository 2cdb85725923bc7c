#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "reports/report_table.h"

class Database;
class OperatorPrompt;

// What the history window does with the customers a report listed. Names reach SQL only as
// bound values.
namespace customer_actions {

// One address label per listed customer found in Clientes: the name, street and number joined
// by ", ", the district and complement, the postal code, city and state joined by " - ". Tells
// MsgBox12 when nobody is listed and MsgBox13 when no listed customer has an address.
std::vector<QStringList> addressLabels(Database& db, const std::vector<ListedCustomer>& listed, OperatorPrompt& prompt);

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
