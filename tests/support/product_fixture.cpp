/*
 * Builds the product fixture on top of the started server and adds products through the same call
 * the product dialog uses. The constructor seeds one customer and a known set of discount reasons.
 * The sale context's discount check goes to the server's database and operators on each call. A
 * refused product fails the test but lets it go on.
 */
#include "support/product_fixture.h"

#include <gtest/gtest.h>

#include "charging/discounts/discounts.h"
#include "store/operators/operator_session.h"

ProductFixture::ProductFixture() {
  // The server is dereferenced right away, so it must already exist when this constructor runs.
  Database& d = server->database();
  d.exec(QStringLiteral("Insert into Clientes (Codigo, Nome, Nick, Grupo) values (1,'Ana Souza','ana','NORMAL')"));
  // Emptying the table first leaves exactly the two reasons below: 1 'AMIGO' and 2 'DEZ', the
  // second with Fixo 1 and Relativo '10'.
  d.exec(QStringLiteral("Delete From Descontos"));
  d.exec(QStringLiteral("Insert into Descontos (Codigo, Motivo_Desconto, Fixo, Relativo, Absoluto) values "
                        "(1,'AMIGO',0,'0','0,00'), (2,'DEZ',1,'10','0,00')"));
}

SaleContext ProductFixture::saleContext() {
  Server& s = *server;
  // The lambda captures the server by reference, so a SaleContext must not outlive this fixture.
  return SaleContext{productContext(), s.cash(), *sounds,
                     [&s](qint64 reason) { return discounts::allowedReason(s.database(), s.operators(), reason); }};
}

qint64 ProductFixture::addProduct(const QString& descricao, const QString& quantidade, const QString& preco,
                                  const QString& cod, const QString& codBarra, bool servico, const QString& estoqueMin) {
  return addTestProduct(productContext(), descricao, quantidade, preco, cod, codBarra, servico, estoqueMin);
}

qint64 addTestProduct(const ProductContext& context, const QString& descricao, const QString& quantidade,
                      const QString& preco, const QString& cod, const QString& codBarra, bool servico,
                      const QString& estoqueMin) {
  products::ProductInput in;
  in.descricao = descricao;
  in.quantidade = quantidade;
  in.estoqueMin = estoqueMin;
  in.valorUnitario = preco;
  in.cod = cod;
  in.codBarra = codBarra;
  in.servico = servico;
  const qint64 codigo = products::addProduct(context, in);
  // When the prompt is a ScriptedPrompt, the failure message also lists every message shown, as
  // "section/key", which shows why the dialog refused.
  const auto* scripted = dynamic_cast<const ScriptedPrompt*>(&context.prompt);
  // EXPECT rather than ASSERT: the test carries on, and the refused code (not above 0) is still
  // returned.
  EXPECT_GT(codigo, 0) << descricao.toStdString() << " " << (scripted ? scripted->shown().join(u',').toStdString() : "");
  return codigo;
}

QString ProductFixture::stock(const QString& descricao) {
  // Looks up the stored quantity by the product's description and returns it as text.
  return server->database().scalar(QStringLiteral("Select Quantidade From Produtos Where Descrição=?"), {descricao}).toString();
}
