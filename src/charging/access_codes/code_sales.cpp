/*
 * Validates and records sales of access codes, credit recharges and credit withdrawals. checkSale
 * runs the sale checks in a fixed order and fills a SaleRecord only when all of them pass;
 * withdraw runs its own checks. sell and withdraw then ask the operator to confirm. A new code is
 * committed at once. A recharge or withdrawal of a code that a terminal is running waits for that
 * station's confirmation, or for the time limit, before the rows are written. recordSale writes
 * every row inside one Transaction opened by commit or by the quick-code sale, and WindowReport
 * drops the caller's callback and messages once the starting window is gone.
 */
#include "charging/access_codes/code_sales.h"

#include <QPointer>
#include <optional>

#include "charging/access_codes/code_context.h"
#include "charging/access_codes/code_lookups.h"
#include "charging/access_codes/code_text.h"
#include "charging/access_codes/online_credit.h"
#include "charging/access_codes/running_codes.h"
#include "charging/discounts/discounts.h"
#include "store/cash/cash_register.h"
#include "store/cash/stored_text.h"
#include "store/config/clock.h"
#include "store/config/settings.h"
#include "store/database/database.h"
#include "store/language/language_file.h"
#include "store/database/schema.h"
#include "store/money.h"
#include "store/money_field.h"
#include "store/operators/operator_services.h"
#include "store/prompt/operator_prompt.h"
#include "store/sound/sound_player.h"

