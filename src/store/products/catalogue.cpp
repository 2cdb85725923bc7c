/*
 * Reads and writes the Produtos table for the product form. All lookups share one column list and
 * fromRow. Every change first goes through checked, which trims and validates the typed values in
 * the form's order, tells the operator the first refusal and fills placeholders for empty optional
 * fields. Writes run inside a Transaction, and a DatabaseError is shown with MsgBox10 and turned
 * into 0 or false. editProduct also rewrites the description and category in every table returned
 * by salesTables, so past sales keep matching the product.
 */
#include "store/products/catalogue.h"

#include <QStringList>

#include "store/cash/stored_text.h"
#include "store/config/clock.h"
#include "store/config/settings.h"
#include "store/database/database.h"
#include "store/money.h"
#include "store/products/product_texts.h"
#include "store/prompt/operator_prompt.h"

namespace products {
namespace {

const QString kSection = QStringLiteral("frmcadastro_produtos");
constexpr double kLargestPrice = 99999.99;  // what the price field holds

// The trailing space lets a Where or Order By clause be appended directly.
const QString kColumns = QStringLiteral(
    "Select Codigo, Descrição, Quantidade, Estoque_Min, Valor_Unitario, Fornecedor, Cod, Cod_Barra, Categoria, Servico, "
    "Cardapio From Produtos ");

Product fromRow(const Row& r) {
  Product p;
  p.codigo = r.integer(QStringLiteral("Codigo"));
  p.descricao = r.text(QStringLiteral("Descrição"));
  p.quantidade = r.text(QStringLiteral("Quantidade"));
  p.estoqueMin = r.text(QStringLiteral("Estoque_Min"));
  p.valorUnitario = r.text(QStringLiteral("Valor_Unitario"));
  p.fornecedor = r.text(QStringLiteral("Fornecedor"));
  p.cod = r.text(QStringLiteral("Cod"));
  p.codBarra = r.text(QStringLiteral("Cod_Barra"));
  p.categoria = r.text(QStringLiteral("Categoria"));
  p.servico = r.flag(QStringLiteral("Servico"));
  p.cardapio = r.flag(QStringLiteral("Cardapio"));
  return p;
}

// When several rows match, the first one returned is used; for example, productByCode finds two
// rows when one product's Cod equals another's Cod_Barra.
std::optional<Product> first(Database& db, const QString& where, const Params& params) {
  const std::vector<Row> rows = db.query(kColumns + where, params);
  if (rows.empty()) return std::nullopt;
  return fromRow(rows.front());
}

// Callers return right after it through a comma expression, so each refusal shows exactly one
// warning.
void refuse(const ProductContext& context, const char* key) {
  context.prompt.tell(PromptMessage(kSection, QString::fromLatin1(key)).withIcon(PromptIcon::Warning));
}

// The form's values as they are stored, after the checks in the form's order; empty when one
// refused (and told the operator). `codigo` is the product being changed, 0 for a new one.
std::optional<ProductInput> checked(const ProductContext& context, const ProductInput& input, qint64 codigo) {
  // Only the first failing check is told: an empty description stops at MsgBox1 before the
  // quantity is looked at. Quantity and minimum stock share MsgBox4 for text that is not a whole
  // number.
  ProductInput out = input;
  out.descricao = input.descricao.trimmed();
  if (out.descricao.isEmpty()) return refuse(context, "MsgBox1"), std::nullopt;
  if (!acceptableText(out.descricao, kDescriptionLength)) return refuse(context, "MsgBox2"), std::nullopt;
  out.quantidade = input.quantidade.trimmed();
  if (out.quantidade.isEmpty()) return refuse(context, "MsgBox3"), std::nullopt;
  if (!wholeNumber(out.quantidade)) return refuse(context, "MsgBox4"), std::nullopt;
  out.estoqueMin = input.estoqueMin.trimmed();
  if (out.estoqueMin.isEmpty()) return refuse(context, "MsgBox5"), std::nullopt;
  if (!wholeNumber(out.estoqueMin)) return refuse(context, "MsgBox4"), std::nullopt;
  // The price is parsed with the regional format and stored in its formatted money text. Text that
  // cannot be parsed, or a price above kLargestPrice, is refused with MsgBox6.
  const std::optional<double> price = amount(input.valorUnitario, context.regional);
  if (!price || *price > kLargestPrice) return refuse(context, "MsgBox6"), std::nullopt;
  out.valorUnitario = money::format(*price, context.regional);
  out.cod = input.cod.trimmed();
  out.codBarra = input.codBarra.trimmed();
  out.fornecedor = input.fornecedor.trimmed();
  // The short code may have up to 3 characters, the bar code up to 13 and the supplier up to 50;
  // all three share MsgBox13.
  if (out.cod.size() > 3 || out.codBarra.size() > 13 || !acceptableText(out.cod, 3) ||
      !acceptableText(out.codBarra, 13) || !acceptableText(out.fornecedor, 50))
    return refuse(context, "MsgBox13"), std::nullopt;
  Database& db = context.db;
  // Codigo<>codigo leaves the product itself out, so saving a product under its own description is
  // not a duplicate.
  if (!db.query(QStringLiteral("Select Codigo From Produtos Where Descrição=? And Codigo<>?"), {out.descricao, codigo})
           .empty())
    return refuse(context, "MsgBox7"), std::nullopt;
  // An empty short code or bar code skips the duplicate check, so many products may leave these
  // fields blank.
  if (!out.cod.isEmpty() &&
      !db.query(QStringLiteral("Select Cod From Produtos Where Cod=? And Codigo<>?"), {out.cod, codigo}).empty())
    return refuse(context, "MsgBox8"), std::nullopt;
  if (!out.codBarra.isEmpty() &&
      !db.query(QStringLiteral("Select Codigo From Produtos Where Cod_Barra=? And Codigo<>?"), {out.codBarra, codigo})
           .empty())
    return refuse(context, "MsgBox9"), std::nullopt;
  // The placeholders are filled only after the duplicate checks, so they are never compared
  // against other products.
  if (out.cod.isEmpty()) out.cod = QString::fromLatin1(kNoCode);
  if (out.codBarra.isEmpty()) out.codBarra = QString::fromLatin1(kNoBarCode);
  if (out.fornecedor.isEmpty()) out.fornecedor = QString::fromLatin1(kNone);
  out.categoria = input.categoria.trimmed();
  if (out.categoria.isEmpty()) out.categoria = context.settings.defaultCategory();
  return out;
}

void databaseRefused(const ProductContext& context, const DatabaseError& e) {
  context.prompt.tell(
      PromptMessage(kSection, QStringLiteral("MsgBox10")).thenText(e.message()).withIcon(PromptIcon::Critical));
}

// Past sales (and their archive) of description `oldName` take the new description and category.
void carryToSales(Database& db, const QString& oldName, const Product& now) {
  // The description is changed first, and the category is then matched on the new description.
  // Renaming "Cafe" to "Café" turns every "Cafe" row into "Café" and then sets the category on
  // every "Café" row, including rows that already had that name.
  for (const QString& table : salesTables(db)) {
    db.exec(QStringLiteral("Update %1 Set Descrição=? Where Descrição=?").arg(table), {now.descricao, oldName});
    db.exec(QStringLiteral("Update %1 Set Categoria=? Where Descrição=?").arg(table), {now.categoria, now.descricao});
  }
}

}  // namespace

std::vector<Product> catalogue(Database& db, bool withSeed) {
  std::vector<Product> out;
  // With withSeed false, product 1 is left out; either way the rows are sorted by description.
  db.forEach(kColumns + (withSeed ? QString() : QStringLiteral("Where Codigo <> 1 ")) + QStringLiteral("Order By Descrição"),
             {}, [&](const Row& r) { out.push_back(fromRow(r)); });
  return out;
}

std::optional<Product> product(Database& db, qint64 codigo) {
  return first(db, QStringLiteral("Where Codigo=?"), {codigo});
}

std::optional<Product> productByDescription(Database& db, const QString& descricao) {
  return first(db, QStringLiteral("Where Descrição=?"), {descricao});
}

std::optional<Product> productByCode(Database& db, const QString& code) {
  // A blank code returns nothing without querying.
  const QString typed = code.trimmed();
  if (typed.isEmpty()) return std::nullopt;
  return first(db, QStringLiteral("Where Cod=? OR Cod_Barra=?"), {typed, typed});
}

std::optional<Product> productByBarCode(Database& db, const QString& codBarra) {
  const QString typed = codBarra.trimmed();
  if (typed.isEmpty()) return std::nullopt;
  return first(db, QStringLiteral("Where Cod_Barra=?"), {typed});
}

qint64 addProduct(const ProductContext& context, const ProductInput& input) {
  const std::optional<ProductInput> p = checked(context, input, 0);
  if (!p) return 0;
  Database& db = context.db;
  try {
    Transaction tx(db);
    // The key comes from nextKey and the insert runs in the same transaction; an exception leaves
    // both uncommitted.
    const qint64 codigo = db.nextKey(QStringLiteral("Produtos"));
    db.exec(QStringLiteral("Insert into Produtos (Codigo,Data,Hora,Descrição,Quantidade,Estoque_Min,Valor_Unitario,"
                           "Fornecedor,Cod,Servico,Cardapio,Categoria, Cod_Barra) values (?,?,?,?,?,?,?,?,?,?,?,?,?)"),
            {codigo, stored::date(context.clock.today(), context.regional), stored::time(context.clock.timeOfDay()),
             p->descricao, p->quantidade, p->estoqueMin, p->valorUnitario, p->fornecedor, p->cod, p->servico,
             p->cardapio, p->categoria, p->codBarra});
    tx.commit();
    return codigo;
  } catch (const DatabaseError& e) {
    databaseRefused(context, e);
    return 0;
  }
}

bool editProduct(const ProductContext& context, qint64 codigo, const ProductInput& input) {
  // The product's existence is checked first, so a missing one gets MsgBox14 before any form check
  // runs.
  const std::optional<Product> before = product(context.db, codigo);
  if (!before) return refuse(context, "MsgBox14"), false;
  const std::optional<ProductInput> p = checked(context, input, codigo);
  if (!p) return false;
  Database& db = context.db;
  try {
    Transaction tx(db);
    db.exec(QStringLiteral("Update Produtos Set Descrição=?, Data=?, Hora=?, Quantidade=?, Estoque_Min=?, "
                           "Valor_Unitario=?, Fornecedor=?, Cod=?, Cardapio=?, Cod_Barra=?, Servico=?, Categoria=? "
                           "Where Codigo=?"),
            {p->descricao, stored::date(context.clock.today(), context.regional),
             stored::time(context.clock.timeOfDay()), p->quantidade, p->estoqueMin, p->valorUnitario, p->fornecedor,
             p->cod, p->cardapio, p->codBarra, p->servico, p->categoria, codigo});
    // Sales tables are touched only when the description or category changed, and the old
    // description is the key used to find their rows.
    if (before->descricao != p->descricao || before->categoria != p->categoria) {
      Product now = *before;
      now.descricao = p->descricao;
      now.categoria = p->categoria;
      carryToSales(db, before->descricao, now);
    }
    tx.commit();
    return true;
  } catch (const DatabaseError& e) {
    databaseRefused(context, e);
    return false;
  }
}

bool removeProducts(const ProductContext& context, const std::vector<qint64>& codigos) {
  // An empty selection is refused before the confirmation is asked.
  if (codigos.empty()) return refuse(context, "MsgBox14"), false;
  if (!context.prompt.ask(PromptMessage(kSection, QStringLiteral("MsgBox21")).withIcon(PromptIcon::Question)))
    return false;
  try {
    Transaction tx(context.db);
    // Every delete runs in one transaction, which is committed only after all of them succeed.
    for (qint64 codigo : codigos) context.db.exec(QStringLiteral("DELETE FROM Produtos WHERE Codigo=?"), {codigo});
    tx.commit();
    return true;
  } catch (const DatabaseError& e) {
    databaseRefused(context, e);
    return false;
  }
}

bool setMenuForAll(const ProductContext& context, bool offered) {
  // MsgBox12 asks to put every product in the menu, and MsgBox11 asks to take every one out.
  const QString key = offered ? QStringLiteral("MsgBox12") : QStringLiteral("MsgBox11");
  if (!context.prompt.ask(PromptMessage(kSection, key).withIcon(PromptIcon::Question))) return false;
  // Every row with a positive Codigo is changed, product 1 included. No try block surrounds this
  // call, so a DatabaseError reaches the caller.
  context.db.exec(QStringLiteral("UPDATE Produtos Set Cardapio=? Where Codigo > 0"), {offered});
  return true;
}

// The text is trimmed first, so " 12 " gives 12.
int stockOf(const Product& product) { return product.quantidade.trimmed().toInt(); }

}  // namespace products
