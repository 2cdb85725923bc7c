/*
 * Records stock replenishments and reads the stock and sales lists. replenish validates the typed
 * fields, then in one transaction inserts a Controle_Estoque entry and raises the product's stored
 * quantity. stockHistory builds a filtered query over those entries, and stockTotals sums the rows
 * it returns. deleteStockEntries removes chosen entries after confirmation. shortProducts,
 * boughtProducts and unpaidSales read Produtos and Venda_Produtos for their lists.
 */
#include "store/products/stock.h"

#include "store/cash/stored_text.h"
#include "store/config/clock.h"
#include "store/database/database.h"
#include "store/money.h"
#include "store/products/catalogue.h"
#include "store/products/product_texts.h"
#include "store/prompt/operator_prompt.h"

namespace products {
namespace {

const QString kReplenish = QStringLiteral("frmrepor_estoque");
const QString kHistory = QStringLiteral("frmconsulta_estoque");
constexpr double kLargestCost = 999.99;  // what the unit-cost field of the history holds

void refuse(const ProductContext& context, const char* key) {
  context.prompt.tell(PromptMessage(kReplenish, QString::fromLatin1(key)).withIcon(PromptIcon::Warning));
}

// An empty invoice number or supplier is stored as the kNone placeholder instead of empty text.
QString orNone(const QString& text) { return text.isEmpty() ? QString::fromLatin1(kNone) : text; }

}  // namespace

bool replenish(const ProductContext& context, const Replenishment& input) {
  const std::optional<Product> p = productByDescription(context.db, input.descricao);
  // Services and the seed product are refused, since neither keeps a stock to replenish.
  if (!p || p->servico || p->codigo == kSeedProduct) return refuse(context, "MsgBox1"), false;
  const std::optional<int> quantity = positiveQuantity(input.quantidade);
  if (!quantity) return refuse(context, "MsgBox2"), false;
  const QString nf = input.nf.trimmed();
  const QString fornecedor = input.fornecedor.trimmed();
  // The fields are trimmed before the length check. The invoice number may hold up to 20
  // characters and the supplier up to 50.
  if (!acceptableText(nf, 20) || !acceptableText(fornecedor, 50)) return refuse(context, "MsgBox3"), false;
  const std::optional<double> cost = amount(input.valorUnitario, context.regional);
  // A cost of 0 is accepted; anything above 999.99 is refused with MsgBox4.
  if (!cost || *cost > kLargestCost) return refuse(context, "MsgBox4"), false;
  try {
    Transaction tx(context.db);
    // The entry and the stock increase are in the same transaction. A DatabaseError from either
    // stops the commit, and the operator is shown its message.
    context.db.exec(QStringLiteral("Insert into Controle_Estoque (Codigo, Data,Hora,Qtde,Descrição,NF,Fornecedor,"
                                   "Valor_Unitario) values (?,?,?,?,?,?,?,?)"),
                    {context.db.nextKey(QStringLiteral("Controle_Estoque")),
                     stored::date(context.clock.today(), context.regional), stored::time(context.clock.timeOfDay()),
                     QString::number(*quantity), p->descricao, orNone(nf), orNone(fornecedor),
                     money::format(*cost, context.regional)});
    // The stored text is read with Val and raised, so "10" plus 5 is written back as "15".
    context.db.exec(QStringLiteral("UPDATE Produtos Set Quantidade=CAST(CAST(Val(Quantidade) AS INTEGER) + ? AS TEXT) "
                                   "Where Descrição=?"),
                    {*quantity, p->descricao});
    tx.commit();
  } catch (const DatabaseError& e) {
    context.prompt.tell(
        PromptMessage(kReplenish, QStringLiteral("MsgBox5")).thenText(e.message()).withIcon(PromptIcon::Critical));
    return false;
  }
  // The success message is shown only after the commit.
  context.prompt.tell(PromptMessage(kReplenish, QStringLiteral("MsgBox6")).withIcon(PromptIcon::Information));
  return true;
}

std::vector<StockEntry> stockHistory(Database& db, const RegionalFormat& regional, const StockFilter& filter) {
  Params params;
  // This base condition gives a WHERE that each following fragment joins with AND.
  QString sql = QStringLiteral("Select * from Controle_Estoque Where Codigo > 0");
  sql += filter.date.condition(QStringLiteral("Data"), regional, params);
  if (!filter.descricao.trimmed().isEmpty()) {
    sql += QStringLiteral(" AND Descrição Like ? ESCAPE '\\'");
    // Parameters are pushed in placeholder order: date values first, then the description prefix,
    // then the supplier prefix. likePrefix is paired with the backslash ESCAPE of the clause.
    params.push_back(stored::likePrefix(filter.descricao.trimmed()));
  }
  if (!filter.fornecedor.trimmed().isEmpty()) {
    sql += QStringLiteral(" AND Fornecedor Like ? ESCAPE '\\'");
    params.push_back(stored::likePrefix(filter.fornecedor.trimmed()));
  }
  std::vector<StockEntry> out;
  db.forEach(sql + QStringLiteral(" Order By Codigo"), params, [&](const Row& r) {
    out.push_back({r.integer(QStringLiteral("Codigo")), r.text(QStringLiteral("Data")), r.text(QStringLiteral("Hora")),
                   r.text(QStringLiteral("Descrição")), r.text(QStringLiteral("Qtde")), r.text(QStringLiteral("NF")),
                   r.text(QStringLiteral("Fornecedor")), r.text(QStringLiteral("Valor_Unitario"))});
  });
  return out;
}

StockTotals stockTotals(const std::vector<StockEntry>& rows, const RegionalFormat& regional) {
  StockTotals t;
  for (const StockEntry& e : rows) {
    // Quantity text that is not a number counts as 0. Cost is quantity times the stored unit
    // price, summed and then rounded once: 10 × 1.50 plus 4 × 2.25 gives 24.00.
    const qint64 n = e.qtde.trimmed().toLongLong();
    t.quantity += n;
    t.cost += n * money::storedValue(e.valorUnitario, regional);
  }
  t.cost = money::round(t.cost);
  return t;
}

bool deleteStockEntries(const ProductContext& context, const std::vector<qint64>& codigos) {
  // An empty selection is reported, and no confirmation is asked.
  if (codigos.empty()) {
    context.prompt.tell(PromptMessage(kHistory, QStringLiteral("MsgBox2")).withIcon(PromptIcon::Warning));
    return false;
  }
  if (!context.prompt.ask(PromptMessage(kHistory, QStringLiteral("MsgBox1")).withIcon(PromptIcon::Question)))
    return false;
  // Unlike replenish, a DatabaseError here is not caught and reaches the caller.
  Transaction tx(context.db);
  for (qint64 codigo : codigos) context.db.exec(QStringLiteral("DELETE FROM Controle_Estoque WHERE Codigo=?"), {codigo});
  tx.commit();
  return true;
}

std::vector<ShortProduct> shortProducts(Database& db) {
  std::vector<ShortProduct> out;
  // Lists only stocks strictly below their minimum. Services and Codigo 1, the seed product, are
  // excluded.
  db.forEach(QStringLiteral("Select Codigo, Descrição, Quantidade, Estoque_Min from Produtos Where Servico = False And "
                            "Codigo <> 1 And Val(Quantidade) < Val(Estoque_Min) Order By Descrição"),
             {}, [&](const Row& r) {
               out.push_back({r.integer(QStringLiteral("Codigo")), r.text(QStringLiteral("Descrição")),
                              r.text(QStringLiteral("Quantidade")), r.text(QStringLiteral("Estoque_Min"))});
             });
  return out;
}

std::vector<BoughtProduct> boughtProducts(Database& db, const RegionalFormat& regional, const QString& nome,
                                          const QString& nick, const DateFilter& date) {
  // The parameter order is the name prefix, then the exact Nick, then any date values that
  // condition appends.
  Params params{stored::likePrefix(nome.trimmed()), nick};
  QString sql = QStringLiteral(
      "Select Descrição, Sum(Val(Quantidade)), Sum(CCur(Valor_Total)), Sum(CCur(Desconto)) from Venda_Produtos "
      "Where (Nome Like ? ESCAPE '\\' And Nick=?)");
  sql += date.condition(QStringLiteral("Data"), regional, params);
  std::vector<BoughtProduct> out;
  db.forEach(sql + QStringLiteral(" Group By Descrição Order By Descrição"), params, [&](const Row& r) {
    // The summed columns have no names, so they are read by position: quantity, then total, then
    // discount, with both amounts rounded to cents.
    out.push_back({r.at(0).toString(), r.at(1).toDouble(), money::round(r.at(2).toDouble()),
                   money::round(r.at(3).toDouble())});
  });
  return out;
}

std::vector<UnpaidSale> unpaidSales(Database& db, const RegionalFormat& regional, const QString& nome) {
  std::vector<UnpaidSale> out;
  // Only rows on account (Debito=True) for this exact name are listed. Total and discount are
  // parsed from their stored text in the regional format.
  db.forEach(QStringLiteral("Select Codigo, Data, Hora, Descrição, Quantidade, Valor_Total, Desconto from Venda_Produtos "
                            "Where Nome=? And Debito=True Order By Codigo"),
             {nome}, [&](const Row& r) {
               out.push_back({r.integer(QStringLiteral("Codigo")), r.text(QStringLiteral("Data")),
                              r.text(QStringLiteral("Hora")), r.text(QStringLiteral("Descrição")),
                              r.text(QStringLiteral("Quantidade")),
                              money::storedValue(r.text(QStringLiteral("Valor_Total")), regional),
                              money::storedValue(r.text(QStringLiteral("Desconto")), regional)});
             });
  return out;
}

}  // namespace products
