#pragma once

#include <QDate>
#include <QString>
#include <optional>

#include "store/config/regional.h"
#include "store/customers/customer_records.h"

class Database;

// What the sessions, the stations' logins and the payments ask of a customer's record.
namespace customers {

// Grupo_Cliente: the customer's group, "" when there is no such customer.
QString Grupo_Cliente(Database& db, const QString& nome);

// Data_Nascimento: the birth date, empty when it is no date or is the placeholder of an empty
// date (01/01/1900, which is nobody's birthday).
std::optional<QDate> Data_Nascimento(Database& db, const QString& nome, const RegionalFormat& regional);

// Aniversariante: today is the customer's birthday (29 February is celebrated on 28 February
// in other years).
bool Aniversariante(Database& db, const QString& nome, const QDate& today, const RegionalFormat& regional);

// The age in whole years on `today` of someone born on `born`.
int ageOn(const QDate& born, const QDate& today);
// The customer's age from its stored birth date; empty without one.
std::optional<int> ageOf(const Customer& c, const QDate& today, const RegionalFormat& regional);

// Idade_Cliente: age in whole years today; empty without a birth date.
std::optional<int> Idade_Cliente(Database& db, const QString& nome, const QDate& today, const RegionalFormat& regional);

}  // namespace customers
