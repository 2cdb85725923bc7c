#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "store/products/product_context.h"

class Database;

// The product catalogue (frmcadastro_produtos): products identified for sales by their unique
// description, with an optional short code and bar code, stock in hand and minimum as integer
// texts, the unit price as money text and the category.
namespace products {

struct Product {
  qint64 codigo = 0;
  QString descricao;
  QString quantidade;
  QString estoqueMin;
  QString valorUnitario;
  QString fornecedor;
  QString cod;
  QString codBarra;
  QString categoria;
  bool servico = false;
  bool cardapio = false;
};

// What the operator typed in the product form.
struct ProductInput {
  QString descricao;
  QString quantidade;
  QString estoqueMin;
  QString valorUnitario;
  QString fornecedor;   // "" stores "------"
  QString cod;          // "" stores "---"
  QString codBarra;     // "" stores "-------------"
  QString categoria;    // "" takes [Categorias] Padrao
  bool servico = false;
  bool cardapio = false;
};

// Every product; `withSeed` false leaves out product 1, as the sale and stock lists do.
std::vector<Product> catalogue(Database& db, bool withSeed);
std::optional<Product> product(Database& db, qint64 codigo);
std::optional<Product> productByDescription(Database& db, const QString& descricao);
// The product whose short code or bar code is `code` (quick sale, bar-code scanner).
std::optional<Product> productByCode(Database& db, const QString& code);
std::optional<Product> productByBarCode(Database& db, const QString& codBarra);

// Adds a product after the form's checks (each refusal shown with its message of
// frmcadastro_produtos); the new Codigo, or 0 when refused.
qint64 addProduct(const ProductContext& context, const ProductInput& input);

// Changes product `codigo`; a new description or category follows into its past sales, the
// archive included, in the same transaction. False when refused.
bool editProduct(const ProductContext& context, qint64 codigo, const ProductInput& input);

// Removes the products after the operator's confirmation; their past sales stay.
bool removeProducts(const ProductContext& context, const std::vector<qint64>& codigos);

// Puts every product in the stations' menu, or takes every one out, after confirmation.
bool setMenuForAll(const ProductContext& context, bool offered);

// The stock as a whole number: "12" is 12, anything else 0.
int stockOf(const Product& product);

}  // namespace products
