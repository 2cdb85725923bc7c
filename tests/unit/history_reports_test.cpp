/*
 * Checks the history reports against a small fixed shop. HistoryReportsTest fills Log,
 * Venda_Produtos, Venda_Codigos and Programas_Utilizados before each test. Its run helper passes
 * every request through checkRequest first, and only then does a ReportRunner build the table, so
 * a refused request yields no table at all. The expected rows, counts and totals are worked out by
 * hand from those inserted rows, with comma decimals. Further tests cover refusals and their
 * prompt keys, the date-key indexes a run creates, cancellation, actions on the listed customers,
 * the prize draw, and the debt indexes before and after an upgrade.
 */
#include <gtest/gtest.h>

#include <QRegularExpression>

#include <set>

#include "reports/customer_actions.h"
#include "reports/prize_draw.h"
#include "reports/report_runner.h"
#include "store/database/upgrade.h"
#include "support/plan_recorder.h"
#include "support/shop_database.h"

namespace {

// Name stored on the session without a customer; the connected-customer report leaves it out, and
// drawEntries gets it among the placeholder names it is refused with.
const QString kNoCustomer = QStringLiteral("----------------------");

// A small shop over February and March 2026 (02/03 is a Monday), with one session across
// midnight, one without a customer, one with unreadable times and one with an impossible date.
class HistoryReportsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    db = makeShopDatabase(s.shop);
    // Every session shares one access code and status 'N', and times and money are stored as text,
    // so the 11/03 row ('25:00:00', 'xx', 'x') and the 31/02 row test how unreadable values and an
    // impossible date are handled.
    auto session = [&](const char* date, const char* from, const char* to, const char* time, const char* value,
                       const char* terminal, const char* type, const QString& name, const char* nick, bool paid,
                       const char* service, const char* discount) {
      db->exec(QStringLiteral("INSERT INTO Log (Codigo_Acesso, data, status, hora_i, hora_f, tempo_total, valor_total,"
                              " origem, Tipo_Codigo, Nome, Nick, Pagamento, \"Serviço\", Desconto)"
                              " VALUES ('000000000001', ?, 'N', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
               {date, from, to, time, value, terminal, type, name, nick, paid, service, discount});
    };
    session("02/03/2026", "10:00:00", "11:00:00", "01:00:00", "2,00", "T1", "I", "Ana", "ana", true, "Internet", "");
    // Crosses midnight and is unpaid with a 0,50 discount, giving Ana's connection debt of 3,00 -
    // 0,50 = 2,50; the weekly count puts it only in Monday's last period, and the weekly revenue
    // adds its 3,00 there.
    session("02/03/2026", "23:30:00", "00:30:00", "01:00:00", "3,00", "T1", "I", "Ana", "ana", false, "Jogos", "0,50");
    // Type E session: the average-time report lists it under its own code type, and Saturday's
    // weekly revenue stays 0,00 despite its 1,50.
    session("07/03/2026", "14:00:00", "14:30:00", "00:30:00", "1,50", "T2", "E", "Bruno", "bru", true, "Internet", "");
    // February and unpaid, so it appears only in all-date reports and in the connection debts,
    // which ignore the period.
    session("15/02/2026", "05:30:00", "06:30:00", "01:00:00", "2,00", "T2", "I", "Bruno", "bru", false, "Internet", "");
    session("10/03/2026", "19:00:00", "20:00:00", "01:00:00", "4,00", "T3", "I", kNoCustomer, "----", true, "Internet", "");
    session("11/03/2026", "25:00:00", "xx", "ab:cd:ef", "x", "T1", "I", "Carla", "car", true, "Internet", "");
    session("31/02/2026", "10:00:00", "11:00:00", "01:00:00", "1,00", "T3", "I", "Carla", "car", true, "Internet", "");

    // A Data_Pag of '-' marks an unpaid sale; the products-paid-in-March case counts sales 1 and 2
    // by payment date, Coca 2 + 1 = 3 for 6,00 + 3,00 = 9,00.
    auto sale = [&](int key, const char* date, const char* product, const char* quantity, const char* name,
                    const char* nick, bool walkIn, bool debt, const char* value, const char* discount,
                    const char* paidOn, const char* paidAt, const char* category) {
      db->exec(QStringLiteral("INSERT INTO Venda_Produtos (Codigo, Data, Hora, \"Descrição\", Quantidade, Nome, Nick,"
                              " Avulsa, Debito, Valor_Total, Desconto, Data_Pag, Hora_Pag, Categoria)"
                              " VALUES (?, ?, '10:00:00', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
               {key, date, product, quantity, name, nick, walkIn, debt, value, discount, paidOn, paidAt, category});
    };
    sale(1, "02/03/2026", "Coca", "2", "Ana", "ana", false, false, "6,00", "", "02/03/2026", "10:15:00", "Bebidas");
    sale(2, "03/03/2026", "Coca", "1", "------", "------", true, false, "3,00", "", "03/03/2026", "20:00:00", "Bebidas");
    // Bruno's product debt: 9,00 less the 1,00 discount gives the 8,00 of the product-debt case, 8
    // of 11 being 72,73%.
    sale(3, "04/03/2026", "Chips", "3", "Bruno", "bru", false, true, "9,00", "1,00", "-", "", "Salgados");
    // January debt, outside every March period yet still listed by the product-debt report, which
    // ignores the period: Ana's 3,00.
    sale(4, "05/01/2026", "Chips", "1", "Ana", "ana", false, true, "3,00", "", "-", "", "Salgados");

    // The nick stored is the name in lower case, so the walk-in row's nick is the dashes.
    auto codeSale = [&](int key, const char* date, const char* time, const char* name, const char* value,
                        bool walkIn, const char* discount) {
      db->exec(QStringLiteral("INSERT INTO Venda_Codigos (Codigo, Data, Hora, Codigo_Acesso, Nome, Nick, Valor, Avulsa,"
                              " Desconto) VALUES (?, ?, ?, '000000000002', ?, ?, ?, ?, ?)"),
               {key, date, time, name, QString::fromLatin1(name).toLower(), value, walkIn, discount});
    };
    // Ana's credit is 10,00 less 1,00, the 9,00 of the credit case; the walk-in code on 09/03 is
    // left out there but counts in Monday's third weekly-revenue column.
    codeSale(1, "02/03/2026", "09:00:00", "Ana", "10,00", false, "1,00");
    codeSale(2, "09/03/2026", "13:00:00", "------", "5,00", true, "");

    int key = 0;
    // The empty program name and the February Chrome row stay out of the March programs report,
    // leaving Steam 7 + Chrome 5 = 12.
    for (const auto& [program, accesses, date] :
         {std::tuple{"Chrome", 5, "02/03/2026"}, {"Steam", 7, "03/03/2026"}, {"Chrome", 4, "01/02/2026"},
          {"", 9, "02/03/2026"}})
      db->exec(QStringLiteral("INSERT INTO Programas_Utilizados (Codigo, Programa, Acessos, Data) VALUES (?, ?, ?, ?)"),
               {++key, program, accesses, date});
  }

  // Uses a both as the range start and as the month text, so Month cases put the month in a and
  // Range cases put start and end in a and b. A refusal by checkRequest returns nullopt, and the
  // refusal's key is then in s.prompt.shown().
  std::optional<ReportTable> run(ReportKind kind, PeriodMode mode, const char* a = "", const char* b = "",
                                 std::optional<QString> limit = {}, const char* threshold = "") {
    ReportRequest request{kind, mode, QString::fromUtf8(a), QString::fromUtf8(b), QString::fromUtf8(a), limit,
                          QString::fromUtf8(threshold)};
    const auto checked = checkRequest(request, db->regionalFormat(), s.prompt);
    if (!checked) return std::nullopt;
    ReportRunner runner(*db, s.language);
    return runner.run(*checked);
  }

  ShopDatabase s;
  std::unique_ptr<Database> db;
};

using Rows = std::vector<QStringList>;

// One expected report: the rows as displayed strings, plus the table's countText and totalText.
struct Case {
  const char* name;
  ReportKind kind;
  PeriodMode mode;
  const char* a;
  const char* b;
  std::optional<QString> limit;
  const char* threshold;
  Rows rows;
  const char* count;
  const char* total;
};

TEST_F(HistoryReportsTest, EachKindAgainstHandComputedFigures) {
  const PeriodMode all = PeriodMode::AllDates, month = PeriodMode::Month, range = PeriodMode::Range;
  // Worked figures: March terminals give T1 three sessions (two on 02/03, one on 11/03), 3 of 5 =
  // 60,00%; all dates add 15/02 for T2 and 31/02 for T3, 3 of 7 = 42,86%; the average time is (3 ×
  // 01:00:00 + 00:30:00) / 4 = 00:52:30; Monday's second revenue period is session 2,00 + product
  // 6,00 + code 10,00 = 18,00, and all seven takings sum to 33,00.
  const Case cases[] = {
      {"terminals in March", ReportKind::Terminais_Utilizados, month, "03/2026", "", {}, "",
       {{"1º", "T1", "3", "60,00%"}, {"2º", "T2", "1", "20,00%"}, {"3º", "T3", "1", "20,00%"}}, "5", "5"},
      {"terminals, top 1, the total still counts all", ReportKind::Terminais_Utilizados, month, "03/2026", "",
       QStringLiteral("1"), "", {{"1º", "T1", "3", "60,00%"}}, "5", "5"},
      {"terminals of every date (the impossible date counts as a row)", ReportKind::Terminais_Utilizados, all, "",
       "", {}, "", {{"1º", "T1", "3", "42,86%"}, {"2º", "T2", "2", "28,57%"}, {"3º", "T3", "2", "28,57%"}}, "7", "7"},
      {"terminals in a range", ReportKind::Terminais_Utilizados, range, "01/03/2026", "07/03/2026", {}, "",
       {{"1º", "T1", "2", "66,67%"}, {"2º", "T2", "1", "33,33%"}}, "3", "3"},
      {"services in March", ReportKind::Servicos_Utilizados, month, "03/2026", "", {}, "",
       {{"1º", "Internet", "4", "80,00%"}, {"2º", "Jogos", "1", "20,00%"}}, "5", "5"},
      {"connected customers: readable times only, no placeholder", ReportKind::Clientes_Conectados, month,
       "03/2026", "", {}, "",
       {{"1º", "Ana", "ana", "02:00:00", "80,00%"}, {"2º", "Bruno", "bru", "00:30:00", "20,00%"}}, "3", "02:30:00"},
      {"accumulated time of one hour or more", ReportKind::Tempo_Acumulado, month, "03/2026", "", {}, "01:00:00",
       {{"1º", "Ana", "ana", "02:00:00", "80,00%"}}, "3", "02:30:00"},
      {"connection consumption less discounts", ReportKind::Consumo_Conexao, month, "03/2026", "", {}, "",
       {{"1º", "Ana", "ana", "4,50", "100,00%"}, {"2º", "Carla", "car", "0,00", "0,00%"}}, "3", "4,50"},
      {"connection debts", ReportKind::Clientes_Debito_Conexao, month, "01/2020", "", {}, "",
       {{"1º", "Ana", "ana", "2,50", "55,56%"}, {"2º", "Bruno", "bru", "2,00", "44,44%"}}, "2", "4,50"},
      {"product debts", ReportKind::Clientes_Debito_Produto, range, "01/03/2026", "02/03/2026", {}, "",
       {{"1º", "Bruno", "bru", "8,00", "72,73%"}, {"2º", "Ana", "ana", "3,00", "27,27%"}}, "2", "11,00"},
      {"product consumption of every date, walk-ins left out", ReportKind::Consumo_Clientes, all, "", "", {}, "",
       {{"1º", "Ana", "ana", "9,00", "52,94%"}, {"2º", "Bruno", "bru", "8,00", "47,06%"}}, "3", "17,00"},
      {"products paid in March by quantity", ReportKind::Produtos_Vendidos_Quantidade, month, "03/2026", "", {}, "",
       {{"1º", "Coca", "3", "9,00", "100,00%"}}, "2", "3"},
      {"products by quantity", ReportKind::Produtos_Vendidos_Quantidade, all, "", "", {}, "",
       {{"1º", "Chips", "4", "11,00", "57,14%"}, {"2º", "Coca", "3", "9,00", "42,86%"}}, "4", "7"},
      {"products by sales", ReportKind::Produtos_Vendidos_Vendas, all, "", "", {}, "",
       {{"1º", "Chips", "2", "11,00", "50,00%"}, {"2º", "Coca", "2", "9,00", "50,00%"}}, "4", "4"},
      {"categories", ReportKind::Categorias_Vendidas, all, "", "", {}, "",
       {{"1º", "Bebidas", "2", "9,00", "50,00%"}, {"2º", "Salgados", "2", "11,00", "50,00%"}}, "4", "4"},
      {"programs in March", ReportKind::Programas_Utilizados, month, "03/2026", "", {}, "",
       {{"1º", "Steam", "7", "58,33%"}, {"2º", "Chrome", "5", "41,67%"}}, "2", "12"},
      {"credit bought", ReportKind::Consumo_Creditos, month, "03/2026", "", {}, "",
       {{"1º", "Ana", "ana", "9,00", "100,00%"}}, "1", "9,00"},
      {"average time per code type", ReportKind::Media_Conexao, month, "03/2026", "", {}, "",
       {{"Tempo livre (I)", "01:00:00", "3"}, {"Crédito pré-pago (E)", "00:30:00", "1"}}, "4", "00:52:30"},
      {"weekly number of sessions, midnight crossing in the last period", ReportKind::Analise_Semanal_Qtd, month,
       "03/2026", "", {}, "",
       {{"Domingo", "0", "0", "0", "0"},
        {"Segunda-feira", "0", "1", "0", "1"},
        {"Terça-feira", "0", "0", "0", "1"},
        {"Quarta-feira", "0", "0", "0", "0"},
        {"Quinta-feira", "0", "0", "0", "0"},
        {"Sexta-feira", "0", "0", "0", "0"},
        {"Sábado", "0", "0", "1", "0"}},
       "4", "4"},
      {"weekly revenue of sessions, paid products and codes", ReportKind::Analise_Semanal_Fin, month, "03/2026", "",
       {}, "",
       {{"Domingo", "0,00", "0,00", "0,00", "0,00"},
        {"Segunda-feira", "0,00", "18,00", "5,00", "3,00"},
        {"Terça-feira", "0,00", "0,00", "0,00", "7,00"},
        {"Quarta-feira", "0,00", "0,00", "0,00", "0,00"},
        {"Quinta-feira", "0,00", "0,00", "0,00", "0,00"},
        {"Sexta-feira", "0,00", "0,00", "0,00", "0,00"},
        {"Sábado", "0,00", "0,00", "0,00", "0,00"}},
       "7", "33,00"},
  };
  // customerActions must equal listsCustomers for the kind, and when set there is one listed
  // customer per row.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto table = run(c.kind, c.mode, c.a, c.b, c.limit, c.threshold);
    ASSERT_TRUE(table);
    EXPECT_EQ(table->rows, c.rows);
    EXPECT_EQ(table->countText, QString::fromUtf8(c.count));
    EXPECT_EQ(table->totalText, QString::fromUtf8(c.total));
    EXPECT_EQ(table->customerActions, listsCustomers(c.kind));
    if (table->customerActions) {
      EXPECT_EQ(table->customers.size(), c.rows.size());
    }
  }
  // No valid case may raise a prompt; the message lists the keys shown if one did.
  EXPECT_TRUE(s.prompt.shown().isEmpty()) << s.prompt.shown().join(u',').toStdString();
}

