/*
 * Sells one package in a single call. sellPackage checks, in order, the open register, the
 * catalogue row, the buyer, the amounts and the discount reason; each failure shows its own
 * message and stops. After the operator confirms the amount due, one transaction checks that the
 * buyer does not already hold the package for that start, then record writes both the
 * Clientes_Pacotes row and its Venda_Produtos row. unlinkedCodes lists the codes a buyer may be,
 * and buyerOf uses it to accept a code.
 */
#include "charging/packages/package_sale.h"

#include "charging/access_codes/code_context.h"
#include "charging/discounts/discounts.h"
#include "charging/packages/package_catalogue.h"
#include "store/cash/cash_register.h"
#include "store/cash/stored_text.h"
#include "store/config/clock.h"
#include "store/config/settings.h"
#include "store/database/database.h"
#include "store/money.h"
#include "store/prompt/operator_prompt.h"
#include "store/sound/sound_player.h"

namespace packages {
namespace {

const QString kSection = QStringLiteral("frmvenda_pacotes");
const QString kNone = QString::fromLatin1(products::kNone);
const QString kNoCode = QStringLiteral("-");  // Clientes_Pacotes: the side of the buyer not used

void refuse(const CodeContext& context, const char* key) {
  context.prompt.tell(PromptMessage(kSection, QString::fromLatin1(key)).withIcon(PromptIcon::Warning));
}

QString money2(const CodeContext& context, double value) {
  return money::formatPattern(value, QStringLiteral("####0.00"), context.regional);
}

// The buyer as stored: name and nick of a customer, or the code; false when there is none.
bool buyerOf(const CodeContext& context, const PackageSaleInput& in, products::SaleResult& sale, QString& code) {
  // A customer must exist in Clientes under the trimmed name. The code side is then set to
  // kNoCode, which alreadyHeld and record read as "the buyer is a customer".
  if (in.toCustomer) {
    const auto rows = context.db.query(QStringLiteral("Select Nome, Nick From Clientes Where Nome=?"), {in.nome.trimmed()});
    if (in.nome.trimmed().isEmpty() || rows.empty()) return false;
    sale.nome = rows.front().text(QStringLiteral("Nome"));
    sale.nick = rows.front().text(QStringLiteral("Nick"));
    code = kNoCode;
    return true;
  }
  // A code buyer must be non-empty after trimming and still unlinked. sale.nome and sale.nick are
  // left untouched here.
  code = in.code.trimmed();
  return !code.isEmpty() && unlinkedCodes(context.db).contains(code);
}

// The buyer already holds this package for the same start.
bool alreadyHeld(Database& db, const products::SaleResult& sale, const QString& code, const Period& p) {
  // Customers are matched by Nome and codes by Codigo_Acesso, because the unused side of each
  // stored row holds "-".
  const QString who = code == kNoCode ? QStringLiteral("Nome") : QStringLiteral("Codigo_Acesso");
  return !db.query(QStringLiteral("Select Codigo From Clientes_Pacotes Where %1=? AND Nome_Pacote=? AND Data_I=? AND Hora_I=?")
                       .arg(who),
                   {code == kNoCode ? sale.nome : code, p.name, p.startDay, p.startTime})
              .empty();
}

void record(const CodeContext& context, products::SaleResult& sale, const QString& code, const Period& p) {
  Database& db = context.db;
  const QString date = stored::date(context.clock.today(), context.regional);
  const QString time = stored::time(context.clock.timeOfDay());
  // For a code sale, the Clientes_Pacotes name and nick hold "-", the Venda_Produtos name and nick
  // hold kNone, and Avulsa is set.
  const bool toCode = code != kNoCode;
  db.exec(QStringLiteral("Insert into Clientes_Pacotes (Codigo,Nome,Nick,Codigo_Acesso,Nome_Pacote,Data_I,Hora_I,Data_F,"
                         "Hora_F,Data_Venda,Hora_Venda) values (?,?,?,?,?,?,?,?,?,?,?)"),
          {db.nextKey(QStringLiteral("Clientes_Pacotes")), toCode ? kNoCode : sale.nome, toCode ? kNoCode : sale.nick, code,
           p.name, p.startDay, p.startTime, p.endDay, p.endTime, date, time});
  // The sale's row: a debt of the customer when on account, settled by the customer's payment.
  products::SoldLine& line = sale.lines.front();
  // The key is kept in the line, so the returned sale refers to the stored row.
  line.codigo = db.nextKey(QStringLiteral("Venda_Produtos"));
  line.discount = sale.discount;
  // The current register is written as both the sale's and the paying register, and
  // Data_Pag/Hora_Pag repeat the sale moment, whether or not Debito marks the sale on account.
  const qint64 register_ = context.cash.current();
  db.exec(QStringLiteral("Insert into Venda_Produtos (Codigo,Data,Hora,Descrição,Quantidade,Nome,Nick,Avulsa,Debito,"
                         "Valor_Total,Desconto,Motivo_Desconto,Data_Pag,Hora_Pag,Id_Caixa,Id_Caixa_Pago,Categoria) "
                         "values (?,?,?,?,'1',?,?,?,?,?,?,?,?,?,?,?,?)"),
          {line.codigo, date, time, p.name, toCode ? kNone : sale.nome, toCode ? kNone : sale.nick, toCode,
           sale.onAccount, money::format(sale.total, context.regional), money::format(sale.discount, context.regional),
           sale.reason, date, time, register_, register_, context.settings.defaultCategory()});
}

}  // namespace

QStringList unlinkedCodes(Database& db) {
  QStringList codes;
  db.forEach(QStringLiteral("Select Codigo_Acesso,Tipo_Codigo,Vinculado from Codigo_Acesso Where Codigo_Acesso not in "
                            "(Select Codigo_Acesso from Links) Order By Codigo_Acesso"),
             {}, [&](const Row& r) { codes << r.text(QStringLiteral("Codigo_Acesso")); });
  return codes;
}

std::optional<products::SaleResult> sellPackage(const CodeContext& context, const PackageSaleInput& input) {
  // Only the first failing check is reported, and nothing is written before the confirmation.
  if (!context.cash.Caixa_Aberto_Atual()) return refuse(context, "MsgBox16"), std::nullopt;
  const std::optional<PackageRow> package = packageRow(context.db, input.package, input.startDay, input.startTime);
  if (!package) return refuse(context, "MsgBox7"), std::nullopt;
  products::SaleResult sale;
  QString code;
  if (!buyerOf(context, input, sale, code)) return refuse(context, "MsgBox9"), std::nullopt;
  // Only a customer can buy on account; a code buyer must pay now.
  if (!input.paidNow && !input.toCustomer) return refuse(context, "MsgBox17"), std::nullopt;
  sale.onAccount = !input.paidNow;
  // The price is read from its stored text, e.g. "12.50", and rounded. The sale's single line
  // carries the package name at that undiscounted total.
  sale.total = money::round(money::storedValue(package->valor, context.regional));
  sale.lines.push_back({0, {package->period.name, QString(), 1, sale.total, sale.total}, 0});
  const auto handed = money::parseAmount(input.handedOver, context.regional);
  // Without the discount box, the discount is 0 and its text is ignored. With it, unparsable text
  // or a discount above the total (e.g. 15 on 12.50) is refused with MsgBox11.
  const auto discount = input.discount ? money::parseTyped(input.discountAmount, context.regional) : std::optional(0.0);
  if (input.paidNow && !handed) return refuse(context, "MsgBox10"), std::nullopt;
  if (!discount || *discount > sale.total) return refuse(context, "MsgBox11"), std::nullopt;
  sale.discount = money::round(*discount);
  sale.reason = QString::fromLatin1(products::kNoReason);
  if (input.discount) {
    sale.reason = discounts::allowedReason(context.db, context.permissions, input.reason);
    if (sale.reason.isEmpty()) return refuse(context, "MsgBox12"), std::nullopt;
  }
  if (input.paidNow) {
    // The handed amount must cover what is due after the discount; the rounded difference becomes
    // the change.
    if (money::round(*handed - sale.due()) < 0) return refuse(context, "MsgBox10"), std::nullopt;
    sale.paid = money::round(*handed);
    sale.change = money::round(*handed - sale.due());
  }
  // Declining the confirmation returns empty without showing a message.
  if (!context.prompt.ask(PromptMessage(kSection, QStringLiteral("MsgBox14"))
                              .thenText(money2(context, sale.due()))
                              .thenText(QStringLiteral("?"))
                              .withTitle(QStringLiteral("MsgBox13"))
                              .withIcon(PromptIcon::Question)))
    return std::nullopt;
  try {
    Transaction tx(context.db);
    // The duplicate check runs inside the transaction, right before the inserts and after the
    // operator has confirmed.
    if (alreadyHeld(context.db, sale, code, package->period)) return refuse(context, "MsgBox4"), std::nullopt;
    record(context, sale, code, package->period);
    tx.commit();
  } catch (const DatabaseError& e) {
    context.prompt.tell(PromptMessage(kSection, QStringLiteral("MsgBox18")).thenText(e.message()).withIcon(PromptIcon::Critical));
    return std::nullopt;
  }
  // For a code sale, the returned buyer name and nick become kNone, matching the Venda_Produtos
  // row.
  if (code != kNoCode) sale.nome = sale.nick = kNone;
  context.sounds.play(Sound::CashRegister);
  context.prompt.tell(PromptMessage(kSection, input.paidNow ? QStringLiteral("MsgBox15") : QStringLiteral("MsgBox8")));
  return sale;
}

}  // namespace packages
