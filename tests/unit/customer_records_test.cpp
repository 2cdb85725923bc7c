/*
 * Tests the customer record functions. check validates a Customer, and add, edit, remove, the
 * birthday and age lookups, blocks, group limits and debt then work on the stored rows.
 * addCustomer expects each record to pass check before adding it and returns the new code, so test
 * data goes through the same validation. Empty fields are stored as fixed placeholders, which the
 * uniqueness rules and lookups take into account. A last standalone test checks that queries on
 * Log use the Log_Nome index and that ensureNameIndexes recreates it.
 */
#include <gtest/gtest.h>

#include "store/config/settings.h"
#include "store/customers/customer_blocks.h"
#include "store/customers/customer_dates.h"
#include "store/customers/customer_records.h"
#include "store/customers/name_indexes.h"
#include "support/code_fixture.h"

namespace {

using customers::Check;
using customers::Customer;

class CustomerRecords : public ::testing::Test {
 protected:
  Database& db() { return f.server->database(); }
  const RegionalFormat& regional() { return f.server->regional(); }
  qint64 addCustomer(const QString& nome, const QString& nick = {}, const QString& documento = {}) {
    Customer c;
    c.nome = nome;
    c.nick = nick;
    c.documento = documento;
    // A failed check is reported but the record is still added, so later expectations can show
    // what went wrong.
    EXPECT_EQ(customers::check(db(), c, regional()), Check::Ok) << nome.toStdString();
    return customers::add(db(), c);
  }
  int count(const QString& sql, const Params& params = {}) { return f.count(sql, params); }