// The debt reports ignore the chosen period: a month and a range with no data at all must still
// give the all-dates rows and total.
TEST_F(HistoryReportsTest, DebtsAreTheSameWhateverThePeriod) {
  for (ReportKind kind : {ReportKind::Clientes_Debito_Conexao, ReportKind::Clientes_Debito_Produto}) {
    const auto all = run(kind, PeriodMode::AllDates);
    ASSERT_TRUE(all);
    EXPECT_FALSE(all->rows.empty());
    for (const auto& [mode, a, b] : {std::tuple{PeriodMode::Month, "07/1999", ""},
                                     {PeriodMode::Range, "01/01/2000", "02/01/2000"}}) {
      const auto other = run(kind, mode, a, b);
      ASSERT_TRUE(other);
      EXPECT_EQ(other->rows, all->rows);
      EXPECT_EQ(other->totalText, all->totalText);
    }
  }
}

TEST_F(HistoryReportsTest, RefusalsRunNothing) {
  struct Refusal {
    PeriodMode mode;
    const char* a;
    const char* b;
    std::optional<QString> limit;
    ReportKind kind;
    const char* threshold;
    const char* key;
  };
  // Each invalid request and the one prompt key it must show: an impossible start date, a missing
  // end, an end before the start, month 13, a limit of zero or not a number, and a threshold
  // without seconds.
  const Refusal refusals[] = {
      {PeriodMode::Range, "31/02/2026", "01/03/2026", {}, ReportKind::Terminais_Utilizados, "", "MsgBox20"},
      {PeriodMode::Range, "01/03/2026", "", {}, ReportKind::Terminais_Utilizados, "", "MsgBox21"},
      {PeriodMode::Range, "10/03/2026", "01/03/2026", {}, ReportKind::Terminais_Utilizados, "", "MsgBox22"},
      {PeriodMode::Month, "13/2026", "", {}, ReportKind::Terminais_Utilizados, "", "MsgBox24"},
      {PeriodMode::AllDates, "", "", QStringLiteral("0"), ReportKind::Terminais_Utilizados, "", "MsgBox25"},
      {PeriodMode::AllDates, "", "", QStringLiteral("dez"), ReportKind::Terminais_Utilizados, "", "MsgBox25"},
      {PeriodMode::AllDates, "", "", {}, ReportKind::Tempo_Acumulado, "1:00", "MsgBox26"},
  };
  for (const Refusal& r : refusals) {
    SCOPED_TRACE(r.key);
    // Cleared so that each case sees only its own prompt.
    s.prompt.clear();
    EXPECT_FALSE(run(r.kind, r.mode, r.a, r.b, r.limit, r.threshold));
    EXPECT_EQ(s.prompt.shown(), QStringList{QStringLiteral("frmauxiliar_administrativo/") + QString::fromLatin1(r.key)});
  }
  // Nothing ran: the date-key indexes a run makes first are not there.
  EXPECT_TRUE(db->scalar(QStringLiteral("SELECT name FROM sqlite_master WHERE name LIKE '%DateKey%'")).isNull());
}