namespace codes {
namespace {

// Sections of the language file: kSale holds the sale dialog's messages, kMain the message shown
// when no cash register is open, and kWithdrawal the withdrawal dialog's messages.
const QString kSale = QStringLiteral("frmvenda_codigos");
const QString kMain = QStringLiteral("frmprincipal_adm");
const QString kWithdrawal = QStringLiteral("frmretirar_creditos");

void tell(OperatorPrompt& prompt, PromptMessage message) { prompt.tell(message.withIcon(PromptIcon::Information)); }

// The kWalkIn text is used as both name and nick of a walk-in buyer, and recordSale recognises a
// walk-in sale only by comparing the name with it.
QString walkIn() { return QString::fromLatin1(kWalkIn); }

}  // namespace

std::vector<OfferedCode> offeredCodes(Database& db, SaleKind kind, Buyer buyer, const QString& nome) {
  QString sql;
  Params params;
  if (kind == SaleKind::NewExpiring)
    sql = QStringLiteral("Select Codigo_Acesso,Valor_Disponivel from Codigo_Acesso Where Tipo_Codigo='E' And "
                         "Vendido=False and Vinculado=False");
  else if (kind == SaleKind::NewPostPaid)
    sql = QStringLiteral("Select Codigo_Acesso,Valor_Disponivel from Codigo_Acesso Where Tipo_Codigo='I' AND "
                         "Vinculado=False AND Vendido=False");
  else if (buyer == Buyer::WalkIn)
    sql = QStringLiteral("Select Codigo_Acesso,Valor_Disponivel from Codigo_Acesso Where Codigo_Acesso in (Select "
                         "Codigo_Acesso from Venda_Codigos Where Avulsa=True) And Codigo_Acesso not in (Select "
                         "Codigo_Acesso from Links) And Vendido=True");
  else {
    // Only this query takes a parameter; for the other branches params stays empty.
    sql = QStringLiteral("Select Codigo_Acesso,Valor_Disponivel from Codigo_Acesso Where Codigo_Acesso in (Select "
                         "Codigo_Acesso from Links Where Nome=?) And (Tipo_Codigo='E' Or Tipo_Codigo='I')");
    params = {nome};
  }
  std::vector<OfferedCode> out;
  // Each base query ends in a Where clause, so the appended " And ..." narrows it. This excludes
  // the reserved code "0" and sorts the result by code.
  db.forEach(sql + QStringLiteral(" And Codigo_Acesso <> '0' Order By Codigo_Acesso"), params, [&](const Row& r) {
    out.push_back({r.text(QStringLiteral("Codigo_Acesso")), r.text(QStringLiteral("Valor_Disponivel"))});
  });
  return out;
}

// The column is read as text and parsed with the regional format, so a value that money::parse
// refuses gives an empty optional, not an error.
std::optional<double> storedCredit(const CodeContext& context, const QString& code) {
  return money::parse(
      context.db.scalar(QStringLiteral("Select Valor_Disponivel From Codigo_Acesso Where Codigo_Acesso=?"), {code}).toString(),
      context.regional);
}

// Substitutes 0 wherever storedCredit is empty, so an unreadable credit cannot be told apart from
// a zero credit here.
double creditOf(const CodeContext& context, const QString& code) { return storedCredit(context, code).value_or(0); }

namespace {

// Reruns the whole offeredCodes query and compares texts exactly, so `code` must already be
// padded: a typed 4711 matches only as 000000004711.
bool offered(const CodeContext& context, SaleKind kind, Buyer buyer, const QString& nome, const QString& code) {
  for (const OfferedCode& c : offeredCodes(context.db, kind, buyer, nome))
    if (c.codigo == code) return true;
  return false;
}

// The declared size comes from the schema definition, and the result is 0 when the table has no
// such field.
int fieldSize(const QString& table, const QString& field) {
  for (const schema::Field& f : schema::table(table).fields)
    if (f.name == field) return f.size;
  return 0;
}

// The Venda_Codigos row (its amount signed as stored) and the code's new credit fit their
// fields: checked before a station is asked to change its credit, so that a confirmed change is
// never refused by the database afterwards.
bool fitsRecords(const CodeContext& context, double valor, double discount, std::optional<double> newCredit) {
  const QString sales = QStringLiteral("Venda_Codigos");
  return money_field::fits(valor, fieldSize(sales, QStringLiteral("Valor")), context.regional) &&
         money_field::fits(discount, fieldSize(sales, QStringLiteral("Desconto")), context.regional) &&
         (!newCredit || money_field::fits(*newCredit, fieldSize(QStringLiteral("Codigo_Acesso"),
                                                                QStringLiteral("Valor_Disponivel")), context.regional));
}

// Looks up the customer's nick by the trimmed name used for the sale row.
QString nickOf(Database& db, const QString& nome) {
  return db.scalar(QStringLiteral("Select Nick From Clientes Where Nome=?"), {nome}).toString();
}

}  // namespace

// Returns the first failing check, in this order, and writes *checked only when every check
// passes, so the caller's record keeps its defaults on any refusal. With `known` false the
// offered-codes test is skipped. Example: a recharge of "10" on a code whose stored credit is 5
// gives a new credit of 15, and 15 must fit Valor_Disponivel.
SaleCheck checkSale(const CodeContext& context, const SaleInput& input, bool known, SaleRecord* checked) {
  if (!context.cash.Caixa_Aberto_Atual()) return SaleCheck::NoCashRegister;
  SaleRecord sale;
  sale.kind = input.kind;
  const bool customer = input.buyer == Buyer::Customer;
  // The name is trimmed first, so a name made only of blanks counts as no name.
  if (customer && input.nome.trimmed().isEmpty()) return SaleCheck::NoName;
  sale.nome = customer ? input.nome.trimmed() : walkIn();
  sale.nick = customer ? nickOf(context.db, sale.nome) : walkIn();
  // The raw input is checked for an apostrophe or more than 12 characters before padding; the
  // padded text is used from here on.
  if (access_code::check(input.code) != access_code::TypedCode::Ok) return SaleCheck::NoCode;
  sale.code = access_code::padded(input.code);
  if (known && !offered(context, input.kind, input.buyer, sale.nome, sale.code)) return SaleCheck::NoCode;
  // A customer who has any row in Links, whatever that code's type, cannot buy a post-paid code.
  if (customer && input.kind == SaleKind::NewPostPaid &&
      !context.db.query(QStringLiteral("Select Codigo_Acesso from Links Where Nome=?"), {sale.nome}).empty())
    return SaleCheck::PostPaidLinked;
  const std::optional<double> amount = money::parseAmount(input.amount, context.regional);
  if (!amount) return SaleCheck::NotAnAmount;
  // Only a recharge has to be positive, so a new code can be sold for 0 after rounding.
  sale.amount = money::round(*amount);
  if (input.kind == SaleKind::Recharge && sale.amount <= 0) return SaleCheck::AmountNotPositive;
  // The placeholder reason stays unless a discount is given, and then it is replaced by the
  // permitted reason.
  sale.reason = QString::fromLatin1(kNoReason);
  if (input.discount) {
    const std::optional<double> discount = money::parseAmount(input.discountAmount, context.regional);
    if (!discount) return SaleCheck::NotAnAmount;
    sale.discount = money::round(*discount);
    // The test uses both rounded values, so a discount equal to the amount passes and gives a free
    // sale.
    if (sale.discount > sale.amount) return SaleCheck::DiscountTooLarge;
    // allowedReason returns empty text for a reason the operator's permissions or the Descontos
    // table do not allow.
    sale.reason = discounts::allowedReason(context.db, context.permissions, input.reason);
    if (sale.reason.isEmpty()) return SaleCheck::InvalidReason;
  }
  std::optional<double> newCredit;
  // Only a recharge changes a stored credit. A new code keeps its existing credit, so fitsRecords
  // then checks just the sale row.
  if (input.kind == SaleKind::Recharge) {
    const std::optional<double> credit = storedCredit(context, sale.code);
    if (!credit) return SaleCheck::CreditNotAmount;
    newCredit = *credit + sale.amount;
  }
  if (!fitsRecords(context, sale.amount, sale.discount, newCredit)) return SaleCheck::TooLarge;
  *checked = sale;
  return SaleCheck::Ok;
}

// A withdrawal is recorded as a recharge: Recarregamento is true and Valor is stored negative.
// Withdrawing 3.50 writes Valor -3.50 and lowers the credit by 3.50. The caller must hold the
// transaction.
void recordSale(const CodeContext& context, const SaleRecord& sale) {
  Database& db = context.db;
  const bool recharge = sale.kind == SaleKind::Recharge || sale.withdrawal;
  const bool walkInSale = sale.nome == walkIn();
  const double valor = sale.withdrawal ? -sale.amount : sale.amount;
  // Codigo takes the next key of Venda_Codigos, and Id_Caixa is the open cash register, so every
  // sale row is posted to it.
  db.exec(QStringLiteral("Insert into Venda_Codigos (Codigo,Data,Hora,Codigo_Acesso,Nome,Nick,Valor,Recarregamento,"
                         "Avulsa,Desconto,Motivo_Desconto, Id_Caixa) values (?,?,?,?,?,?,?,?,?,?,?,?)"),
          {db.nextKey(QStringLiteral("Venda_Codigos")), stored::date(context.clock.today(), context.regional),
           stored::time(context.clock.timeOfDay()), sale.code, sale.nome, sale.nick,
           money::format(valor, context.regional), recharge, walkInSale, money::format(sale.discount, context.regional),
           sale.reason, context.cash.current()});
  // The credit is changed by arithmetic inside the database and written back with two decimals,
  // not recomputed from the value checked earlier.
  if (recharge) {
    // A credit that is no number would become NULL in the update below.
    if (!storedCredit(context, sale.code)) throw DatabaseError(QStringLiteral("the stored credit of %1 is not an amount").arg(sale.code));
    const QString change = sale.withdrawal
                               ? QStringLiteral("UPDATE Codigo_Acesso SET Valor_Disponivel=Format((Cdbl(Valor_Disponivel)-"
                                                "CDbl(?)),'#0.00') Where Codigo_Acesso=?")
                               : QStringLiteral("UPDATE Codigo_Acesso SET Valor_Disponivel=Format((Cdbl(Valor_Disponivel)+"
                                                "CDbl(?)),'#0.00') Where Codigo_Acesso=?");
    // The amount is always passed positive; the choice of statement gives the sign.
    db.exec(change, {money::format(sale.amount, context.regional), sale.code});
    // A running use may have spent part of the credit meanwhile: no credit stays below zero.
    if (sale.withdrawal)
      db.exec(QStringLiteral("UPDATE Codigo_Acesso SET Valor_Disponivel=Format(CDbl('0'),'#0.00') "
                             "Where Cdbl(Valor_Disponivel)<0"));
  } else {
    // A new code is marked sold. Only a customer sale links it and sets Vinculado, so a walk-in
    // code stays outside Links, which the walk-in recharge query in offeredCodes relies on.
    db.exec(QStringLiteral("UPDATE Codigo_Acesso SET Vendido=True Where Codigo_Acesso=?"), {sale.code});
    if (!walkInSale) {
      db.exec(QStringLiteral("Insert into Links (Codigo,Nome,Codigo_Acesso) values (?,?,?)"),
              {db.nextKey(QStringLiteral("Links")), sale.nome, sale.code});
      db.exec(QStringLiteral("UPDATE Codigo_Acesso Set Vinculado=True Where Codigo_Acesso=?"), {sale.code});
    }
  }
  // Withdrawal is tested first because a withdrawal also counts as a recharge here.
  const QString what = sale.withdrawal ? context.language.text(kSale, QStringLiteral("String3"))
                       : recharge      ? context.language.text(kSale, QStringLiteral("String2"))
                                       : context.language.text(kSale, QStringLiteral("String1"));
  // The log line shows the signed amount, so a withdrawal appears with a minus sign.
  context.activity.Registrar_Atividade(what + sale.code + QStringLiteral(" - ") + sale.nome + QStringLiteral(" - ") +
                                       money::format(valor, context.regional));
}

namespace {

// Records the rows in one transaction and plays the cash sound; the database's refusal otherwise
// (nothing written).
std::optional<QString> commit(const CodeContext& context, SaleRecord& sale) {
  // Any DatabaseError from recordSale or from the commit ends here, and its message is returned to
  // the caller.
  try {
    Transaction tx(context.db);
    recordSale(context, sale);
    tx.commit();
  } catch (const DatabaseError& e) {
    return e.message();
  }
  // The credit is read back only after the commit, so it includes the database's own arithmetic
  // and the reset below zero; it reads 0 if the stored text is no number.
  sale.creditAfter = creditOf(context, sale.code);
  // The cash sound plays only after a successful commit.
  context.sounds.play(Sound::CashRegister);
  return std::nullopt;
}

// Commits a sale or recharge and tells how it ended.
bool commitSale(const CodeContext& context, SaleRecord& sale) {
  // Used by sell only for new codes, which need no station's confirmation.
  if (const auto error = commit(context, sale)) {
    tell(context.prompt, PromptMessage(kSale, QStringLiteral("MsgBox30")).thenText(*error));
    return false;
  }
  tell(context.prompt, PromptMessage(kSale, QStringLiteral("MsgBox12")));
  return true;
}

// The station's confirmation when the code runs on a terminal now; `go(true)` at once otherwise.
// The wait belongs to the operation, not to a window: it ends only by the station's answer or
// the time limit.
void confirmOnStation(const CodeContext& context, const QString& code, double amount, CreditChange kind,
                      std::function<void(bool)> go) {
  // The answer comes synchronously when no running-code registry is present or the code is not
  // online. Otherwise nullptr is passed as the receiver, so closing the window never cancels the
  // wait.
  if (!context.running || !context.running->Codigo_OnLine_Lista(code)) return go(true);
  changeCreditOnline(*context.running, context.regional, code, amount, kind, nullptr, std::move(go));
}

// The window's part of an operation that may end after the window: `finished` and the messages
// that answer the window are dropped once the window is gone (a station's answer must not open a
// box nobody asked for).
struct WindowReport {
  QPointer<QObject> window;
  // Tells apart "no window was given", where the report is always delivered, from "a window was
  // given and has since been destroyed", where the QPointer reads null and the report is dropped.
  bool fromWindow = false;
  std::function<void(bool, const SaleRecord&)> finished;

