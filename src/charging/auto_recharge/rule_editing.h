#pragma once

#include <QString>
#include <array>

#include "charging/auto_recharge/recharge_rules.h"

struct CodeContext;
class Language;

// Keeping the automatic recharge rules (frmrecarga_automatica): a rule is added or removed,
// never edited.
namespace auto_recharge {

struct RuleInput {
  bool onWeekday = true;  // optdia_semana: `weekday` names the day; otherwise `date`
  QString weekday;
  QDate date;
  bool firstCheck = false;
  QString time;           // "hh:mm" when not at first check
  int target = AllCodes;
  QString parameter;      // days, amount, code, URL or group, as the target asks
  QString operation;      // "=", "+" or "-"
  QString amount;         // a money text
  QString description;
};

// Whether the target takes a parameter typed by the operator (the group is chosen from a list).
bool takesParameter(int target);

// Incluir_Recarga: the checks (MsgBox1 day, MsgBox2 time, MsgBox3 operation and amount, MsgBox4
// the target's parameter, MsgBox5 description), then the rule inserted. False when refused.
bool addRule(const CodeContext& context, const std::array<QString, 7>& dayNames, const RuleInput& input);
// cmdremover_Click: nothing chosen MsgBox7; the question MsgBox8; the rule deleted.
bool removeRule(const CodeContext& context, qint64 key);

// The list's line: "-[day]-(time or first check): description -> operation amount".
QString ruleLine(const Rule& rule, const Language& language);

}  // namespace auto_recharge
