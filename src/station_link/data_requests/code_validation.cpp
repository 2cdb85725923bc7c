/*
 * Decides whether an access code may start a use on a terminal by running a fixed chain of checks
 * against the database, the terminal table and the owner's hooks. The first check that applies
 * gives a refusal word; if none applies, the customer data for a positive answer is returned.
 * decide marks the code as under way around checks, so a re-entrant request for the same code is
 * answered "InUse". The helpers at the top turn a database error into a neutral value (empty text,
 * no row, zero), so an unreadable table never aborts a validation; it only changes which answer
 * comes out.
 */
#include "station_link/data_requests/code_validation.h"

#include "sessions/terminal_table.h"
#include "store/database/database.h"
#include "store/money.h"

namespace {

// Used when the customer's group has no row in Grupos_Bloqueados, so such a debt blocks only above
// 99999999.
constexpr double kNoDebtLimit = 99999999;

// The first row's field, "" when there is none or the table cannot be read.
QString firstText(Database& db, const QString& sql, const Params& params) {
  try {
    const QVariant v = db.scalar(sql, params);
    return v.isNull() ? QString() : v.toString();
  } catch (const DatabaseError&) {
    return {};
  }
}

// A failed read counts as no row. A missing blocked list then blocks nobody, while a missing
// authorised list refuses everyone once authorisedOnly is on.
bool anyRow(Database& db, const QString& sql, const Params& params) {
  try {
    return db.scalar(sql, params).toLongLong() > 0;
  } catch (const DatabaseError&) {
    return false;
  }
}

double number(Database& db, const QString& sql, const Params& params) {
  try {
    return db.scalar(sql, params).toDouble();
  } catch (const DatabaseError&) {
    return 0;
  }
}

}  // namespace

bool openDebtAboveLimit(Database& db, const QString& name, const QString& group) {
  const double uses = number(db,
                             QStringLiteral("Select Sum(CCur(valor_total)) - Sum(Coalesce(CCur(Desconto),0)) from Log "
                                            "Where Nome=? And Tipo_Codigo='I' And Pagamento=False And status='N'"),
                             {name});
  const double products =
      number(db, QStringLiteral("Select Sum(CCur(Valor_Total)) - Sum(Coalesce(CCur(Desconto),0)) from Venda_Produtos "
                                "Where Nome=? And Debito=True"), {name});
  double limit = kNoDebtLimit;
  try {
    const QVariant v = db.scalar(QStringLiteral("Select Max(Cdbl(Valor)) From Grupos_Bloqueados Where Grupo=?"), {group});
    // A null Max, meaning no row for the group, keeps the default limit.
    if (!v.isNull()) limit = v.toDouble();
  } catch (const DatabaseError&) {
  }
  // Example: unpaid uses 30.50 plus credit products 12.25 give 42.75. This blocks under a limit of
  // 40 but not under 42.75, because the comparison is strictly greater.
  return money::round(uses + products) > limit;
}

CodeValidation::CodeValidation(Database& db, const TerminalTable& terminals, const ValidationHooks& hooks)
    : db_(db), terminals_(terminals), hooks_(hooks) {}

CodeValidation::Outcome CodeValidation::decide(const Input& in) {
  // A request for a code already being checked (a hook may let events run meanwhile) is refused
  // rather than checked twice at once.
  if (underValidation_.contains(in.code)) return Outcome{"InUse", {}, -1};
  underValidation_.insert(in.code);
  Outcome out = checks(in);
  underValidation_.remove(in.code);
  return out;
}

// Returns the first other terminal whose session runs with this code, compared without letter
// case, or -1 when there is none.
int CodeValidation::runningElsewhere(const QString& code, int terminal) const {
  for (int t = 0; t < terminals_.count(); ++t) {
    const TerminalRecord& r = terminals_.record(t);
    if (t != terminal && r.sessionRuns(terminals_.texts()) && r.Codigo.compare(code, Qt::CaseInsensitive) == 0) return t;
  }
  return -1;
}

