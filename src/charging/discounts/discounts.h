#pragma once

#include <QString>
#include <vector>

#include "store/config/regional.h"

class Database;
class Permissions;

// The look-ups on discount reasons (table Descontos) and customer groups that the sale and
// payment dialogs call.
namespace discounts {

// Operator permission 52: reasons without a fixed value.
inline constexpr int kFreeDiscounts = 52;

struct Reason {
  qint64 codigo = 0;
  QString motivo;
  bool fixo = false;
};

// The reasons an operator may choose (code > 0, in code order); only fixed ones for an operator
// restricted from free discounts.
std::vector<Reason> reasonList(Database& db, const Permissions& permissions);

// Validar_Motivo: the reason text of code `codigo`, "" when there is none.
QString Validar_Motivo(Database& db, qint64 codigo);

// The reason as the operator may give it: the text, "" when it does not exist or the operator
// may not choose it.
QString allowedReason(Database& db, const Permissions& permissions, qint64 codigo);

// The fixed discount of reason `codigo` on `amount`: amount x Relativo / 100 (two decimals)
// when Relativo is not 0, else Absoluto; 0 without a fixed reason.
double fixedDiscount(Database& db, qint64 codigo, double amount, const RegionalFormat& regional);

// The percentage of the customer's group; 0 without customer, group or group row.
double groupDiscount(Database& db, const QString& nome, const RegionalFormat& regional);

}  // namespace discounts