// The Month run creates indexes on DateKey(column, 1); the query plans checked next must use them
// for Log.data and for Venda_Produtos.Data_Pag.
TEST_F(HistoryReportsTest, PeriodFiltersUseTheDateKeyIndexesOfTheShopsOrder) {
  ASSERT_TRUE(run(ReportKind::Terminais_Utilizados, PeriodMode::Month, "03/2026"));
  const auto plan = [&](const QString& sql) {
    QStringList steps;
    for (const Row& r : db->query(QStringLiteral("EXPLAIN QUERY PLAN ") + sql)) steps << r.text(QStringLiteral("detail"));
    return steps.join(u';');
  };
  EXPECT_TRUE(plan(QStringLiteral("SELECT Count(*) FROM Log WHERE Codigo > 0 AND DateKey(data, 1) BETWEEN 20260301 AND 20260331"))
                  .contains(QStringLiteral("Log_data_DateKey1")));
  EXPECT_TRUE(plan(QStringLiteral("SELECT Count(*) FROM Venda_Produtos WHERE DateKey(Data_Pag, 1) BETWEEN 1 AND 2"))
                  .contains(QStringLiteral("Venda_Produtos_Data_Pag_DateKey1")));

  // After the shop's order becomes month first (the stored dates rewritten with it), the next
  // report builds the indexes of that order and drops the others.
  db->exec(QStringLiteral("UPDATE Log SET data = substr(data, 4, 3) || substr(data, 1, 3) || substr(data, 7)"));
  // The UPDATE above turns 02/03/2026 into 03/02/2026; with this format the shop reads month
  // first, so the range below is the same week as 01/03 to 07/03 and must again count 3.
  db->setRegionalFormat(RegionalFormat{u',', u'.', false});
  const auto table = run(ReportKind::Terminais_Utilizados, PeriodMode::Range, "03/01/2026", "03/07/2026");
  ASSERT_TRUE(table);
  EXPECT_EQ(table->countText, QStringLiteral("3"));
  // The run built the DateKey0 index and removed DateKey1.
  EXPECT_FALSE(db->scalar(QStringLiteral("SELECT 1 FROM sqlite_master WHERE name = 'Log_data_DateKey0'")).isNull());
  EXPECT_TRUE(db->scalar(QStringLiteral("SELECT 1 FROM sqlite_master WHERE name = 'Log_data_DateKey1'")).isNull());
}