  CodeFixture f;
};

TEST_F(CustomerRecords, EmptyFieldsAreStoredAsTheirPlaceholders) {
  const qint64 codigo = addCustomer(QStringLiteral("Ana Souza"));
  const auto c = customers::findByCode(db(), codigo);
  ASSERT_TRUE(c);
  EXPECT_EQ(c->nome, u"Ana Souza");
  // Each empty field comes back as its placeholder: "------" for text, 01/01/1900 for the date,
  // 00.000-000 for the postcode, "--" for the state and NENHUM for the group.
  EXPECT_EQ(c->rua, u"------");
  EXPECT_EQ(c->nick, u"------");
  EXPECT_EQ(c->dataNasc, u"01/01/1900");
  EXPECT_EQ(c->cep, u"00.000-000");
  EXPECT_EQ(c->uf, u"--");
  EXPECT_EQ(c->grupo, u"NENHUM");
}

TEST_F(CustomerRecords, NamesRealNicksAndDocumentsAreUnique) {
  addCustomer(QStringLiteral("Ana"), {}, QStringLiteral("123"));
  // Bia has no nick, like Ana, so both store "------". Uniqueness ignores that placeholder.
  addCustomer(QStringLiteral("Bia"));  // "------" twice is allowed
  addCustomer(QStringLiteral("Caio"), QStringLiteral("caio"));
  // Each case sets only these fields on a fresh Customer. 31/02/2000 is no real date, and
  // 12345-678 lacks the dot of the 00.000-000 form. An explicit "------" nick is accepted like an
  // empty one.
  struct Case {
    const char* nome;
    const char* nick;
    const char* documento;
    const char* cep;
    const char* nasc;
    Check expected;
  } cases[] = {
      {"", "", "", "", "", Check::NoName},
      {"  ", "", "", "", "", Check::NoName},
      {"Ana", "", "", "", "", Check::NameTaken},
      {"Davi", "caio", "", "", "", Check::NickTaken},
      {"Davi", "------", "", "", "", Check::Ok},
      {"Davi", "", "123", "", "", Check::DocumentTaken},
      {"Davi", "", "", "", "31/02/2000", Check::BadDate},
      {"Davi", "", "", "12345-678", "", Check::BadPostcode},
      {"Davi", "davi", "456", "12.345-678", "05/06/2001", Check::Ok},
  };
  for (const Case& c : cases) {
    Customer x;
    x.nome = QString::fromUtf8(c.nome);
    x.nick = QString::fromUtf8(c.nick);
    x.documento = QString::fromUtf8(c.documento);
    x.cep = QString::fromUtf8(c.cep);
    x.dataNasc = QString::fromUtf8(c.nasc);
    EXPECT_EQ(customers::check(db(), x, regional()), c.expected) << c.nome << "/" << c.nick << "/" << c.documento;
  }
  // Editing a customer does not find its own name, nick or document taken.
  auto caio = customers::find(db(), QStringLiteral("Caio"));
  ASSERT_TRUE(caio);
  // Passing the customer's own code leaves its row out of the name, nick and document checks.
  EXPECT_EQ(customers::check(db(), *caio, regional(), caio->codigo), Check::Ok);
}

TEST_F(CustomerRecords, SequentialNickFollowsTheLargestNumber) {
  // With no numeric nick the sequence starts at 1. After "7" and "abc" it is 8, so nicks that are
  // not numbers are ignored.
  EXPECT_EQ(customers::Nick_Sequencial(db()), u"1");
  addCustomer(QStringLiteral("Ana"), QStringLiteral("7"));
  addCustomer(QStringLiteral("Bia"), QStringLiteral("abc"));
  EXPECT_EQ(customers::Nick_Sequencial(db()), u"8");

  // With Nick/Sequencia on and a default group set, newCustomer takes the next number as nick, the
  // default group, and the city, state and postcode from the Empresa row.
  f.server->settings().write(QStringLiteral("Nick"), QStringLiteral("Sequencia"), QStringLiteral("1"));
  f.server->settings().write(QStringLiteral("Grupo Clientes"), QStringLiteral("Padrao"), QStringLiteral("VIP"));
  db().exec("Insert into Empresa (Codigo, Cidade, UF, CEP) values (1,'Recife','PE','50.000-000')");
  const Customer fresh = customers::newCustomer(db(), f.server->settings());
  EXPECT_EQ(fresh.nick, u"8");
  EXPECT_EQ(fresh.grupo, u"VIP");
  EXPECT_EQ(fresh.cidade, u"Recife");
  EXPECT_EQ(fresh.uf, u"PE");
  EXPECT_EQ(fresh.cep, u"50.000-000");
}

TEST_F(CustomerRecords, RenameMovesEverythingThatStoresTheName) {
  const qint64 codigo = addCustomer(QStringLiteral("Ana"), QStringLiteral("ana"));
  // Each of these tables holds a row naming the customer. In Log the key column is spelled
  // "codigo".
  const char* tables[] = {"Links", "Lista_Espera", "Log", "Clientes_Bloqueados", "Monitor_Impressao", "Venda_Codigos",
                          "Venda_Produtos"};
  for (const char* t : tables) {
    const QString table = QString::fromLatin1(t);
    const QString key = table == u"Log" ? QStringLiteral("codigo") : QStringLiteral("Codigo");
    db().exec(QStringLiteral("Insert into %1 (%2, Nome) values (5, 'Ana')").arg(table, key));
  }
  auto ana = customers::findByCode(db(), codigo);
  ana->nome = QStringLiteral("Ana Maria");
  // One edit renames the customer in every listed table, not only in Clientes.
  customers::edit(db(), *ana);
  for (const char* t : tables) {
    EXPECT_EQ(count(QStringLiteral("Select Count(*) From %1 Where Nome='Ana Maria'").arg(QString::fromLatin1(t))), 1) << t;
    EXPECT_EQ(count(QStringLiteral("Select Count(*) From %1 Where Nome='Ana'").arg(QString::fromLatin1(t))), 0) << t;
  }
  EXPECT_TRUE(customers::find(db(), QStringLiteral("Ana Maria")));

  // A failure on the way leaves every table as it was.
  db().exec("Create Trigger fail_rename Before Update On Venda_Produtos Begin Select Raise(Abort, 'disk'); End");
  ana = customers::findByCode(db(), codigo);
  ana->nome = QStringLiteral("Ana Clara");
  EXPECT_THROW(customers::edit(db(), *ana), DatabaseError);
  EXPECT_EQ(count("Select Count(*) From Log Where Nome='Ana Maria'"), 1);
  EXPECT_TRUE(customers::find(db(), QStringLiteral("Ana Maria")));
}

TEST_F(CustomerRecords, DeletingACustomerDeletesItsCodesButKeepsItsHistory) {
  addCustomer(QStringLiteral("Ana"));
  addCustomer(QStringLiteral("Bia"));
  f.addCode("000000000001", "5,00", "E", true, true);
  f.addCode("000000000002", "5,00", "E", true, true);
  db().exec("Insert into Links (Codigo, Nome, Codigo_Acesso) values (1,'Ana','000000000001')");
  db().exec("Insert into Links (Codigo, Nome, Codigo_Acesso) values (2,'Bia','000000000002')");
  db().exec("Insert into Log (Nome, valor_total) values ('Ana','3,00')");
  db().exec("Insert into Venda_Produtos (Codigo, Nome, Valor_Total) values (1,'Ana','2,00')");
  // remove takes a list of names. Ana's access code and link are deleted, her Log and sales rows
  // stay as history, and Bia's code is untouched.
  customers::remove(db(), {QStringLiteral("Ana")});
  EXPECT_FALSE(customers::find(db(), QStringLiteral("Ana")));
  EXPECT_EQ(count("Select Count(*) From Codigo_Acesso Where Codigo_Acesso='000000000001'"), 0);
  EXPECT_EQ(count("Select Count(*) From Links Where Nome='Ana'"), 0);
  EXPECT_EQ(count("Select Count(*) From Log Where Nome='Ana'"), 1);
  EXPECT_EQ(count("Select Count(*) From Venda_Produtos Where Nome='Ana'"), 1);
  EXPECT_EQ(count("Select Count(*) From Codigo_Acesso Where Codigo_Acesso='000000000002'"), 1);
}

TEST_F(CustomerRecords, BirthdaysAndAges) {
  Customer c;
  c.nome = QStringLiteral("Ana");
  c.dataNasc = QStringLiteral("14/03/2000");
  customers::add(db(), c);
  c.nome = QStringLiteral("Bia");
  c.dataNasc = QStringLiteral("29/02/2004");
  customers::add(db(), c);
  c.nome = QStringLiteral("Caio");
  c.dataNasc = {};
  customers::add(db(), c);
  const QDate today(2026, 3, 14);
  EXPECT_TRUE(customers::Aniversariante(db(), QStringLiteral("Ana"), today, regional()));
  EXPECT_FALSE(customers::Aniversariante(db(), QStringLiteral("Ana"), today.addDays(1), regional()));
  // Bia was born on 29/02, so 28/02 of the non-leap year 2026 counts as her birthday.
  EXPECT_TRUE(customers::Aniversariante(db(), QStringLiteral("Bia"), QDate(2026, 2, 28), regional()));
  // Without a birth date there is no birthday and no age.
  EXPECT_FALSE(customers::Aniversariante(db(), QStringLiteral("Caio"), QDate(2026, 1, 1), regional()));
  // Age rises on the birthday itself: 26 on 14/03/2026 and 25 the day before.
  EXPECT_EQ(customers::Idade_Cliente(db(), QStringLiteral("Ana"), today, regional()), 26);
  EXPECT_EQ(customers::Idade_Cliente(db(), QStringLiteral("Ana"), today.addDays(-1), regional()), 25);
  EXPECT_FALSE(customers::Idade_Cliente(db(), QStringLiteral("Caio"), today, regional()));
}

TEST_F(CustomerRecords, BlocksAndDebtLimits) {
  addCustomer(QStringLiteral("Ana"), QStringLiteral("ana"));
  // A second block on the same name or code returns false. The reason may be left empty.
  EXPECT_TRUE(customers::blockCustomer(db(), QStringLiteral("Ana"), {}));
  EXPECT_FALSE(customers::blockCustomer(db(), QStringLiteral("Ana"), QStringLiteral("again")));
  EXPECT_TRUE(customers::blockCode(db(), QStringLiteral("000000000009"), QStringLiteral("lost")));
  EXPECT_FALSE(customers::blockCode(db(), QStringLiteral("000000000009"), {}));
  EXPECT_TRUE(customers::isBlocked(db(), QStringLiteral("Ana")));
  EXPECT_TRUE(customers::isBlocked(db(), QString(), QStringLiteral("000000000009")));
  // "-" matches neither a blocked name nor a blocked code.
  EXPECT_FALSE(customers::isBlocked(db(), QStringLiteral("-")));
  const auto rows = customers::blocks(db());
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[1].nick, u"ana");
  // Ana's block, added without a reason, lists her nick and a dashed placeholder reason.
  EXPECT_EQ(rows[1].motivo, u"-----------");
  customers::unblock(db(), rows[1].codigo);
  EXPECT_FALSE(customers::isBlocked(db(), QStringLiteral("Ana")));
  customers::unblockAll(db());
  EXPECT_TRUE(customers::blocks(db()).empty());

