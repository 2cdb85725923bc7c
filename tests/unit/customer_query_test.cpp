/*
 * Tests customers::Pesquisar filtering and the bulk helpers that work on its result. SetUp inserts
 * three customers who differ in nick, group, authorisation, e-mail and birth date; Carla holds the
 * "------" and 01/01/1900 placeholders. names() runs a search against the fixed day 14/03/2026 and
 * keeps only the names, in result order, so each expectation pins both the matches and their
 * order.
 */
#include <gtest/gtest.h>

#include "store/customers/customer_query.h"
#include "support/code_fixture.h"

namespace {

using customers::QueryFilter;

class CustomerQuery : public ::testing::Test {
 protected:
  void SetUp() override {
    Database& db = f.server->database();
    db.exec("Insert into Clientes (Codigo, Nome, Nick, Grupo, E_mail, Data_Nasc, Autorizado) values "
            "(1,'Ana Souza','ana','VIP','ana@mail.com','14/03/2000',1),"
            "(2,'Bruno Lima','zeca','NORMAL','bruno@mail.com','15/03/2010',0),"
            "(3,'Carla Dias','carla','VIP','------','01/01/1900',0)");
  }
  QStringList names(const QueryFilter& filter) {
    QStringList out;
    for (const auto& c : customers::Pesquisar(f.server->database(), filter, QDate(2026, 3, 14), f.server->regional()))
      out << c.nome;
    return out;
  }
  CodeFixture f;
};

TEST_F(CustomerQuery, Filters) {
  QueryFilter all;
  EXPECT_EQ(names(all), (QStringList{"Ana Souza", "Bruno Lima", "Carla Dias"}));
  QueryFilter byNick;
  byNick.byNick = true;
  // By nick the order is ana, carla, zeca. The prefix is then matched against the nick, so "z"
  // finds only Bruno.
  EXPECT_EQ(names(byNick), (QStringList{"Ana Souza", "Carla Dias", "Bruno Lima"}));
  byNick.prefix = "z";
  EXPECT_EQ(names(byNick), QStringList{"Bruno Lima"});
  QueryFilter prefix;
  // "c" matches "Carla" in upper case. "%" matches nothing, so it is taken literally.
  prefix.prefix = "c";  // case does not matter, "%" and "_" are no wildcards
  EXPECT_EQ(names(prefix), QStringList{"Carla Dias"});
  prefix.prefix = "%";
  EXPECT_EQ(names(prefix), QStringList{});
  QueryFilter mail;
  mail.email = "bruno@";
  EXPECT_EQ(names(mail), QStringList{"Bruno Lima"});
  QueryFilter group;
  group.group = "VIP";
  group.authorised = QueryFilter::Authorised::No;
  EXPECT_EQ(names(group), QStringList{"Carla Dias"});
  QueryFilter ages;
  // Traced: Bruno, born 15/03/2010, is still 15 on 14/03/2026 and fails "older than 15". Ana, at
  // 26, passes.
  ages.olderThan = 15;  // Bruno is 15 until tomorrow; Carla has no birth date
  EXPECT_EQ(names(ages), QStringList{"Ana Souza"});
  ages.olderThan = std::nullopt;
  // Ana turns 26 on this very day, so she is not under 26. Bruno, at 15, is. Carla's placeholder
  // date matches neither filter.
  ages.youngerThan = 26;
  EXPECT_EQ(names(ages), QStringList{"Bruno Lima"});
}

TEST_F(CustomerQuery, BulkChangesMailListDrawLabelsAndCards) {
  Database& db = f.server->database();
  customers::changeGroup(db, {"Ana Souza", "Bruno Lima"}, "ESTUDANTE");
  EXPECT_EQ(f.count("Select Count(*) From Clientes Where Grupo='ESTUDANTE'"), 2);
  customers::authorise(db, {"Carla Dias"}, true);
  customers::authorise(db, {"Ana Souza"}, false);
  // After Carla is authorised and Ana is not, only one row has Autorizado=1.
  EXPECT_EQ(f.count("Select Count(*) From Clientes Where Autorizado=1"), 1);

  const auto all = customers::Pesquisar(db, {}, QDate(2026, 3, 14), f.server->regional());
  // Carla's "------" address is left out, and the addresses are joined with "; ".
  EXPECT_EQ(customers::mailList(all), "ana@mail.com; bruno@mail.com");
  // The random source picks by position: 0.99 gives the last of the three, 0.0 the first, and an
  // empty list gives nullptr.
  EXPECT_EQ(customers::drawWinner(all, [] { return 0.99; })->nome, "Carla Dias");
  EXPECT_EQ(customers::drawWinner(all, [] { return 0.0; })->nome, "Ana Souza");
  EXPECT_EQ(customers::drawWinner({}, [] { return 0.5; }), nullptr);

  customers::Customer c = all.front();
  c.rua = "Rua das Flores";
  c.numero = "12";
  c.complemento = "ap 3";
  c.bairro = "------";
  c.cep = "50.000-000";
  c.cidade = "Recife";
  c.uf = "PE";
  // The "------" neighbourhood is skipped. The last line puts two spaces between the postcode and
  // city/state.
  EXPECT_EQ(customers::addressLabel(c), (QStringList{"Ana Souza", "Rua das Flores, 12 - ap 3", "50.000-000  Recife/PE"}));

  // Without an Empresa row there are no card lines. With one, Ana's code 1 becomes the company COD
  // plus a three-digit padded number, "LR-001".
  EXPECT_FALSE(customers::cardLines(db, c));
  db.exec("Insert into Empresa (Codigo, Nome_Fantasia, COD) values (1,'Lan Rápida','LR')");
  EXPECT_EQ(*customers::cardLines(db, c), (QStringList{"Lan Rápida", "LR-001", "Ana Souza", "ana"}));
}

}  // namespace
