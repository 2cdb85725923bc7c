/*
 * Checks the operator's fields for a new automatic recharge rule and writes it to
 * Recarga_Automatica in the form that rules() and apply() read later. The rule is stored with the
 * weekday in the dayNames spelling or a stored date, "hh:mm" or "-" as the time, the target
 * number, a normalized parameter and the amount with two decimals. Each failed check shows its
 * warning and stops. Removal asks first and deletes by key, and ruleLine renders a stored rule as
 * a line of the list.
 */
#include "charging/auto_recharge/rule_editing.h"

#include <QTime>

#include "charging/access_codes/code_context.h"
#include "store/cash/stored_text.h"
#include "store/database/database.h"
#include "store/language/language_file.h"
#include "store/money.h"
#include "store/prompt/operator_prompt.h"

namespace auto_recharge {
namespace {

const QString kSection = QStringLiteral("frmrecarga_automatica");
constexpr int kParameterSize = 255;
constexpr int kDescriptionSize = 255;
constexpr int kDateOrder = 8;  // IOrdena of a rule on a date: after the weekdays (1 Monday … 7 Sunday)

void refuse(const CodeContext& context, const char* key) {
  context.prompt.tell(PromptMessage(kSection, QString::fromLatin1(key)).withIcon(PromptIcon::Warning));
}

// The parameter as stored, or empty when the target cannot use it.
QString storedParameter(const CodeContext& context, int target, const QString& typed) {
  const QString p = typed.trimmed();
  // A parameter longer than the column is refused for every target, including the targets that
  // ignore it.
  if (p.size() > kParameterSize) return {};
  switch (target) {
    case UnusedForDays: {
      bool ok = false;
      const int days = p.toInt(&ok);
      // For example, " 07 " becomes "7"; negative or non-numeric text is refused.
      return ok && days >= 0 ? QString::number(days) : QString();
    }
    case CreditEqual:
    case CreditBelow:
    case CreditAbove: {
      const auto amount = money::parseTyped(p, context.regional);
      // The typed amount is rewritten with two decimals in the regional format, which is the form
      // apply parses again for the credit targets.
      return amount ? money::formatPattern(*amount, QStringLiteral("####0.00"), context.regional) : QString();
    }
    case OneCode: {
      // Only one to twelve digits are accepted, padded to the twelve-digit code form, so "45"
      // becomes "000000000045".
      bool digits = !p.isEmpty() && p.size() <= 12;
      for (QChar c : p) digits = digits && c.isDigit();
      return digits ? p.rightJustified(12, u'0') : QString();
    }
    case CodesWithUrl:
    case CustomerGroup: return p;
    // Targets without a parameter store "-", so the emptiness check in addRule does not refuse
    // them.
    default: return QStringLiteral("-");
  }
}

}  // namespace

// Targets 4 to 9 qualify; CustomerGroup (10) is outside this range.
bool takesParameter(int target) { return target >= UnusedForDays && target <= CodesWithUrl; }

bool addRule(const CodeContext& context, const std::array<QString, 7>& dayNames, const RuleInput& in) {
  QString day;
  int order = kDateOrder;
  if (in.onWeekday) {
    // The stored day uses the spelling from dayNames, whatever case was typed.
    for (int i = 0; i < 7; ++i)
      if (dayNames[size_t(i)].compare(in.weekday.trimmed(), Qt::CaseInsensitive) == 0) {
        day = dayNames[size_t(i)];
        // dayNames starts at Sunday, which sorts last: Sunday gets IOrdena 7, Monday 1 and
        // Saturday 6.
        order = i == 0 ? 7 : i;
      }
  } else if (in.date.isValid()) {
    day = stored::date(in.date, context.regional);
  }
  // An unmatched weekday and an invalid date both leave day empty.
  if (day.isEmpty()) return refuse(context, "MsgBox1"), false;
  // "H:mm" accepts a one-digit hour, so "8:30" is accepted and is stored below as "08:30".
  const QTime time = QTime::fromString(in.time.trimmed(), QStringLiteral("H:mm"));
  // A first-check rule needs no time, so an invalid time is ignored for it.
  if (!in.firstCheck && !time.isValid()) return refuse(context, "MsgBox2"), false;
  const auto amount = money::parseTyped(in.amount, context.regional);
  if (!amount || (in.operation != u"=" && in.operation != u"+" && in.operation != u"-"))
    return refuse(context, "MsgBox3"), false;
  if (in.target < AllCodes || in.target > CustomerGroup) return refuse(context, "MsgBox4"), false;
  const QString parameter = storedParameter(context, in.target, in.parameter);
  if (parameter.isEmpty()) return refuse(context, "MsgBox4"), false;
  const QString description = in.description.trimmed();
  if (description.isEmpty() || description.size() > kDescriptionSize) return refuse(context, "MsgBox5"), false;
  Database& db = context.db;
  db.exec(QStringLiteral("Insert into Recarga_Automatica (Codigo,Dia,Primeira_Exe,Horario,Codigo_Validade,Valor_Condição,"
                         "Tipo_Valor_Recarga,Valor_Recarga, Descrição_Recarga, IOrdena) values (?,?,?,?,?,?,?,?,?,?)"),
          {db.nextKey(QStringLiteral("Recarga_Automatica")), day, in.firstCheck,
           in.firstCheck ? QStringLiteral("-") : time.toString(QStringLiteral("hh:mm")), QString::number(in.target),
           parameter, in.operation, money::formatPattern(*amount, QStringLiteral("####0.00"), context.regional),
           description, QString::number(order)});
  return true;
}

bool removeRule(const CodeContext& context, qint64 key) {
  // A key of zero or less means no rule was chosen.
  if (key <= 0) return refuse(context, "MsgBox7"), false;
  if (!context.prompt.ask(PromptMessage(kSection, QStringLiteral("MsgBox8")).withIcon(PromptIcon::Question))) return false;
  context.db.exec(QStringLiteral("DELETE FROM Recarga_Automatica WHERE Codigo=?"), {key});
  return true;
}

QString ruleLine(const Rule& rule, const Language& language) {
  const QString when = rule.firstCheck ? language.text(kSection, QStringLiteral("String2")) : rule.time;
  // For example, "-[Monday]-(08:30): Bonus -> + 5.00".
  return QStringLiteral("-[") + rule.day + QStringLiteral("]-(") + when + QStringLiteral("): ") + rule.description +
         QStringLiteral(" -> ") + rule.operation + u' ' + rule.amount;
}

}  // namespace auto_recharge