  db().exec("Update Clientes Set Grupo='VIP' Where Nome='Ana'");
  // A group can hold only one limit, so 10 is kept and listed as 10,00. A group with no limit
  // gives an empty Limite_Grupo.
  EXPECT_TRUE(customers::addGroupLimit(db(), QStringLiteral("VIP"), 10, regional()));
  EXPECT_FALSE(customers::addGroupLimit(db(), QStringLiteral("VIP"), 20, regional()));
  EXPECT_EQ(customers::groupLimits(db()).front().valor, u"10,00");
  EXPECT_EQ(customers::Limite_Grupo(db(), QStringLiteral("VIP")), 10.0);
  EXPECT_FALSE(customers::Limite_Grupo(db(), QStringLiteral("NENHUM")));

  // Traced: the unpaid Log entry of 8,00 plus the sale on debt of 3,00 minus 0,50 discount gives
  // 10.5.
  db().exec("Insert into Log (Nome, Tipo_Codigo, Pagamento, valor_total, Desconto) values ('Ana','I',0,'8,00','0,00')");
  db().exec("Insert into Venda_Produtos (Codigo, Nome, Debito, Valor_Total, Desconto) values (1,'Ana',1,'3,00','0,50')");
  EXPECT_DOUBLE_EQ(customers::openDebt(db(), QStringLiteral("Ana")), 10.5);
  // While Bloqueio Clientes/Ativo is off, debt is never above the limit.
  EXPECT_FALSE(customers::debtAboveLimit(db(), f.server->settings(), QStringLiteral("Ana")));  // switch off
  f.server->settings().write(QStringLiteral("Bloqueio Clientes"), QStringLiteral("Ativo"), QStringLiteral("1"));
  // Once the switch is on, 10.5 exceeds VIP's limit of 10. With the limit removed, there is
  // nothing left to exceed.
  EXPECT_TRUE(customers::debtAboveLimit(db(), f.server->settings(), QStringLiteral("Ana")));
  customers::removeGroupLimit(db(), customers::groupLimits(db()).front().codigo);
  EXPECT_FALSE(customers::debtAboveLimit(db(), f.server->settings(), QStringLiteral("Ana")));
}

}  // namespace

namespace {

TEST(CustomerNameIndexes, TheQuestionsAboutOneCustomerUseThem) {
  CodeFixture f;
  Database& db = f.server->database();
  QString plan;
  // The detail column of EXPLAIN QUERY PLAN names the index SQLite picks, so this shows Log_Nome
  // serves the per-customer sum.
  for (const Row& r : db.query("EXPLAIN QUERY PLAN Select Sum(CCur(Valor_Total)) From Log Where Nome=? And Tipo_Codigo='I'",
                               {QStringLiteral("Ana")}))
    plan += r.text("detail");
  EXPECT_TRUE(plan.contains("Log_Nome")) << plan.toStdString();
  // A table rebuilt without them gets them back at the next start.
  db.exec("DROP INDEX Log_Nome");
  customers::ensureNameIndexes(db);
  EXPECT_EQ(f.count("Select Count(*) From sqlite_master Where type='index' And name='Log_Nome'"), 1);
}

}  // namespace
