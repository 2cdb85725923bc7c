#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "store/products/product_context.h"

// Selling products (frmvenda and the main window's quick sale): the lines of a sale, the stock
// taken from products that are not services and the register stamped on every row, all in one
// transaction.
namespace products {

// One line of the cart.
struct CartLine {
  QString descricao;
  QString categoria;
  int quantidade = 0;
  double unitPrice = 0;
  double total = 0;
};

// frmvenda's add button: the line of `quantityText` units of the product, after the stock
// warning when the stock (less what the cart holds already) does not cover it and the operator
// chose to sell anyway. Empty when refused or declined.
std::optional<CartLine> cartLine(const SaleContext& context, const QString& descricao, const QString& quantityText,
                                 const std::vector<CartLine>& cart);

// The product of a scanned or typed bar code; told with MsgBox2 when no product has it.
std::optional<QString> scannedProduct(const SaleContext& context, const QString& codBarra);

struct SaleInput {
  bool walkIn = true;
  QString nome;               // the customer chosen
  std::vector<CartLine> lines;
  bool onAccount = false;     // sold on credit: a debt settled with the customer's payment
  QString paid;               // the amount the customer handed over
  bool discount = false;
  QString discountAmount;
  qint64 reason = 0;          // the reason's code in Descontos
};

// A line as recorded: its Venda_Produtos key and its part of the discount.
struct SoldLine {
  qint64 codigo = 0;
  CartLine line;
  double discount = 0;
};

struct SaleResult {
  QString nome;
  QString nick;
  bool onAccount = false;
  std::vector<SoldLine> lines;
  double total = 0;     // before the discount
  double discount = 0;
  QString reason;
  double paid = 0;
  double change = 0;
  double due() const { return total - discount; }
};

// frmvenda's finish: the checks, the summary the operator confirms, the rows, the cash sound and
// the low-stock warnings. Empty when refused, declined or refused by the database (nothing
// written then).
std::optional<SaleResult> sell(const SaleContext& context, const SaleInput& input);

// The main window's quick sale: one walk-in, paid line of the product whose short code or bar
// code is `code`, after the operator confirms description and price (with the stock warning
// when the stock does not cover it).
std::optional<SaleResult> quickSale(const SaleContext& context, const QString& code, const QString& quantityText);

// The rows of one sale's lines, in the caller's transaction: a Venda_Produtos row per line,
// stamped with the open register, and the stock of products that are not services. Sets each
// line's codigo. Throws DatabaseError.
void recordLines(const SaleContext& context, SaleResult& sale, bool walkIn);

}  // namespace products
