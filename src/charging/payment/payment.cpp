/*
 * Settles a customer's account at the open cash register. plan() collects the open rows of each
 * ticked group in the period, then the older debts, totals them and works out how much of the
 * linked codes' credit can be taken; preview() adds the change to that plan without checking the
 * discounts. confirm() checks the input in a fixed order, lets applyDiscount() put each ticked
 * group's discount on its part, asks when one of the customer's codes is running, then inside one
 * transaction settles every part, withdraws the credit and turns change into credit. plan() and
 * confirm() both rely on partsOf() putting the ticked groups first, in sessions, products,
 * printing order.
 */
#include "charging/payment/payment.h"

#include "charging/access_codes/code_context.h"
#include "charging/access_codes/code_sales.h"
#include "charging/access_codes/running_codes.h"
#include "charging/discounts/discounts.h"
#include "store/cash/cash_register.h"
#include "store/cash/stored_text.h"
#include "store/config/clock.h"
#include "store/database/database.h"
#include "store/money.h"
#include "store/prompt/operator_prompt.h"
#include "store/sound/sound_player.h"

namespace payment {
namespace {

const QString kPay = QStringLiteral("frmefetuar_pagamento");
const QString kNoReason = QString::fromLatin1(codes::kNoReason);

// The rows one part of the payment settles, with its discount.
struct Part {
  DebtGroup group;
  std::vector<DebtRow> rows;
  // Set only by applyDiscount, so older-debt parts always keep 0 and are settled without touching
  // Desconto.
  double discount = 0;
  QString reason;
};

struct Plan {
  Settlement settlement;
  std::vector<Part> parts;
  // Linked codes whose credit was above zero when planned, in link order; takeCredit draws from
  // them in this same order.
  QStringList codesWithCredit;
};

void refuse(const CodeContext& context, const QString& key) {
  context.prompt.tell(PromptMessage(kPay, key).withIcon(PromptIcon::Warning));
}

// Printing rows live in Venda_Produtos as well, so every group but sessions maps there.
QString table(DebtGroup group) {
  return group == DebtGroup::Sessions ? QStringLiteral("Log") : QStringLiteral("Venda_Produtos");
}

// The parts the input settles: each ticked group within the period, then, with older debts,
// the rest of the sessions and products still open outside it.
std::vector<Part> partsOf(const CodeContext& context, const PaymentInput& input, const Period& period) {
  // Ticked groups come first, in sessions, products, printing order. plan() counts them to tell
  // in-period parts from older ones, and confirm() matches discounts to parts by the same order.
  std::vector<Part> parts;
  const std::pair<DebtGroup, const GroupChoice*> groups[] = {{DebtGroup::Sessions, &input.sessions},
                                                             {DebtGroup::Products, &input.products},
                                                             {DebtGroup::Printing, &input.printing}};
  for (const auto& [group, choice] : groups)
    if (choice->pay) parts.push_back({group, openRows(context.db, group, input.nome, period), 0, kNoReason});
  if (!input.olderDebts) return parts;
  auto older = [&](DebtGroup group, bool chosen, bool inPeriod) {
    if (!chosen) return;
    // Older rows start as every open row of the group. When the group is also ticked, the rows
    // already in its period part are dropped so that no row is settled twice: open sessions 1, 2,
    // 3 with 2 and 3 in the period give a period part {2, 3} and an older part {1}; unticked, the
    // older part is {1, 2, 3}. Printing never has an older part.
    std::vector<DebtRow> rows = openRows(context.db, group, input.nome, Period::all());
    if (inPeriod) {
      const std::vector<DebtRow> taken = openRows(context.db, group, input.nome, period);
      std::erase_if(rows, [&](const DebtRow& r) {
        return std::any_of(taken.begin(), taken.end(), [&](const DebtRow& t) { return t.codigo == r.codigo; });
      });
    }
    parts.push_back({group, std::move(rows), 0, kNoReason});
  };
  older(DebtGroup::Sessions, input.olderSessions, input.sessions.pay);
  older(DebtGroup::Products, input.olderProducts, input.products.pay);
  return parts;
}

double creditOfCodes(const CodeContext& context, const QStringList& codes) {
  double credit = 0;
  for (const QString& c : codes) credit += codes::creditOf(context, c);
  return money::round(credit);
}

// The settlement without the checks of discounts: totals, credit taken and change.
std::optional<Plan> plan(const CodeContext& context, const PaymentInput& input, QString* refusal) {
  const auto period = periodOf(input, context.clock.today(), context.regional, refusal);
  if (!period) return std::nullopt;
  Plan p;
  Settlement& s = p.settlement;
  s.nome = input.nome.trimmed();
  p.parts = partsOf(context, input, *period);
  size_t index = 0;
  for (Part& part : p.parts) {
    const double open = openTotal(part.rows);
    // Each ticked-group flag adds 0 or 1, so with sessions and printing ticked the first two parts
    // are in the period and every part from index 2 on is older.
    const bool older = index++ >= size_t(input.sessions.pay + input.products.pay + input.printing.pay);
    if (older) s.older += open;
    else if (part.group == DebtGroup::Sessions) s.sessions = open;
    else if (part.group == DebtGroup::Products) s.products = open;
    else s.printing = open;
    s.total += open;
  }
  // The sums are rounded once after the loop, not per part.
  s.older = money::round(s.older);
  s.total = money::round(s.total);
  if (input.payWithCredit) {
    for (const QString& code : linkedCodes(context.db, s.nome))
      if (codes::creditOf(context, code) > 0) p.codesWithCredit << code;
    s.creditUsed = std::min(s.total, creditOfCodes(context, p.codesWithCredit));
  }
  // An unreadable handed-over amount counts as 0 here; confirm() refuses it before planning,
  // preview() does not.
  s.handedOver = typedAmount(input.handedOver, context.regional).value_or(0);
  return p;
}

// The discount of a ticked group: refused when unreadable, larger than the group or without a
// valid reason.
bool applyDiscount(const CodeContext& context, const GroupChoice& choice, Part* part, double* groupDiscount,
                   QString* groupReason, const char* tooLarge, const char* badReason) {
  // Groups not paid, or without a ticked discount, pass untouched. A blank amount reads as 0 and
  // passes the size check, so only the reason check can refuse it. The amount is compared with the
  // open total of this part's rows.
  if (!choice.pay || !choice.discount) return true;
  const auto d = typedAmount(choice.discountAmount, context.regional);
  if (!d || *d > openTotal(part->rows)) {
    refuse(context, QString::fromLatin1(tooLarge));  // language-keys: dynamic
    return false;
  }
  const QString reason = discounts::allowedReason(context.db, context.permissions, choice.reason);
  if (reason.isEmpty()) {
    refuse(context, QString::fromLatin1(badReason));  // language-keys: dynamic
    return false;
  }
  // Writes the same amount and reason to the part, for settlePart, and to the settlement, for the
  // total and the receipt.
  part->discount = *groupDiscount = money::round(*d);
  part->reason = *groupReason = reason;
  return true;
}

void settlePart(const CodeContext& context, const Part& part, const QString& date, const QString& time) {
  Database& db = context.db;
  const QString t = table(part.group);
  // Each share is added to the discount the row already has, with a missing one counted as 0, and
  // the reason replaces the row's old one.
  if (part.discount > 0) {
    const std::vector<double> shares = spreadDiscount(part.rows, part.discount);
    for (size_t i = 0; i < part.rows.size(); ++i)
      db.exec(QStringLiteral("UPDATE %1 SET Desconto=Format(Coalesce(Cdbl(Desconto),0)+Cdbl(?),'#0.00'), "
                             "Motivo_Desconto=? Where Codigo=?").arg(t),
              {money::format(shares[i], context.regional), part.reason, part.rows[i].codigo});
  }
  // Sessions are marked paid in Log; products and printing drop their debit flag in
  // Venda_Produtos. Every row gets the same date, time and current cash register id.
  const QString paid = part.group == DebtGroup::Sessions
                           ? QStringLiteral("UPDATE Log SET Pagamento=True, Data_Pag=?, Hora_Pag=?, Id_Caixa_Pago=? "
                                            "Where Codigo=?")
                           : QStringLiteral("UPDATE Venda_Produtos SET Debito=False, Data_Pag=?, Hora_Pag=?, "
                                            "Id_Caixa_Pago=? Where Codigo=?");
  for (const DebtRow& row : part.rows) db.exec(paid, {date, time, context.cash.current(), row.codigo});
}

// Retirar_Creditos: `amount` taken from the codes' credit in order, each code with its row.
void takeCredit(const CodeContext& context, const Settlement& s, const QStringList& codesWithCredit) {
  // Takes the credit from the codes in order, each code up to its own credit, with one withdrawal
  // record per code: 15.00 over codes holding 10.00 and 8.00 takes 10.00, then 5.00, and stops.
  // Rounding `left` keeps a float residue from reaching the next code.
  double left = s.creditUsed;
  for (const QString& code : codesWithCredit) {
    if (left <= 0) break;
    const double taken = std::min(left, codes::creditOf(context, code));
    codes::SaleRecord sale;
    sale.kind = codes::SaleKind::Recharge;
    sale.withdrawal = true;
    sale.code = code;
    sale.nome = s.nome;
    sale.nick = context.db.scalar(QStringLiteral("Select Nick From Clientes Where Nome=?"), {s.nome}).toString();
    sale.amount = money::round(taken);
    sale.reason = kNoReason;
    codes::recordSale(context, sale);
    left = money::round(left - taken);
  }
}

// Troco_Conversor: the change raises the credit of the customer's first code.
void creditChange(const CodeContext& context, const Settlement& s) {
  codes::SaleRecord sale;
  sale.kind = codes::SaleKind::Recharge;
  // changeCode is the first linked code, which confirm() has checked exists and does not have
  // status S.
  sale.code = s.changeCode;
  sale.nome = s.nome;
  sale.nick = context.db.scalar(QStringLiteral("Select Nick From Clientes Where Nome=?"), {s.nome}).toString();
  sale.amount = s.change;
  sale.reason = kNoReason;
  codes::recordSale(context, sale);
}

bool anyCodeRunning(const CodeContext& context, const QString& nome) {
  // Without a list of running codes, no code counts as running and the question is skipped.
  if (!context.running) return false;
  for (const QString& code : linkedCodes(context.db, nome))
    if (context.running->Codigo_OnLine_Lista(code)) return true;
  return false;
}

}  // namespace

std::optional<double> typedAmount(const QString& text, const RegionalFormat& regional) {
  // Blank text is a valid 0. Unparseable or negative text gives an empty result, and a valid value
  // is rounded.
  if (text.trimmed().isEmpty()) return 0.0;
  const auto value = money::parseTyped(text, regional);
  if (!value || *value < 0) return std::nullopt;
  return money::round(*value);
}

std::optional<Period> periodOf(const PaymentInput& input, const QDate& today, const RegionalFormat& regional,
                               QString* refusal) {
  Period p;
  p.today = today;
  if (input.todayOnly) return p;
  p.kind = Period::Kind::Range;
  const auto first = stored::parseDate(input.firstDate, regional);
  const auto last = stored::parseDate(input.lastDate, regional);
  // Today-only keeps kind Today with just `today` set. A range needs both dates readable and the
  // first not after the last; equal dates give a one-day range. The first failing check names the
  // refusal key.
  if (!first) *refusal = QStringLiteral("MsgBox3");
  else if (!last) *refusal = QStringLiteral("MsgBox4");
  else if (*first > *last) *refusal = QStringLiteral("MsgBox5");
  else {
    p.first = *first;
    p.last = *last;
    return p;
  }
  return std::nullopt;
}

std::optional<Settlement> preview(const CodeContext& context, const PaymentInput& input) {
  QString refusal;
  auto p = plan(context, input, &refusal);
  if (!p) return std::nullopt;
  Settlement& s = p->settlement;
  // Change is what was handed over less what the credit does not cover, on the total before
  // discounts; it goes negative when too little was handed over. The refusal key of an invalid
  // period is dropped.
  s.change = money::round(s.handedOver - (s.total - s.creditUsed));
  return s;
}

std::optional<Settlement> confirm(const CodeContext& context, const PaymentInput& input) {
  // Checks run in this order, each with its own message: an open cash register, a name, something
  // to settle, a readable handed-over amount.
  if (!context.cash.Caixa_Aberto_Atual()) {
    context.prompt.tell(PromptMessage(QStringLiteral("frmprincipal_adm"), QStringLiteral("MsgBox54")).withIcon(PromptIcon::Warning));
    return std::nullopt;
  }
  if (input.nome.trimmed().isEmpty()) {
    refuse(context, QStringLiteral("MsgBox9"));
    return std::nullopt;
  }
  // Ticking older debts counts as something to settle only with older sessions or older products
  // ticked too.
  if (!input.sessions.pay && !input.products.pay && !input.printing.pay &&
      !(input.olderDebts && (input.olderSessions || input.olderProducts))) {
    refuse(context, QStringLiteral("MsgBox16"));
    return std::nullopt;
  }
  if (!typedAmount(input.handedOver, context.regional)) {
    refuse(context, QStringLiteral("MsgBox18"));
    return std::nullopt;
  }
  QString refusal;
  auto p = plan(context, input, &refusal);
  if (!p) {
    refuse(context, refusal);  // language-keys: dynamic
    return std::nullopt;
  }
  Settlement& s = p->settlement;
  // index advances only for ticked groups, which are the first parts and in the same order, so
  // each discount lands on its own group's part.
  size_t index = 0;
  const std::tuple<const GroupChoice*, double*, QString*, const char*, const char*> checks[] = {
      {&input.sessions, &s.sessionsDiscount, &s.sessionsReason, "MsgBox10", "MsgBox11"},
      {&input.products, &s.productsDiscount, &s.productsReason, "MsgBox12", "MsgBox13"},
      {&input.printing, &s.printingDiscount, &s.printingReason, "MsgBox14", "MsgBox15"}};
  for (const auto& [choice, discount, reason, tooLarge, badReason] : checks) {
    if (!choice->pay) continue;
    if (!applyDiscount(context, *choice, &p->parts[index++], discount, reason, tooLarge, badReason))  // language-keys: dynamic
      return std::nullopt;
  }
  // Example: an open total of 50.00 with 10.00 of discounts gives 40.00; credit of 45.00 is then
  // cut to 40.00, and nothing is due.
  s.total = money::round(s.total - s.sessionsDiscount - s.productsDiscount - s.printingDiscount);
  s.creditUsed = std::min(s.creditUsed, s.total);
  const double due = money::round(s.total - s.creditUsed);
  if (s.handedOver < due) {
    refuse(context, QStringLiteral("MsgBox17"));
    return std::nullopt;
  }
  s.change = money::round(s.handedOver - due);
  // Change becomes credit only on the first linked code. When no code is linked, or that code has
  // status S, the whole payment is refused.
  if (input.changeToCredit && s.change > 0) {
    const QStringList codes = linkedCodes(context.db, s.nome);
    s.changeCode = codes.value(0);
    if (s.changeCode.isEmpty()) {
      refuse(context, QStringLiteral("MsgBox20"));
      return std::nullopt;
    }
    if (context.db.scalar(QStringLiteral("Select status From Codigo_Acesso Where Codigo_Acesso=?"), {s.changeCode})
            .toString() == u"S") {
      refuse(context, QStringLiteral("MsgBox2"));
      return std::nullopt;
    }
  }
  // The question shows the name and the amount due; declining ends without writing.
  if (anyCodeRunning(context, s.nome) &&
      !context.prompt.ask(PromptMessage(kPay, QStringLiteral("MsgBox19"))
                              .thenText(s.nome)
                              .thenKey(QStringLiteral("MsgBox19_3"))
                              .thenText(money::formatPattern(due, QStringLiteral("####0.00"), context.regional))
                              .thenText(QStringLiteral("?"))
                              .withIcon(PromptIcon::Question)))
    return std::nullopt;

  // Date and time are read once, so every row and record of this payment shares them.
  const QString date = stored::date(context.clock.today(), context.regional);
  const QString time = stored::time(context.clock.timeOfDay());
  try {
    // Each write runs inside the transaction; a database error skips the commit, shows its message
    // and returns empty.
    Transaction tx(context.db);
    for (const Part& part : p->parts) settlePart(context, part, date, time);
    // Clears Monitor_Impressao's debit for every row under the customer's name, not only the rows
    // in the period.
    if (input.printing.pay)
      context.db.exec(QStringLiteral("UPDATE Monitor_Impressao SET Debito=False Where Nome=?"), {s.nome});
    if (s.creditUsed > 0) takeCredit(context, s, p->codesWithCredit);
    if (input.changeToCredit && s.change > 0) {
      creditChange(context, s);
      s.changeCredited = true;
    }
    tx.commit();
  } catch (const DatabaseError& e) {
    context.prompt.tell(PromptMessage(kPay, QStringLiteral("MsgBox21")).thenText(e.message()).withIcon(PromptIcon::Critical));
    return std::nullopt;
  }
  // The change message and the cash sound come only after the commit.
  if (s.changeCredited) context.prompt.tell(PromptMessage(kPay, QStringLiteral("MsgBox1")));
  context.sounds.play(Sound::CashRegister);
  return s;
}

}  // namespace payment
