#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "store/config/regional.h"

class Database;
class Row;
class Settings;

// The customer register (table Clientes). A customer's Nome is the key every other table
// stores, so a rename is carried to all of them and names stay unique.
namespace customers {

// What an empty field is stored as.
inline constexpr const char* kEmptyText = "------";
inline constexpr const char* kEmptyBirth = "01/01/1900";
inline constexpr const char* kEmptyPostcode = "00.000-000";
inline constexpr const char* kEmptyState = "--";
// The group name that means "no group".
inline constexpr const char* kNoGroup = "NENHUM";

struct Customer {
  qint64 codigo = 0;
  QString nome, dataNasc, rua, numero, complemento, bairro, cidade, uf;
  QString telResidencial, telComercial, telCelular, eMail, obs, cep, grupo, nick, filiacao, documento;
  bool autorizado = false;
};

// The fields as stored: blanks trimmed, empty ones replaced by their placeholders.
Customer withPlaceholders(Customer c);

// A new customer's defaults: city, state and postcode of the shop's own record (Empresa 1),
// the default group of [Grupo Clientes] Padrao, and the next sequential nick when
// [Nick] Sequencia is "1".
Customer newCustomer(Database& db, const Settings& settings);

// Nick_Sequencial: the largest numeric nick plus 1 ("1" when there is none); a nick that is no
// number counts as 0.
QString Nick_Sequencial(Database& db);

// A row of "Select * From Clientes".
Customer fromRow(const Row& r);
std::optional<Customer> find(Database& db, const QString& nome);
std::optional<Customer> findByCode(Database& db, qint64 codigo);
// Customers whose name (or nick) starts with `prefix`, ordered by name (or nick); all of them
// for an empty prefix.
std::vector<Customer> list(Database& db, const QString& prefix = {}, bool byNick = false);

// The checks of a new or edited customer, in the order they run.
enum class Check {
  Ok,
  NoName,          // MsgBox18
  NameTaken,       // MsgBox6
  NickTaken,       // MsgBox7: a real nick ("------" may repeat) of another customer
  DocumentTaken,   // MsgBox8: a filled document of another customer
  BadDate,         // MsgBox19: a birth date that is no date
  BadPostcode,     // MsgBox20: a postcode not written "00.000-000"
};
// `self` is the customer being edited (0 for a new one): its own name, nick and document do
// not count as taken.
Check check(Database& db, const Customer& c, const RegionalFormat& regional, qint64 self = 0);

// Inserts a checked customer with the next Codigo; returns it. Throws DatabaseError.
qint64 add(Database& db, const Customer& c);

// Writes every field of customer `c.codigo`; a changed name is carried to the tables that store
// it (Links, Lista_Espera, Log, Clientes_Bloqueados, Monitor_Impressao, Venda_Codigos,
// Venda_Produtos), all in one transaction. Throws DatabaseError (nothing changed then).
void edit(Database& db, const Customer& c);

// Deletes the customers, the access codes linked to them and their links, in one transaction;
// their sessions and sales stay. Throws DatabaseError.
void remove(Database& db, const QStringList& names);

// The names of the customer groups, by name ("NENHUM" first).
QStringList groupNames(Database& db);

}  // namespace customers
