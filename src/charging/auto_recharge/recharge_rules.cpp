/*
 * Reads the automatic recharge rules, decides which are due today and applies one of them inside a
 * transaction. Dates in Log and in the rule's Dia and Data_Exec columns are parsed in the regional
 * day-first or month-first order, and dateText writes Data_Exec in that same order, so due and
 * apply can compare it with today. apply first builds the set of allowed codes for the two targets
 * that need another table. It then walks the idle codes once, updates each one that matches and
 * finally stamps the rule as run.
 */
#include "charging/auto_recharge/recharge_rules.h"

#include <QSet>

#include "store/database/database.h"
#include "store/money.h"

namespace auto_recharge {
namespace {

QDate dateOf(const QString& text, const RegionalFormat& regional) {
  // Single-digit day and month fields are accepted. A text that does not parse gives an invalid
  // date, which never equals today.
  return QDate::fromString(text.trimmed(), regional.dayFirst ? QStringLiteral("d/M/yyyy") : QStringLiteral("M/d/yyyy"));
}

// The codes whose last use is more than `days` days before today.
QSet<QString> unusedCodes(Database& db, int days, const Context& c) {
  // Keeps the latest valid date for each code. A code whose Log rows all have unparsable dates
  // keeps an invalid date and is left out below, and a code with no Log rows never enters the map.
  QHash<QString, QDate> lastUse;
  db.forEach(QStringLiteral("Select Codigo_Acesso, data From Log"), {}, [&](const Row& r) {
    const QDate d = dateOf(r.text(QStringLiteral("data")), c.regional);
    QDate& last = lastUse[r.text(QStringLiteral("Codigo_Acesso"))];
    if (d.isValid() && (!last.isValid() || d > last)) last = d;
  });
  QSet<QString> codes;
  for (auto i = lastUse.cbegin(); i != lastUse.cend(); ++i)
    if (i.value().isValid() && i.value().daysTo(c.today) > days) codes.insert(i.key());
  return codes;
}

QSet<QString> groupCodes(Database& db, const QString& group) {
  QSet<QString> codes;
  db.forEach(QStringLiteral("Select Links.Codigo_Acesso From Links, Clientes Where Links.Nome=Clientes.Nome And Clientes.Grupo=?"),
             {group}, [&](const Row& r) { codes.insert(r.text(QStringLiteral("Codigo_Acesso"))); });
  return codes;
}

}  // namespace

QString dateText(const QDate& date, const RegionalFormat& regional) {
  return date.toString(regional.dayFirst ? QStringLiteral("dd/MM/yyyy") : QStringLiteral("MM/dd/yyyy"));
}

QList<Rule> rules(Database& db) {
  QList<Rule> list;
  // IOrdena puts weekday rules (1 to 7) before date rules (8), and Codigo orders rules that share
  // an IOrdena.
  db.forEach(QStringLiteral("Select * From Recarga_Automatica Order By IOrdena, Codigo"), {}, [&](const Row& r) {
    Rule rule;
    rule.key = r.value(QStringLiteral("Codigo")).toLongLong();
    rule.day = r.text(QStringLiteral("Dia"));
    rule.firstCheck = r.value(QStringLiteral("Primeira_Exe")).toInt() != 0;
    rule.time = r.text(QStringLiteral("Horario"));
    rule.target = r.value(QStringLiteral("Codigo_Validade")).toInt();
    rule.parameter = r.text(QStringLiteral("Valor_Condição"));
    rule.operation = r.text(QStringLiteral("Tipo_Valor_Recarga"));
    rule.amount = r.text(QStringLiteral("Valor_Recarga"));
    rule.description = r.text(QStringLiteral("Descrição_Recarga"));
    rule.lastRun = r.text(QStringLiteral("Data_Exec"));
    list << rule;
  });
  return list;
}

bool due(const Rule& rule, const Context& c) {
  // A rule already stamped with today's date has run today.
  if (dateOf(rule.lastRun, c.regional) == c.today) return false;
  // dayOfWeek runs from 1 (Monday) to 7 (Sunday); modulo 7 turns Sunday into 0 to match dayNames,
  // so a Sunday reads dayNames[0].
  const QString today = c.dayNames.at(size_t(c.today.dayOfWeek() % 7));
  // Dia holds either a weekday name, compared without regard to case, or a date that must be
  // today.
  return rule.day.trimmed().compare(today, Qt::CaseInsensitive) == 0 || dateOf(rule.day, c.regional) == c.today;
}

std::optional<int> apply(Database& db, const Rule& rule, const Context& c) {
  const auto amount = money::parse(rule.amount, c.regional);
  // Negative amounts and any operation other than the three are rejected before a transaction is
  // opened.
  if (!amount || *amount < 0 || (rule.operation != u"=" && rule.operation != u"+" && rule.operation != u"-"))
    return std::nullopt;
  Transaction tx(db);
  // Read again inside the transaction: a rule stamped meanwhile never runs twice.
  const QString stamped = db.scalar(QStringLiteral("Select Data_Exec From Recarga_Automatica Where Codigo=?"), {rule.key}).toString();
  if (dateOf(stamped, c.regional) == c.today) return std::nullopt;

  const QString p = rule.parameter.trimmed();
  // Only the credit targets use this parsed value; the other targets ignore it.
  const std::optional<double> limit = money::parse(p, c.regional);
  QSet<QString> allowed;
  // For UnusedForDays a non-numeric parameter gives toInt 0, which means codes unused for more
  // than zero days.
  if (rule.target == UnusedForDays) allowed = unusedCodes(db, p.toInt(), c);
  if (rule.target == CustomerGroup) allowed = groupCodes(db, p);
  // Post-paid codes (type I) are included only when the context asks for them; status 'N' limits
  // the walk to idle codes.
  const QString types = c.postPaidToo ? QStringLiteral("('E','I')") : QStringLiteral("('E')");
  int changed = 0;
  for (const Row& r : db.query(QStringLiteral("Select Codigo_Acesso, Valor_Disponivel, Vinculado, URL From Codigo_Acesso "
                                              "Where status='N' And Upper(Tipo_Codigo) In ") + types)) {
    const QString code = r.text(QStringLiteral("Codigo_Acesso"));
    const double credit = money::storedValue(r.text(QStringLiteral("Valor_Disponivel")), c.regional);
    const bool linked = r.value(QStringLiteral("Vinculado")).toInt() != 0;
    bool matches = false;
    switch (rule.target) {
      case AllCodes: matches = !code.isEmpty(); break;
      case LinkedCodes: matches = linked; break;
      case UnlinkedCodes: matches = !linked; break;
      case UnusedForDays:
      case CustomerGroup: matches = allowed.contains(code); break;
      // Both sides are rounded before the comparison, so amounts that differ only beyond the
      // rounding still match.
      case CreditEqual: matches = limit && money::round(credit) == money::round(*limit); break;
      case CreditBelow: matches = limit && credit < *limit; break;
      case CreditAbove: matches = limit && credit > *limit; break;
      // The parameter is padded to the twelve-digit form, so "123" matches code "000000000123".
      case OneCode: matches = code == p.rightJustified(12, u'0'); break;
      case CodesWithUrl: matches = r.text(QStringLiteral("URL")) == p; break;
      default: break;
    }
    if (!matches) continue;
    // For example, credit 3.00 with "-" and amount 5.00 gives -2.00, which the next line raises to
    // 0.
    double next = rule.operation == u"=" ? *amount : rule.operation == u"+" ? credit + *amount : credit - *amount;
    next = std::max(0.0, money::round(next));
    db.exec(QStringLiteral("UPDATE Codigo_Acesso SET Valor_Disponivel=? Where Codigo_Acesso=? And status='N'"),
            {money::format(next, c.regional), code});
    ++changed;
  }
  // The stamp is written even when no code matched, so the rule does not run again today.
  db.exec(QStringLiteral("UPDATE Recarga_Automatica Set Data_Exec=? Where Codigo=?"), {dateText(c.today, c.regional), rule.key});
  tx.commit();
  // Zero is a real result and differs from the empty result of a refused or already-run rule.
  return changed;
}

}  // namespace auto_recharge