CodeValidation::Outcome CodeValidation::checks(const Input& in) {
  // An empty hook skips its check, so the register counts as open and no maintenance as running.
  if (hooks_.registerOpen && !hooks_.registerOpen()) return {"Caixa", {}, -1};
  if (hooks_.maintenanceRunning && hooks_.maintenanceRunning()) return {"Backup", {}, -1};

  // The code, and whether it can start a use: an open-time code always, a pre-paid one while
  // it has credit left.
  std::vector<Row> rows;
  try {
    rows = db_.query(QStringLiteral("Select * from Codigo_Acesso Where Codigo_Acesso=?"), {in.code});
  } catch (const DatabaseError&) {
  }
  // An unknown code and a failed read both answer "Null".
  if (rows.empty()) return {"Null", {}, -1};
  const Row& code = rows.front();
  const QString type = code.text(QStringLiteral("Tipo_Codigo")).toUpper();
  const QString credit = code.text(QStringLiteral("Valor_Disponivel"));
  // Example: type "e" is uppercased to "E", and with credit "0" it is refused; type "I" passes
  // whatever its credit.
  const bool usable = type == QStringLiteral("I") ||
                      (type == QStringLiteral("E") && money::storedValue(credit, db_.regionalFormat()) > 0);
  if (!usable) return {"Null", {}, -1};

  if (const int from = runningElsewhere(in.code, in.terminal); from >= 0) {
    // The answer carries the terminal the use leaves. The caller performs the move after replying.
    if (hooks_.automaticTransfer && hooks_.automaticTransfer(in.code, from, in.terminal)) return {"AUTOTRANS", {}, from};
    return {"InUse", {}, -1};
  }

  // The customer linked to the code; a code sold to nobody in particular has none.
  data_request::CustomerData c;
  c.name = firstText(db_, QStringLiteral("Select Nome from Links Where Codigo_Acesso=? Order By Codigo"), {in.code});
  c.nick = c.group = QStringLiteral("-");
  c.discount = QStringLiteral("0");
  // An empty name and "-" both mean no customer. Such a code skips the debt and age checks and is
  // sent with the name "-".
  const bool customer = !c.name.isEmpty() && c.name != QStringLiteral("-");
  if (customer) {
    try {
      const auto found = db_.query(QStringLiteral("Select Nick, Grupo from Clientes Where Nome=? Order By Codigo"), {c.name});
      if (!found.empty()) {
        c.nick = found.front().text(QStringLiteral("Nick"));
        c.group = found.front().text(QStringLiteral("Grupo"));
      }
    } catch (const DatabaseError&) {
    }
    // When the Clientes lookup finds nothing, the group stays "-" and the discount normally stays
    // "0".
    const QString d = firstText(db_, QStringLiteral("Select Desconto from Grupo_Clientes Where Grupo=?"), {c.group});
    if (!d.isEmpty()) c.discount = d;
  } else {
    c.name = QStringLiteral("-");
  }

  // LibDeb "1" skips the debt check. A set hook replaces the built-in reading of Log and
  // Venda_Produtos.
  if (customer && !in.debtReleased) {
    const bool debt = hooks_.debtAboveLimit ? hooks_.debtAboveLimit(c.name) : openDebtAboveLimit(db_, c.name, c.group);
    if (debt) return {"DebitoBloq", {}, -1};
  }
  // Without a customer an empty name is bound. Nome<>'' in the queries then keeps rows with blank
  // names from matching, so only the code itself can match.
  const QString name = customer ? c.name : QString();
  if (anyRow(db_, QStringLiteral("Select Count(*) from Clientes_Bloqueados Where Codigo_Acesso=? Or (Nome=? And Nome<>'')"),
             {in.code, name}))
    return {"ListaBloq", {}, -1};
  if (hooks_.authorisedOnly && hooks_.authorisedOnly() &&
      !anyRow(db_, QStringLiteral("Select Count(*) from Lista_Autorizados Where Codigo_Acesso=? Or (Nome=? And Nome<>'')"),
              {in.code, name}))
    return {"Stop", {}, -1};
  if (customer && hooks_.ageBlocked && hooks_.ageBlocked(c.name, in.hoursReleased)) return {"IdadeBloq", {}, -1};

  // Tipo_Codigo is sent as stored, not in the uppercase used for the check above.
  c.type = code.text(QStringLiteral("Tipo_Codigo"));
  c.url = code.text(QStringLiteral("URL"));
  c.credit = credit;
  // Terminal indexes start at 0, while ide is sent starting at 1.
  c.ide = in.terminal + 1;
  return {{}, c, -1};
}