// cancel() before run() makes run return nothing, even for a default request that checkRequest
// accepts.
TEST_F(HistoryReportsTest, ACancelledRunGivesNothing) {
  ReportRunner runner(*db, s.language);
  runner.cancel();
  const auto checked = checkRequest(ReportRequest{}, db->regionalFormat(), s.prompt);
  ASSERT_TRUE(checked);
  EXPECT_FALSE(runner.run(*checked));
}

TEST_F(HistoryReportsTest, CustomerActionsOnTheListedNames) {
  // Ana has a full address and mail, Bruno only empty fields, and O'Hara puts an apostrophe into
  // the names that are looked up.
  db->exec(QStringLiteral("INSERT INTO Grupo_Clientes (Codigo, Grupo, Desconto) VALUES (1, 'NORMAL', '0'), (2, 'VIP', '10')"));
  db->exec(QStringLiteral("INSERT INTO Clientes (Codigo, Nome, Rua, Numero, Bairro, Cidade, UF, CEP, E_mail, Grupo)"
                          " VALUES (1, 'Ana', 'Rua A', '10', 'Centro', 'Recife', 'PE', '50000-000', 'ana@x.br', 'NORMAL'),"
                          " (2, 'Bruno', '', '', '', '', '', '', '', 'NORMAL'),"
                          " (3, 'O''Hara', 'Rua B', '2', '', 'Natal', 'RN', '', 'oh@x.br', 'NORMAL')"));
  const std::vector<ListedCustomer> listed{{"Ana", "ana"}, {"Bruno", "bru"}, {"O'Hara", "oh"}};

  // Labels and cards go to the listed names found in Clientes; labels only to those with an address.
  auto namesOf = [](const std::vector<customers::Customer>& found) {
    QStringList n;
    for (const customers::Customer& c : found) n << c.nome;
    return n;
  };
  // With true, Bruno drops out for lack of an address; with false only the absent Nobody is
  // dropped.
  EXPECT_EQ(namesOf(customer_actions::registered(*db, listed, true, s.prompt)), (QStringList{"Ana", "O'Hara"}));
  EXPECT_EQ(namesOf(customer_actions::registered(*db, {{"Bruno", "bru"}, {"Nobody", ""}}, false, s.prompt)),
            QStringList{"Bruno"});
  // Each empty result below shows one prompt: MsgBox13 when no listed name has an address,
  // MsgBox31 when none is in Clientes, MsgBox12 for an empty list.
  s.prompt.clear();
  EXPECT_TRUE(customer_actions::registered(*db, {{"Bruno", "bru"}}, true, s.prompt).empty());
  EXPECT_TRUE(customer_actions::registered(*db, {{"Nobody", ""}}, false, s.prompt).empty());
  EXPECT_TRUE(customer_actions::registered(*db, {}, false, s.prompt).empty());
  EXPECT_EQ(s.prompt.shown(), (QStringList{"frmauxiliar_administrativo/MsgBox13", "frmauxiliar_administrativo/MsgBox31",
                                           "frmauxiliar_administrativo/MsgBox12"}));
  // Only the listed customers with a mail, joined by ';'.
  EXPECT_EQ(customer_actions::mailList(*db, listed, s.prompt), QStringLiteral("ana@x.br;oh@x.br"));

  s.prompt.clear();
  // Bruno has no mail, giving MsgBox19; besides Ana the draw list holds only placeholders and a
  // blank, and drawEntries refuses it with MsgBox23.
  EXPECT_FALSE(customer_actions::mailList(*db, {{"Bruno", "bru"}}, s.prompt));
  EXPECT_FALSE(customer_actions::drawEntries({{"Ana", "ana"}, {kNoCustomer, ""}, {"------", ""}, {" ", ""}}, s.prompt));
  EXPECT_EQ(s.prompt.shown(), (QStringList{"frmauxiliar_administrativo/MsgBox19", "frmauxiliar_administrativo/MsgBox23"}));

  // The group change: refused for an unknown group, asked, then one transaction for the list.
  const QStringList names{"Ana", "O'Hara"};
  s.prompt.clear();
  // OURO is not in Grupo_Clientes: only MsgBox7 is shown and nothing changes.
  EXPECT_FALSE(customer_actions::changeGroup(*db, names, "OURO", s.prompt));
  EXPECT_FALSE(customer_actions::changeGroup(*db, names, "VIP", s.prompt));  // answered no
  s.prompt.answer(true);
  // After the yes, MsgBox8 is asked again and MsgBox10 follows; Bruno, not in the list, stays
  // NORMAL.
  EXPECT_TRUE(customer_actions::changeGroup(*db, names, "VIP", s.prompt));
  EXPECT_EQ(s.prompt.shown(), (QStringList{"frmauxiliar_administrativo/MsgBox7", "frmauxiliar_administrativo/MsgBox8",
                                           "frmauxiliar_administrativo/MsgBox8", "frmauxiliar_administrativo/MsgBox10"}));
  EXPECT_EQ(db->scalar(QStringLiteral("SELECT group_concat(Nome || '=' || Grupo, ',') FROM (SELECT * FROM Clientes ORDER BY Codigo)"))
                .toString(),
            QStringLiteral("Ana=VIP,Bruno=NORMAL,O'Hara=VIP"));
}

