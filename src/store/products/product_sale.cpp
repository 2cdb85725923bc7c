/*
 * Validates and records product sales from the sale form and from the main window's quick sale.
 * cartLine and scannedProduct build cart lines one at a time. sell checks the open register, the
 * cart, the discount, the payment and the customer, spreads the discount and asks the operator to
 * confirm a summary. commit then runs recordLines inside a transaction and plays the cash sound,
 * and low-stock warnings follow. quickSale takes the same path for one walk-in line paid in full.
 * recordLines writes one Venda_Produtos row per line and lowers the stock of non-service products.
 */
#include "store/products/product_sale.h"

#include "store/cash/cash_register.h"
#include "store/cash/stored_text.h"
#include "store/config/clock.h"
#include "store/database/database.h"
#include "store/money.h"
#include "store/products/catalogue.h"
#include "store/products/product_texts.h"
#include "store/prompt/operator_prompt.h"
#include "store/sound/sound_player.h"

namespace products {
namespace {

const QString kSale = QStringLiteral("frmvenda");
const QString kMain = QStringLiteral("frmprincipal_adm");

// Shows a frmvenda warning. Callers join it to their return with the comma operator, so refusing
// and returning empty fit in one statement.
void refuse(const SaleContext& context, const char* key) {
  context.products.prompt.tell(PromptMessage(kSale, QString::fromLatin1(key)).withIcon(PromptIcon::Warning));
}

QString money2(const SaleContext& context, double value) { return money::format(value, context.products.regional); }

QString walkIn() { return QString::fromLatin1(kNone); }

// The cart's lines of one product, counted in units.
int inCart(const std::vector<CartLine>& cart, const QString& descricao) {
  // Lines match by description and their quantities add up, so earlier adds of the same product
  // count together: lines of 2 and 3 give 5.
  int n = 0;
  for (const CartLine& l : cart)
    if (l.descricao == descricao) n += l.quantidade;
  return n;
}

// The discount spread over the lines in proportion to their totals, the last line taking what
// rounding leaves, so that the rows add up to the discount given.
void spreadDiscount(SaleResult& sale) {
  // Example: a discount of 3.00 over lines of 10.00 and 20.00 (total 30.00). The first line gets
  // round(3 × 10 / 30) = 1.00 and 2.00 is left, so the last line takes 2.00. When the total is
  // zero, every line takes what is left, so no division by zero happens.
  double left = sale.discount;
  for (std::size_t i = 0; i < sale.lines.size(); ++i) {
    SoldLine& l = sale.lines[i];
    l.discount = i + 1 == sale.lines.size() || sale.total <= 0
                     ? money::round(left)
                     : money::round(sale.discount * l.line.total / sale.total);
    left -= l.discount;
  }
}

// Tells of every product of the sale whose stock fell to its minimum or below.
void warnLowStock(const SaleContext& context, const SaleResult& sale, bool quick) {
  QStringList told;
  for (const SoldLine& sold : sale.lines) {
    // The product is read again after the commit, so the stock compared is the stock after this
    // sale. The `told` list keeps a product that appears on several lines from being reported
    // twice.
    const std::optional<Product> p = productByDescription(context.products.db, sold.line.descricao);
    if (!p || p->servico || told.contains(p->descricao)) continue;
    // The minimum is trimmed and read as an integer; text that is not a number reads as 0. The
    // warning fires when the stock is at or below it.
    if (stockOf(*p) > p->estoqueMin.trimmed().toInt()) continue;
    told << p->descricao;
    // The quick sale uses the main window's texts and leaves out the minimum. The sale form's
    // message also shows the minimum.
    if (quick)
      context.products.prompt.tell(PromptMessage(kMain, QStringLiteral("MsgBox2"))
                                       .thenText(p->descricao)
                                       .thenKey(QStringLiteral("MsgBox3"))
                                       .thenText(p->quantidade)
                                       .thenKey(QStringLiteral("MsgBox4"))
                                       .withTitle(QStringLiteral("MsgBox1_5"))
                                       .withIcon(PromptIcon::Warning));
    else
      context.products.prompt.tell(PromptMessage(kSale, QStringLiteral("MsgBox14"))
                                       .thenText(p->descricao)
                                       .thenKey(QStringLiteral("MsgBox14_3"))
                                       .thenText(p->quantidade)
                                       .thenKey(QStringLiteral("MsgBox14_4"))
                                       .thenText(p->estoqueMin)
                                       .thenKey(QStringLiteral("MsgBox14_5"))
                                       .withIcon(PromptIcon::Warning));
  }
}

// Writes the sale in one transaction and plays the cash sound; false (nothing written) when the
// database refused, after telling the operator.
bool commit(const SaleContext& context, SaleResult& sale, bool walkInSale) {
  // The cash sound plays only after tx.commit(). A DatabaseError from recordLines or from the
  // commit skips it and shows the database's message instead.
  try {
    Transaction tx(context.products.db);
    recordLines(context, sale, walkInSale);
    tx.commit();
  } catch (const DatabaseError& e) {
    context.products.prompt.tell(
        PromptMessage(kSale, QStringLiteral("MsgBox15")).thenText(e.message()).withIcon(PromptIcon::Critical));
    return false;
  }
  context.sounds.play(Sound::CashRegister);
  return true;
}

}  // namespace

std::optional<CartLine> cartLine(const SaleContext& context, const QString& descricao, const QString& quantityText,
                                 const std::vector<CartLine>& cart) {
  const std::optional<Product> p = productByDescription(context.products.db, descricao);
  // The seed product, the price of a printed page, is refused here with the same message as an
  // unknown description.
  if (!p || p->codigo == kSeedProduct) return refuse(context, "MsgBox4"), std::nullopt;
  const std::optional<int> quantity = positiveQuantity(quantityText);
  if (!quantity) return refuse(context, "MsgBox3"), std::nullopt;
  // The wanted count includes what the cart already holds. Example: stock 5 and 3 in the cart, so
  // adding 4 asks for 7 > 5 and raises the question. Services skip the check.
  const int wanted = *quantity + inCart(cart, p->descricao);
  if (!p->servico && wanted > stockOf(*p)) {
    const PromptMessage warning = PromptMessage(kSale, QStringLiteral("MsgBox1"))
                                      .thenText(p->descricao)
                                      .thenKey(QStringLiteral("MsgBox1_3"))
                                      .thenText(p->quantidade)
                                      .thenKey(QStringLiteral("MsgBox1_4"))
                                      .thenText(QString::number(wanted))
                                      .thenKey(QStringLiteral("MsgBox1_5"))
                                      .thenKey(QStringLiteral("MsgBox1_6"))
                                      .withIcon(PromptIcon::Question);
    // Declining the stock question returns empty without any further message.
    if (!context.products.prompt.ask(warning)) return std::nullopt;
  }
  CartLine line;
  line.descricao = p->descricao;
  line.categoria = p->categoria;
  line.quantidade = *quantity;
  // The unit price is read from its stored text in the regional format. The line total is rounded
  // to cents: 3 units at 2.50 give 7.50.
  line.unitPrice = money::storedValue(p->valorUnitario, context.products.regional);
  line.total = money::round(line.unitPrice * line.quantidade);
  return line;
}

std::optional<QString> scannedProduct(const SaleContext& context, const QString& codBarra) {
  const std::optional<Product> p = productByBarCode(context.products.db, codBarra);
  if (!p || p->codigo == kSeedProduct) return refuse(context, "MsgBox2"), std::nullopt;
  return p->descricao;
}

std::optional<SaleResult> sell(const SaleContext& context, const SaleInput& input) {
  Database& db = context.products.db;
  // The register check comes before every other check. With no open register, nothing else is
  // validated.
  if (!context.cash.Caixa_Aberto_Atual()) return refuse(context, "MsgBox7"), std::nullopt;
  if (input.lines.empty()) return refuse(context, "MsgBox8"), std::nullopt;
  SaleResult sale;
  sale.onAccount = input.onAccount;
  for (const CartLine& l : input.lines) {
    // Each SoldLine starts with key 0 and discount 0. spreadDiscount fills the discount and
    // recordLines fills the key.
    sale.lines.push_back({0, l, 0});
    sale.total += l.total;
  }
  // The line totals are summed first and rounded once.
  sale.total = money::round(sale.total);
  // The placeholder reason stays when no discount is given, and it is what gets recorded then.
  sale.reason = QString::fromLatin1(kNoReason);
  if (input.discount) {
    const std::optional<double> value = amount(input.discountAmount, context.products.regional);
    // The discount may equal the total but not exceed it. A total of 30.00 accepts 30.00 (due 0)
    // and refuses 30.01. amount already refuses negatives.
    if (!value || *value > sale.total) return refuse(context, "MsgBox10"), std::nullopt;
    sale.discount = *value;
    // Without an allowedReason function the reason is empty, so every discount is refused with
    // MsgBox11.
    sale.reason = context.allowedReason ? context.allowedReason(input.reason) : QString();
    if (sale.reason.isEmpty()) return refuse(context, "MsgBox11"), std::nullopt;
  }
  if (!input.onAccount) {
    const std::optional<double> paid = amount(input.paid, context.products.regional);
    // The payment must cover what is due after rounding to cents. With 27.00 due, 26.99 is refused
    // and 50.00 gives 23.00 change. On-account sales skip this, so paid and change stay 0.
    if (!paid || money::round(*paid - sale.due()) < 0) return refuse(context, "MsgBox9"), std::nullopt;
    sale.paid = *paid;
    sale.change = money::round(*paid - sale.due());
  }
  // A customer is required when the sale is not walk-in or is on account. A walk-in sale on
  // account is refused with MsgBox12, and so is a name with no exact match in Clientes. An empty
  // Nick is stored as the kNone placeholder.
  if (!input.walkIn || input.onAccount) {
    const std::vector<Row> customer =
        db.query(QStringLiteral("Select Nome, Nick From Clientes Where Nome=?"), {input.nome.trimmed()});
    if (input.walkIn || input.nome.trimmed().isEmpty() || customer.empty())
      return refuse(context, "MsgBox12"), std::nullopt;
    sale.nome = customer.front().text(QStringLiteral("Nome"));
    sale.nick = customer.front().text(QStringLiteral("Nick"));
    if (sale.nick.isEmpty()) sale.nick = walkIn();
  } else {
    sale.nome = sale.nick = walkIn();
  }
  // The discount is spread only after every check passes, so the lines' shares add up to the
  // accepted discount.
  spreadDiscount(sale);
  const PromptMessage summary = PromptMessage(kSale, QStringLiteral("MsgBox13"))
                                    .thenText(money2(context, sale.due()))
                                    .thenKey(QStringLiteral("MsgBox13_3"))
                                    .thenText(money2(context, sale.paid))
                                    .thenKey(QStringLiteral("MsgBox13_4"))
                                    .thenText(money2(context, sale.change))
                                    .thenKey(QStringLiteral("MsgBox13_5"))
                                    .withIcon(PromptIcon::Question);
  // Declining the summary returns empty before anything is written.
  if (!context.products.prompt.ask(summary)) return std::nullopt;
  if (!commit(context, sale, input.walkIn)) return std::nullopt;
  // The low-stock warnings run only after a successful commit.
  warnLowStock(context, sale, false);
  return sale;
}

std::optional<SaleResult> quickSale(const SaleContext& context, const QString& code, const QString& quantityText) {
  const std::optional<Product> p = productByCode(context.products.db, code);
  if (!p || p->codigo == kSeedProduct) {
    context.products.prompt.tell(PromptMessage(kMain, QStringLiteral("MsgBox5")).withIcon(PromptIcon::Warning));
    return std::nullopt;
  }
  // An empty quantity means one unit. The product check above uses the main window's message; the
  // quantity and register checks use the sale form's.
  const std::optional<int> quantity = positiveQuantity(quantityText.trimmed().isEmpty() ? QStringLiteral("1") : quantityText);
  if (!quantity) return refuse(context, "MsgBox3"), std::nullopt;
  // Here the register is checked after the product and the quantity, the reverse of sell's order.
  if (!context.cash.Caixa_Aberto_Atual()) return refuse(context, "MsgBox7"), std::nullopt;
  SaleResult sale;
  sale.nome = sale.nick = walkIn();
  sale.reason = QString::fromLatin1(kNoReason);
  CartLine line{p->descricao, p->categoria, *quantity, money::storedValue(p->valorUnitario, context.products.regional), 0};
  line.total = money::round(line.unitPrice * line.quantidade);
  sale.lines.push_back({0, line, 0});
  // Paid equals the total, so the change stays 0. There is no discount, and the reason stays the
  // placeholder.
  sale.total = sale.paid = line.total;
  PromptMessage confirm = PromptMessage(kMain, QStringLiteral("MsgBox1"))
                              .thenText(QStringLiteral("%1 x %2").arg(*quantity).arg(p->descricao))
                              .thenKey(QStringLiteral("MsgBox1_3"))
                              .thenText(money2(context, line.total))
                              .withTitle(QStringLiteral("MsgBox1_5"))
                              .withIcon(PromptIcon::Question);
  // A stock shortfall only appends MsgBox2_2 and the current stock to the same confirmation. No
  // separate question is asked.
  if (!p->servico && *quantity > stockOf(*p)) confirm.thenKey(QStringLiteral("MsgBox2_2")).thenText(p->quantidade);
  if (!context.products.prompt.ask(confirm)) return std::nullopt;
  if (!commit(context, sale, true)) return std::nullopt;
  warnLowStock(context, sale, true);
  return sale;
}

void recordLines(const SaleContext& context, SaleResult& sale, bool walkInSale) {
  Database& db = context.products.db;
  const ProductContext& c = context.products;
  // The date and time are read once, so every row of the sale carries the same stamp.
  const QString date = stored::date(c.clock.today(), c.regional);
  const QString time = stored::time(c.clock.timeOfDay());
  // The current register is stored as both Id_Caixa and Id_Caixa_Pago on each row, on-account
  // sales included.
  const qint64 register_ = context.cash.current();
  for (SoldLine& sold : sale.lines) {
    sold.codigo = db.nextKey(QStringLiteral("Venda_Produtos"));
    // A line whose share rounded to 0 still records the reason when the sale as a whole had a
    // discount.
    const bool discounted = sold.discount > 0 || sale.discount > 0;
    db.exec(QStringLiteral("Insert into Venda_Produtos (Codigo,Data,Hora,Descrição,Quantidade,Nome,Nick,Avulsa,Debito,"
                           "Valor_Total,Desconto,Motivo_Desconto,Data_Pag,Hora_Pag,Id_Caixa,Id_Caixa_Pago,Categoria) "
                           "values (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
            {sold.codigo, date, time, sold.line.descricao, QString::number(sold.line.quantidade), sale.nome, sale.nick,
             walkInSale, sale.onAccount, money::format(sold.line.total, c.regional),
             money::format(sold.discount, c.regional), discounted ? sale.reason : QString::fromLatin1(kNoReason), date,
             time, register_, register_, sold.line.categoria});
    // Stock is kept as text: it is read with Val, cast to an integer, reduced and written back as
    // text. Rows with Servico set are left alone. Several lines of one product each subtract their
    // own quantity.
    db.exec(QStringLiteral("UPDATE Produtos SET Quantidade=CAST(CAST(Val(Quantidade) AS INTEGER) - ? AS TEXT) "
                           "Where Descrição=? And Servico=0"),
            {sold.line.quantidade, sold.line.descricao});
  }
}

}  // namespace products