  bool present() const { return !fromWindow || window; }
  void tell(OperatorPrompt& prompt, PromptMessage message) const {
    if (present()) codes::tell(prompt, std::move(message));
  }
  void operator()(bool done, const SaleRecord& sale) const {
    if (present()) finished(done, sale);
  }
};

// A null receiver sets fromWindow false, so the report stays present for good.
WindowReport reportTo(QObject* receiver, std::function<void(bool, const SaleRecord&)> finished) {
  return {receiver, receiver != nullptr, std::move(finished)};
}

// The window's messages for a credit change: the station stayed silent, the change is recorded.
struct CreditMessages {
  QString section;
  QString silent;
  QString done;
};

// Asks the station when the code runs on one, then records the rows (whatever became of the
// window) and reports to the window.
void recordWhenConfirmed(const CodeContext& context, SaleRecord sale, CreditChange kind,
                         const WindowReport& report, const CreditMessages& messages) {
  // Everything is captured by value because the callback may run after this function has returned.
  // The lambda is mutable because commit stores creditAfter in its own copy of the sale.
  confirmOnStation(context, sale.code, sale.amount, kind, [context, sale, report, messages](bool confirmed) mutable {
    // Nothing is written when the station stays silent or cannot be reached.
    if (!confirmed) {
      report.tell(context.prompt, PromptMessage(messages.section, messages.silent));  // language-keys: dynamic
      return report(false, sale);
    }
    // The rows are committed even when the window is gone; only the message and `finished` are
    // then dropped.
    const auto error = commit(context, sale);
    if (error)
      report.tell(context.prompt, PromptMessage(messages.section, QStringLiteral("MsgBox30")).thenText(*error));  // language-keys: dynamic
    else
      report.tell(context.prompt, PromptMessage(messages.section, messages.done));  // language-keys: dynamic
    report(!error, sale);
  });
}

}  // namespace

// Handles only the three money refusals, so callers map their other SaleCheck values to their own
// messages.
bool tellMoneyRefusal(OperatorPrompt& prompt, SaleCheck check) {
  switch (check) {
    case SaleCheck::NotAnAmount: money_field::tellNotAnAmount(prompt); return true;
    case SaleCheck::TooLarge: money_field::tellTooLarge(prompt); return true;
    case SaleCheck::CreditNotAmount: money_field::tellCreditNotAmount(prompt); return true;
    default: return false;
  }
}

namespace {

}  // namespace

// Because checkSale fills `sale` only on Ok, every refusal before confirmation reports a default
// SaleRecord. The refuse lambda captures by reference and runs only within this call.
void sell(const CodeContext& context, const SaleInput& input, QObject* receiver,
          std::function<void(bool, const SaleRecord&)> finished) {
  OperatorPrompt& prompt = context.prompt;
  const WindowReport report = reportTo(receiver, std::move(finished));
  SaleRecord sale;
  auto refuse = [&](PromptMessage m) {
    tell(prompt, std::move(m));
    report(false, sale);
  };
  const SaleCheck check = checkSale(context, input, true, &sale);
  // The shared money refusals are told first; the switch then covers the refusals this dialog
  // words itself.
  if (tellMoneyRefusal(prompt, check)) return report(false, sale);
  switch (check) {
    case SaleCheck::NoCashRegister: return refuse(PromptMessage(kMain, QStringLiteral("MsgBox54")));
    case SaleCheck::NoName: return refuse(PromptMessage(kSale, QStringLiteral("MsgBox15")));
    case SaleCheck::NoCode: return refuse(PromptMessage(kSale, QStringLiteral("MsgBox11")));
    case SaleCheck::PostPaidLinked: return refuse(PromptMessage(kSale, QStringLiteral("MsgBox16")));
    case SaleCheck::AmountNotPositive: return refuse(PromptMessage(kSale, QStringLiteral("MsgBox23")));
    case SaleCheck::DiscountTooLarge: return refuse(PromptMessage(kSale, QStringLiteral("MsgBox20")));
    case SaleCheck::InvalidReason: return refuse(PromptMessage(kSale, QStringLiteral("MsgBox21")));
    // Ok, and the money refusals already handled, continue.
    default: break;
  }
  const QString amount = money::format(sale.amount, context.regional);
  const bool recharge = input.kind == SaleKind::Recharge;
  // Recharge and new sale use different question keys but the same amount-then-code wording.
  const bool yes =
      recharge ? prompt.ask(PromptMessage(kSale, QStringLiteral("MsgBox24"))
                                .thenText(amount)
                                .thenKey(QStringLiteral("MsgBox24_3"))
                                .thenText(sale.code)
                                .thenKey(QStringLiteral("MsgBox24_4"))
                                .withIcon(PromptIcon::Question))
               : prompt.ask(PromptMessage(kSale, QStringLiteral("MsgBox26"))
                                .thenText(amount)
                                .thenKey(QStringLiteral("MsgBox24_3"))
                                .thenText(sale.code)
                                .thenKey(QStringLiteral("MsgBox24_4"))
                                .withIcon(PromptIcon::Question));
  // A declined question reports false with nothing written.
  if (!yes) return report(false, sale);
  if (!recharge) {
    // The code's status is checked only after the operator has confirmed. Status "S" refuses the
    // sale without writing anything.
    if (codes::Retornar_Status_Codigo(context.db, sale.code) == u"S")
      return refuse(PromptMessage(kSale, QStringLiteral("MsgBox10")));
    // A new code involves no station, so the sale commits and reports before sell returns.
    const bool done = commitSale(context, sale);
    return report(done, sale);
  }
  // A recharge may finish later, after a station's answer; MsgBox25 is told if the station stays
  // silent and MsgBox12 when the rows are recorded.
  recordWhenConfirmed(context, sale, CreditChange::Recharge, report,
                      {kSale, QStringLiteral("MsgBox25"), QStringLiteral("MsgBox12")});
}

// Runs its own checks instead of checkSale. Setting kind to Recharge with withdrawal true makes
// recordSale subtract the amount and store a negative Valor.
void withdraw(const CodeContext& context, const WithdrawalInput& input, QObject* receiver,
              std::function<void(bool, const SaleRecord&)> finished) {
  OperatorPrompt& prompt = context.prompt;
  const WindowReport report = reportTo(receiver, std::move(finished));
  SaleRecord sale;
  sale.kind = SaleKind::Recharge;
  sale.withdrawal = true;
  auto refuse = [&](PromptMessage m) {
    tell(prompt, std::move(m));
    report(false, sale);
  };
  if (!context.cash.Caixa_Aberto_Atual()) return refuse(PromptMessage(kMain, QStringLiteral("MsgBox54")));
  const bool customer = input.buyer == Buyer::Customer;
  if (customer && input.nome.trimmed().isEmpty()) return refuse(PromptMessage(kWithdrawal, QStringLiteral("MsgBox2")));
  sale.nome = customer ? input.nome.trimmed() : walkIn();
  sale.nick = customer ? nickOf(context.db, sale.nome) : walkIn();
  // The code is padded before the validity test, but check still reads the raw input.
  sale.code = access_code::padded(input.code);
  // Uses the recharge list because withdrawals offer the same codes as recharges.
  if (access_code::check(input.code) != access_code::TypedCode::Ok ||
      !offered(context, SaleKind::Recharge, input.buyer, sale.nome, sale.code))
    return refuse(PromptMessage(kWithdrawal, QStringLiteral("MsgBox3")));
  const std::optional<double> amount = money::parseAmount(input.amount, context.regional);
  if (!amount) {
    money_field::tellNotAnAmount(prompt);
    return report(false, sale);
  }
  sale.amount = money::round(*amount);
  sale.reason = QString::fromLatin1(kNoReason);
  const std::optional<double> credit = storedCredit(context, sale.code);
  if (!credit) {
    money_field::tellCreditNotAmount(prompt);
    return report(false, sale);
  }
  // The amount must be positive and no more than the stored credit. With a credit of 10,
  // withdrawing 10 passes and 10.01 is refused.
  if (sale.amount <= 0 || sale.amount > *credit) return refuse(PromptMessage(kWithdrawal, QStringLiteral("MsgBox4")));
  // The sale row stores the negated amount with no discount, and the new credit is the stored
  // credit minus the amount, so these are the values that must fit.
  if (!fitsRecords(context, -sale.amount, 0, *credit - sale.amount)) {
    money_field::tellTooLarge(prompt);
    return report(false, sale);
  }
  const QString text = money::format(sale.amount, context.regional);
  // Only a customer withdrawal names the customer in the question.
  const bool yes = customer ? prompt.ask(PromptMessage(kWithdrawal, QStringLiteral("MsgBox5"))
                                             .thenText(text)
                                             .thenKey(QStringLiteral("MsgBox5_3"))
                                             .thenText(sale.nome)
                                             .withIcon(PromptIcon::Question))
                            : prompt.ask(PromptMessage(kWithdrawal, QStringLiteral("MsgBox6"))
                                             .thenText(text)
                                             .withIcon(PromptIcon::Question));
  if (!yes) return report(false, sale);
  // MsgBox7 is told if the station stays silent, MsgBox8 when the withdrawal is recorded.
  recordWhenConfirmed(context, sale, CreditChange::Withdrawal, report,
                      {kWithdrawal, QStringLiteral("MsgBox7"), QStringLiteral("MsgBox8")});
}

}  // namespace codes