// For each of 200 seeds all 20 entries are drawn without a repeat until remaining() is 0, and
// across the seeds every entry wins the first draw at least once.
TEST(PrizeDrawTest, NeverRepeatsAWinnerAndReachesEveryone) {
  std::vector<ListedCustomer> entries;
  for (int i = 0; i < 20; ++i) entries.push_back({QStringLiteral("C%1").arg(i), {}});
  std::set<QString> firstWinners;
  for (unsigned seed = 0; seed < 200; ++seed) {
    std::seed_seq seq{seed};
    PrizeDraw draw(entries, seq);
    std::set<QString> seen;
    while (const auto winner = draw.draw()) EXPECT_TRUE(seen.insert(winner->name).second);
    EXPECT_EQ(seen.size(), entries.size());
    EXPECT_EQ(draw.remaining(), 0);
    firstWinners.insert(draw.winners().front().name);
  }
  EXPECT_EQ(firstWinners.size(), entries.size()) << "every entry can win the first draw";
}


// On a database as the server creates it, and on one whose upgrade adds the indexes, the two
// debt reports read only the index of the unpaid rows, never the whole table.
TEST(DebtReportIndexTest, DebtReportsReadOnlyTheUnpaidRows) {
  ShopDatabase s;
  Database& db = s.open();
  // One unpaid session (Pagamento 0) and one sale with Debito 1 and Data_Pag '-', so each debt
  // report has exactly one row.
  db.exec(QStringLiteral("INSERT INTO Log (Codigo_Acesso, data, status, hora_i, hora_f, tempo_total, valor_total,"
                         " origem, Tipo_Codigo, Nome, Nick, Pagamento) VALUES ('000000000001', '02/03/2026', 'N',"
                         " '10:00:00', '11:00:00', '01:00:00', '2,00', 'T1', 'I', 'Ana', 'ana', 0)"));
  db.exec(QStringLiteral("INSERT INTO Venda_Produtos (Codigo, Data, Hora, \"Descrição\", Quantidade, Nome, Nick, Avulsa,"
                         " Debito, Valor_Total, Desconto, Data_Pag) VALUES (1, '02/03/2026', '10:00:00', 'Coca', '1',"
                         " 'Ana', 'ana', 0, 1, '3,00', '', '-')"));
  const struct {
    ReportKind kind;
    const char* table;
    const char* index;
  } debts[] = {{ReportKind::Clientes_Debito_Conexao, "Log", "COVERING INDEX Log_Debito"},
               {ReportKind::Clientes_Debito_Produto, "Venda_Produtos", "COVERING INDEX Venda_Produtos_Debito"}};
  // The first pass uses the indexes the database is created with; the second drops them, so
  // Atualizar_Banco must create them again.
  for (const bool upgraded : {false, true}) {
    if (upgraded) {
      db.exec(QStringLiteral("DROP INDEX Log_Debito"));
      db.exec(QStringLiteral("DROP INDEX Venda_Produtos_Debito"));
      Atualizar_Banco(db, s.context());
    }
    for (const auto& d : debts) {
      SCOPED_TRACE(std::string(d.index) + (upgraded ? " after the upgrade" : " when created"));
      // Plans of the queries run while the recorder lives are collected; plans(table) must hold
      // two for the table, the total and the grouped query, both naming the covering index.
      PlanRecorder recorder(db);
      ReportRequest request;
      request.kind = d.kind;
      const auto checked = checkRequest(request, db.regionalFormat(), s.prompt);
      ASSERT_TRUE(checked);
      const auto table = ReportRunner(db, s.language).run(*checked);
      ASSERT_TRUE(table);
      EXPECT_EQ(table->rows.size(), 1u);
      const QStringList plans = recorder.plans(QString::fromLatin1(d.table));
      ASSERT_EQ(plans.size(), 2) << "the total and the grouped query";
      for (const QString& plan : plans) EXPECT_TRUE(plan.contains(QString::fromLatin1(d.index))) << plan.toStdString();
    }
  }
}

}  // namespace
