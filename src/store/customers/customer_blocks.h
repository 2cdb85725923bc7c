#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "store/config/regional.h"

class Database;
class Settings;

// Blocked customers and codes (Clientes_Bloqueados) and the debt limit of each customer group
// (Grupos_Bloqueados). These are the answers the session start and the stations' logins ask for.
namespace customers {

struct Block {
  qint64 codigo = 0;
  QString nome, nick, codigoAcesso, motivo;
};
std::vector<Block> blocks(Database& db);

// Blocks a customer (by name, with its nick) or an access code; the other field is stored "-".
// An empty reason is stored "-----------". False (nothing written) when already blocked.
bool blockCustomer(Database& db, const QString& nome, const QString& motivo);
bool blockCode(Database& db, const QString& code, const QString& motivo);
void unblock(Database& db, qint64 codigo);
void unblockAll(Database& db);

// The customer or the code is in Clientes_Bloqueados.
bool isBlocked(Database& db, const QString& nome, const QString& code = {});

struct GroupLimit {
  qint64 codigo = 0;
  QString grupo, valor;
};
std::vector<GroupLimit> groupLimits(Database& db);
// One limit per group: false (nothing written) when the group has one. The amount is stored
// "####0.00".
bool addGroupLimit(Database& db, const QString& grupo, double valor, const RegionalFormat& regional);
void removeGroupLimit(Database& db, qint64 codigo);

// Limite_Grupo: the group's largest limit, "#0.00"; empty when the group has none.
std::optional<double> Limite_Grupo(Database& db, const QString& grupo);

// The customer's open debt: unpaid finished post-paid uses and products and printing bought on
// account, less their discounts.
double openDebt(Database& db, const QString& nome);

// With [Bloqueio Clientes] Ativo "1": the customer's open debt is above its group's limit.
// Without the switch, or a group without a limit, never.
bool debtAboveLimit(Database& db, const Settings& settings, const QString& nome);

}  // namespace customers
