#pragma once

#include "store/products/catalogue.h"
#include "store/products/product_context.h"
#include "support/code_fixture.h"

// Adds a product as the product dialog does; fails the test when refused.
qint64 addTestProduct(const ProductContext& context, const QString& descricao, const QString& quantidade,
                      const QString& preco, const QString& cod = {}, const QString& codBarra = {}, bool servico = false,
                      const QString& estoqueMin = QStringLiteral("0"));

// A started server core with an open register, a customer and discount reasons: what the product
// and stock operations work with. The discount rule is the charging rule the application wires.
struct ProductFixture : CodeFixture {
  ProductFixture();
  ProductContext productContext() {
    return ProductContext{server->database(), clock, server->regional(), server->settings(), prompt};
  }
  SaleContext saleContext();

  // Adds a product as the product dialog does; fails the test when refused.
  qint64 addProduct(const QString& descricao, const QString& quantidade, const QString& preco,
                    const QString& cod = {}, const QString& codBarra = {}, bool servico = false,
                    const QString& estoqueMin = QStringLiteral("0"));
  QString stock(const QString& descricao);
  Database& db() { return server->database(); }
};
