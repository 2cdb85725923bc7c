/*
 * Checks the product catalogue and category maintenance: validation when adding a product, the
 * defaults stored for missing fields, renames that must reach past sales, the archive table and
 * the register's closing totals, and removals that ask first. Each function takes the fixture's
 * product context, shows its message through the scripted prompt and returns 0 or false when
 * refused. Category renames also update the default category kept in the shop's config file, so
 * products, sales and settings stay consistent.
 */
#include <gtest/gtest.h>

#include "store/cash/cash_register.h"
#include "store/config/ini_file.h"
#include "store/products/catalogue.h"
#include "store/products/categories.h"
#include "store/products/product_sale.h"
#include "support/product_fixture.h"

namespace {

using products::ProductInput;

// Converts UTF-8 literals so accented descriptions reach the catalogue as the same text.
ProductInput input(const char* descricao, const char* quantidade, const char* minimo, const char* preco,
                   const char* cod = "", const char* barra = "") {
  ProductInput in;
  in.descricao = QString::fromUtf8(descricao);
  in.quantidade = QString::fromUtf8(quantidade);
  in.estoqueMin = QString::fromUtf8(minimo);
  in.valorUnitario = QString::fromUtf8(preco);
  in.cod = QString::fromUtf8(cod);
  in.codBarra = QString::fromUtf8(barra);
  return in;
}

TEST(ProductCatalogue, EachCheckRefusesWithItsMessageAndWritesNothing) {
  ProductFixture f;
  // This product's description, short code and bar code are the ones the duplicate cases collide
  // with.
  f.addProduct("REFRIGERANTE", "10", "2,50", "R1", "7891234567895");
  struct Case {
    ProductInput in;
    const char* key;
  } cases[] = {
      {input("  ", "1", "0", "1,00"), "MsgBox1"},
      {input("A<b>", "1", "0", "1,00"), "MsgBox2"},
      {input(QByteArray(51, 'x').constData(), "1", "0", "1,00"), "MsgBox2"},
      {input("CAFE", "", "0", "1,00"), "MsgBox3"},
      {input("CAFE", "1,5", "0", "1,00"), "MsgBox4"},
      {input("CAFE", "1", "", "1,00"), "MsgBox5"},
      {input("CAFE", "1", "x", "1,00"), "MsgBox4"},
      {input("CAFE", "1", "0", "abc"), "MsgBox6"},
      {input("CAFE", "1", "0", "-1,00"), "MsgBox6"},
      {input("CAFE", "1", "0", ""), "MsgBox6"},
      {input("CAFE", "1", "0", "100000,00"), "MsgBox6"},
      {input("REFRIGERANTE", "1", "0", "1,00"), "MsgBox7"},
      {input("CAFE", "1", "0", "1,00", "R1"), "MsgBox8"},
      {input("CAFE", "1", "0", "1,00", "C1", "7891234567895"), "MsgBox9"},
      {input("CAFE", "1", "0", "1,00", "ABCD"), "MsgBox13"},
  };
  for (const Case& c : cases) {
    f.prompt.clear();
    // A refused add returns 0 rather than a code.
    EXPECT_EQ(products::addProduct(f.productContext(), c.in), 0) << c.key;
    EXPECT_EQ(f.prompt.shown(), QStringList{QStringLiteral("frmcadastro_produtos/") + QString::fromLatin1(c.key)})
        << c.in.descricao.toStdString();
  }
  // The fixture's seed product plus the one added above; no refused case inserted anything.
  EXPECT_EQ(f.count("Select Count(*) From Produtos"), 2);  // the seed product and the one added
}

TEST(ProductCatalogue, ANewProductStoresPlaceholdersPriceTextAndTheDefaultCategory) {
  ProductFixture f;
  const qint64 codigo = f.addProduct("Salgado d'água", "5", "3");
  // Codes are assigned in insertion order, so the first added product follows the seed.
  EXPECT_EQ(codigo, 2);  // after the seed product
  const auto p = products::product(f.db(), codigo);
  ASSERT_TRUE(p);
  EXPECT_EQ(p->descricao, QString::fromUtf8("Salgado d'água"));  // an apostrophe is only text
  // The price text 3 is stored with two decimals in the regional format, and missing codes and
  // supplier become dashes.
  EXPECT_EQ(p->valorUnitario, "3,00");
  EXPECT_EQ(p->cod, "---");
  EXPECT_EQ(p->codBarra, "-------------");
  EXPECT_EQ(p->fornecedor, "------");
  EXPECT_EQ(p->categoria, "DIVERSOS");
  // Two products without codes do not collide on the placeholders.
  f.addProduct("Outro", "1", "1,00");
  // The sale lists leave out the seed product.
  EXPECT_EQ(products::catalogue(f.db(), false).size(), 2u);
  // The list without the flag leaves out the seed product, hence 2 of 3.
  EXPECT_EQ(products::catalogue(f.db(), true).size(), 3u);
}

TEST(ProductCatalogue, ARenameFollowsIntoPastSalesTheArchiveAndTheClosingTotals) {
  ProductFixture f;
  const qint64 codigo = f.addProduct("CAFE", "10", "2,00");
  f.prompt.answer(true);
  products::SaleInput sale;
  sale.lines = {*products::cartLine(f.saleContext(), "CAFE", "2", {})};
  sale.paid = "4,00";
  ASSERT_TRUE(products::sell(f.saleContext(), sale));
  // Copies the sale into the archive table and gives it another code, so the rename must find it
  // there by description, not by code.
  f.db().exec("Create Table Venda_ProdutosOti As Select * From Venda_Produtos");
  f.db().exec("Update Venda_ProdutosOti Set Codigo=100");

  ProductInput edit = input("CAFE EXPRESSO", "8", "0", "2,50");
  edit.categoria = "BEBIDAS";
  ASSERT_TRUE(products::editProduct(f.productContext(), codigo, edit));
  EXPECT_EQ(f.count("Select Count(*) From Venda_Produtos Where Descrição='CAFE EXPRESSO' And Categoria='BEBIDAS'"), 1);
  EXPECT_EQ(f.count("Select Count(*) From Venda_ProdutosOti Where Descrição='CAFE EXPRESSO' And Categoria='BEBIDAS'"), 1);
  EXPECT_EQ(f.count("Select Count(*) From Venda_Produtos Where Descrição='CAFE'"), 0);
  double sold = -1;
  for (const StockLine& l : f.server->cash().stockList(f.server->cash().current()))
    if (l.descricao == "CAFE EXPRESSO") sold = l.quantidade;
  // The register's stock list reports the two sold units under the new name.
  EXPECT_EQ(sold, 2);

  // Editing keeps its own description and codes without calling them taken.
  f.prompt.clear();
  // Saving the same input again must not count the product's own description and codes as taken by
  // another product.
  EXPECT_TRUE(products::editProduct(f.productContext(), codigo, edit));
  EXPECT_TRUE(f.prompt.shown().isEmpty());
}

TEST(ProductCatalogue, RemovalAndTheMenuSwitchAskFirst) {
  ProductFixture f;
  const qint64 a = f.addProduct("A", "1", "1,00");
  const qint64 b = f.addProduct("B", "1", "1,00");
  f.prompt.answer(false);
  // A declined confirmation removes nothing.
  EXPECT_FALSE(products::removeProducts(f.productContext(), {a, b}));
  EXPECT_EQ(f.count("Select Count(*) From Produtos"), 3);
  f.prompt.answer(true);
  EXPECT_TRUE(products::removeProducts(f.productContext(), {a, b}));
  // Only the seed product is left.
  EXPECT_EQ(f.count("Select Count(*) From Produtos"), 1);
  f.prompt.answer(true);
  EXPECT_TRUE(products::setMenuForAll(f.productContext(), true));
  // The switch applies to every remaining product, here the seed alone.
  EXPECT_EQ(f.count("Select Count(*) From Produtos Where Cardapio=True"), 1);
  EXPECT_TRUE(f.prompt.showed("frmcadastro_produtos/MsgBox12"));
}

TEST(ProductCategories, ARenameReachesProductsSalesArchiveAndTheDefault) {
  ProductFixture f;
  const qint64 diversos = f.db().scalar("Select Codigo From Categoria Where Nome='DIVERSOS'").toLongLong();
  ASSERT_GT(diversos, 0);
  f.addProduct("CAFE", "10", "2,00");
  f.db().exec("Insert into Venda_Produtos (Codigo, Descrição, Categoria) values (1,'CAFE','DIVERSOS')");
  f.db().exec("Create Table Venda_ProdutosOti As Select * From Venda_Produtos");
  // Makes the renamed category the configured default, so the rename must also rewrite the config
  // entry.
  GravarINI(f.shop.shop().configIni(), "Categorias", "Padrao", "DIVERSOS");

  f.prompt.clear();
  // A name already present returns 0 and its message.
  EXPECT_EQ(products::addCategory(f.productContext(), "DIVERSOS"), 0);
  EXPECT_EQ(f.prompt.shown(), QStringList{"frmcadastro_categoria/MsgBox3"});
  ASSERT_TRUE(products::renameCategory(f.productContext(), diversos, "GERAL"));
  // The seed product is in the default category too, so two products move.
  EXPECT_EQ(f.count("Select Count(*) From Produtos Where Categoria='GERAL'"), 2);  // the seed product too
  EXPECT_EQ(f.count("Select Count(*) From Venda_Produtos Where Categoria='GERAL'"), 1);
  EXPECT_EQ(f.count("Select Count(*) From Venda_ProdutosOti Where Categoria='GERAL'"), 1);
  EXPECT_EQ(LerINI(f.shop.shop().configIni(), "Categorias", "Padrao"), "GERAL");
}

TEST(ProductCategories, RemovalMovesProductsAndSalesToTheChosenCategory) {
  ProductFixture f;
  const qint64 bebidas = products::addCategory(f.productContext(), "BEBIDAS");
  const qint64 doces = products::addCategory(f.productContext(), "DOCES");
  ProductInput in = input("SUCO", "1", "0", "1,00");
  in.categoria = "BEBIDAS";
  ASSERT_GT(products::addProduct(f.productContext(), in), 0);
  f.db().exec("Insert into Venda_Produtos (Codigo, Descrição, Categoria) values (1,'SUCO','BEBIDAS')");
  f.prompt.clear();
  // The target may not be one of those removed.
  EXPECT_FALSE(products::removeCategories(f.productContext(), {bebidas, doces}, "DOCES"));
  EXPECT_EQ(f.prompt.shown(), QStringList{"frmcadastro_categoria/MsgBox6"});
  f.prompt.answer(true);
  ASSERT_TRUE(products::removeCategories(f.productContext(), {bebidas}, "DOCES"));
  EXPECT_EQ(f.count("Select Count(*) From Produtos Where Categoria='DOCES'"), 1);
  EXPECT_EQ(f.count("Select Count(*) From Venda_Produtos Where Categoria='DOCES'"), 1);
  // Products and sale rows moved to the target before the category itself was deleted.
  EXPECT_EQ(f.count("Select Count(*) From Categoria Where Nome='BEBIDAS'"), 0);
}

}  // namespace
