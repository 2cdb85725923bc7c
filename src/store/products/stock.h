#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "store/products/date_filter.h"
#include "store/products/product_context.h"

class Database;

// Stock replenishment and its history (frmrepor_estoque, frmconsulta_estoque), the products
// short in stock (frmprodutos_falta), what a customer bought (frmprodutos_adquiridos) and the
// customer's product sales still on account.
namespace products {

struct Replenishment {
  QString descricao;
  QString quantidade;
  QString nf;           // invoice number; "" stores "------"
  QString fornecedor;   // "" stores "------"
  QString valorUnitario;
};

// Records the delivery and raises the product's stock in one transaction; false when refused.
bool replenish(const ProductContext& context, const Replenishment& input);

struct StockEntry {
  qint64 codigo = 0;
  QString data;
  QString hora;
  QString descricao;
  QString qtde;
  QString nf;
  QString fornecedor;
  QString valorUnitario;
};

struct StockFilter {
  DateFilter date;
  QString descricao;    // prefix
  QString fornecedor;   // prefix
};

std::vector<StockEntry> stockHistory(Database& db, const RegionalFormat& regional, const StockFilter& filter);

struct StockTotals {
  qint64 quantity = 0;
  double cost = 0;  // quantity x unit cost over the rows
};
StockTotals stockTotals(const std::vector<StockEntry>& rows, const RegionalFormat& regional);

// Deletes history rows after confirmation; the stock stays as it is.
bool deleteStockEntries(const ProductContext& context, const std::vector<qint64>& codigos);

struct ShortProduct {
  qint64 codigo = 0;
  QString descricao;
  QString quantidade;
  QString estoqueMin;
};
// Products that are not services whose stock is below their minimum, by description.
std::vector<ShortProduct> shortProducts(Database& db);

struct BoughtProduct {
  QString descricao;
  double quantidade = 0;
  double valor = 0;
  double desconto = 0;
};
// What the customer (name prefix and nick) bought, by description.
std::vector<BoughtProduct> boughtProducts(Database& db, const RegionalFormat& regional, const QString& nome,
                                          const QString& nick, const DateFilter& date);

struct UnpaidSale {
  qint64 codigo = 0;
  QString data;
  QString hora;
  QString descricao;
  QString quantidade;
  double valor = 0;
  double desconto = 0;
};
// The customer's product sales on account (printing included), oldest first: what the payment
// of the customer's debts settles.
std::vector<UnpaidSale> unpaidSales(Database& db, const RegionalFormat& regional, const QString& nome);

}  // namespace products
