#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <array>
#include <optional>

#include "store/config/regional.h"

class Database;

// Automatic recharge rules (Recarga_Automatica): on a weekday or a date, once a day, the credit
// of every idle code a rule targets is set to, raised by or lowered by an amount.
namespace auto_recharge {

// Codigo_Validade: which codes a rule touches (Valor_Condição is the parameter).
enum Target {
  AllCodes = 1,
  LinkedCodes = 2,
  UnlinkedCodes = 3,
  UnusedForDays = 4,   // no use for more than N days (codes never used are left alone)
  CreditEqual = 5,
  CreditBelow = 6,
  CreditAbove = 7,
  OneCode = 8,
  CodesWithUrl = 9,
  CustomerGroup = 10,
};

struct Rule {
  qint64 key = 0;
  QString day;          // a weekday name of the language or a date
  bool firstCheck = false;
  QString time;         // "hh:mm" when not at first check
  int target = AllCodes;
  QString parameter;
  QString operation;    // "=", "+" or "-"
  QString amount;
  QString description;
  QString lastRun;      // Data_Exec
};

struct Context {
  QDate today;
  std::array<QString, 7> dayNames;  // 0 Sunday … 6 Saturday
  RegionalFormat regional;
  bool postPaidToo = false;         // [Recarga Automatica] Pos_Pago
};

QString dateText(const QDate& date, const RegionalFormat& regional);
QList<Rule> rules(Database& db);
// The rule runs today and has not run today.
bool due(const Rule& rule, const Context& context);
// Applies the rule in one transaction: every idle code of the allowed types that its target
// matches gets its new credit (never below zero), and the rule is stamped as run today. A rule
// already run today, or whose amount or operation is not understood, changes nothing (empty).
// The number of codes changed.
std::optional<int> apply(Database& db, const Rule& rule, const Context& context);

}  // namespace auto_recharge
