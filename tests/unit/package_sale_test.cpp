/*
 * Drives the package module through the test fixture's database and prompt: defining packages,
 * selling one to a customer or to a code, listing and removing sold rows, and expiring them. SetUp
 * gives every test the same start (one customer, an unlinked code, a code linked to that customer,
 * and two packages), then clears the prompt log so each assertion sees only the message keys its
 * own calls showed. The prompt also supplies the operator's queued yes answers; without one
 * queued, the operator's answer is no. Sales are built by toAna and checked in Venda_Produtos,
 * Clientes_Pacotes and the current register's totals.
 */
#include <gtest/gtest.h>

#include "charging/discounts/discounts.h"
#include "charging/packages/package_catalogue.h"
#include "charging/packages/package_sale.h"
#include "charging/packages/sold_packages.h"
#include "charging/payment/payment.h"
#include "store/cash/cash_register.h"
#include "support/code_fixture.h"

namespace {

using packages::PackageInput;
using packages::PackageSaleInput;

// The fixture's clock: Saturday 14 March 2026, 10:00, with register 1 open.
class PackageSale : public CodeFixture, public ::testing::Test {
 protected:
  // Code 8 is linked to the customer below, so selling to it as a code is refused; code 7 stays
  // unlinked and is the one a code sale uses.
  void SetUp() override {
    db().exec("Insert into Clientes (Codigo, Nome, Nick, Grupo) values (1,'Ana Souza','ana','NENHUM')");
    addCode("000000000007", "0,00");
    addCode("000000000008", "0,00", "E", true, true);
    db().exec("Insert into Links (Codigo, Nome, Codigo_Acesso) values (1,'Ana Souza','000000000008')");
    // Noitão crosses midnight, Friday 23:00 to Saturday 06:00 at 15,00, while Tarde stays within
    // Saturday; ASSERT stops the test at once if either is refused.
    ASSERT_TRUE(packages::addPackage(context(), days(), {"Noitão", "Sexta", "23:00", "Sábado", "06:00", "15,00"}));
    ASSERT_TRUE(packages::addPackage(context(), days(), {"Tarde", "Sábado", "13:00", "Sábado", "18:00", "8,50"}));
    // Clearing drops the keys the two additions showed, since several tests compare the shown keys
    // as a whole list.
    prompt.clear();
  }
  Database& db() { return server->database(); }
  packages::DayNames days() { return server->tariffs().names().days; }
  // Picks the first Noitão period at 15,00, so the default 20,00 handed over leaves 5,00 change
  // when no discount applies; callers then change single fields of the result.
  PackageSaleInput toAna(bool paidNow, const QString& handedOver = "20,00") {
    PackageSaleInput in;
    in.package = "Noitão";
    in.startDay = "Sexta";
    in.startTime = "23:00";
    in.nome = "Ana Souza";
    in.paidNow = paidNow;
    in.handedOver = handedOver;
    return in;
  }
  // What a refusal must leave unchanged.
  QString state() {
    // Comparing the joined counts before and after catches any row inserted or deleted in the
    // three tables, though not a row updated in place.
    QStringList counts;
    for (const char* table : {"Clientes_Pacotes", "Venda_Produtos", "Pacotes"})
      counts << QString::number(count(QStringLiteral("Select Count(*) From %1").arg(QString::fromLatin1(table))));
    return counts.join(u'/');
  }
  // Tests use the difference of two readings, so whatever the register held before does not
  // matter.
  double productsPaid() { return server->cash().Calcular_Totais_Caixa(server->cash().current()).produtosPagos; }
};

TEST_F(PackageSale, TheRegisterRefusesEveryFaultyPackageAndKeepsSoldOnes) {
  struct Case {
    PackageInput input;
    const char* key;
  };
  // Each case breaks one rule and must show exactly its keyed message: a 51-character name fails
  // like an empty one, then an unknown day, a 25:00 hour, a missing end day, a malformed end, a
  // negative or point-separated value, an end equal to the start with the day names compared
  // ignoring case, and a second row with Noitão's name, day and start even though its end differs.
  const Case cases[] = {
      {{"", "Sexta", "23:00", "Sábado", "06:00", "1,00"}, "MsgBox1"},
      {{QString(51, u'x'), "Sexta", "23:00", "Sábado", "06:00", "1,00"}, "MsgBox1"},
      {{"Manhã", "Feriado", "08:00", "Sábado", "12:00", "1,00"}, "MsgBox2"},
      {{"Manhã", "Sábado", "25:00", "Sábado", "12:00", "1,00"}, "MsgBox3"},
      {{"Manhã", "Sábado", "08:00", "", "12:00", "1,00"}, "MsgBox4"},
      {{"Manhã", "Sábado", "08:00", "Sábado", "12h", "1,00"}, "MsgBox5"},
      {{"Manhã", "Sábado", "08:00", "Sábado", "12:00", "-1,00"}, "MsgBox6"},
      {{"Manhã", "Sábado", "08:00", "Sábado", "12:00", "1.50"}, "MsgBox6"},  // "." groups thousands here
      {{"Manhã", "Sábado", "08:00", "sábado", "08:00", "1,00"}, "MsgBox7"},
      {{"Noitão", "Sexta", "23:00", "Domingo", "06:00", "1,00"}, "MsgBox12"},  // same name, day and start
  };
  const QString before = state();
  for (const Case& c : cases) {
    // Cleared per case so the shown list holds only this case's key.
    prompt.clear();
    EXPECT_FALSE(packages::addPackage(context(), days(), c.input)) << c.key;
    EXPECT_EQ(prompt.shown(), QStringList{QString("frmpacotes/") + c.key}) << c.input.name.toStdString();
  }
  EXPECT_EQ(state(), before);

  // A second period of a name, then an edit and the removal of an unsold row.
  prompt.clear();
  // Lower-case days, "6:00" and "12,5" are accepted and stored normalised: the lookups below find
  // the row under "Sábado", with "06:00" and "12,50".
  ASSERT_TRUE(packages::addPackage(context(), days(), {"Noitão", "sábado", "23:00", "domingo", "6:00", "12,5"}));
  EXPECT_EQ(prompt.shown(), QStringList{"frmpacotes/MsgBox8"});
  EXPECT_EQ(packages::startDays(db(), "Noitão"), QStringList({"Sexta", "Sábado"}));
  EXPECT_EQ(packages::packageRow(db(), "Noitão", "Sábado", "23:00")->valor, "12,50");
  EXPECT_EQ(packages::packageRow(db(), "Noitão", "Sábado", "23:00")->period.endTime, "06:00");
  // The row's codigo is the key that editPackage and removePackages take.
  const qint64 tarde = packages::packageRow(db(), "Tarde", "Sábado", "13:00")->codigo;
  // The edit moves Tarde's start from 13:00 to 14:00; startTimes then lists only 14:00, so an edit
  // replaces the row rather than adding one.
  EXPECT_TRUE(packages::editPackage(context(), days(), tarde, {"Tarde", "Sábado", "14:00", "Sábado", "18:00", "9,00"}));
  EXPECT_EQ(packages::startTimes(db(), "Tarde", "Sábado"), QStringList{"14:00"});

  // Once sold, a name is neither changed nor removed.
  prompt.answer(true);
  // This sale of Noitão's Friday period is what blocks the later edit and removal.
  ASSERT_TRUE(packages::sellPackage(context(), toAna(true)));
  const qint64 night = packages::packageRow(db(), "Noitão", "Sexta", "23:00")->codigo;
  prompt.clear();
  EXPECT_FALSE(packages::editPackage(context(), days(), night, {"Noitão", "Sexta", "22:00", "Sábado", "06:00", "15,00"}));
  // The batch also holds unsold Tarde, yet nothing is removed and the count stays 3, so one sold
  // name refuses the whole list.
  EXPECT_FALSE(packages::removePackages(context(), {tarde, night}));
  EXPECT_EQ(prompt.shown(), QStringList({"frmpacotes/MsgBox9", "frmpacotes/MsgBox9"}));
  EXPECT_EQ(packages::packageRow(db(), "Noitão", "Sexta", "23:00")->period.startTime, "23:00");
  EXPECT_EQ(count("Select Count(*) From Pacotes"), 3);
  prompt.clear();
  prompt.answer(true);
  // Alone, Tarde goes through: MsgBox16 is asked and answered yes, then MsgBox19 is shown.
  EXPECT_TRUE(packages::removePackages(context(), {tarde}));
  EXPECT_EQ(prompt.shown(), QStringList({"frmpacotes/MsgBox16", "frmpacotes/MsgBox19"}));
  EXPECT_EQ(packages::packageNames(db()), QStringList{"Noitão"});
}

// A 5,00 discount under reason 1 on the 15,00 price makes 10,00 due and 20,00 − 10,00 = 10,00
// change; MsgBox14 is the confirmation, answered yes, and MsgBox15 follows.
TEST_F(PackageSale, ASalePaidNowEntersTheRegisterAndMakesThePackageValid) {
  const double before = productsPaid();
  prompt.answer(true);
  PackageSaleInput in = toAna(true);
  in.discount = true;
  in.discountAmount = "5,00";
  in.reason = 1;
  const auto sale = packages::sellPackage(context(), in);
  ASSERT_TRUE(sale);
  EXPECT_EQ(prompt.shown(), QStringList({"frmvenda_pacotes/MsgBox14", "frmvenda_pacotes/MsgBox15"}));
  EXPECT_DOUBLE_EQ(sale->due(), 10.0);
  EXPECT_DOUBLE_EQ(sale->change, 10.0);
  EXPECT_DOUBLE_EQ(productsPaid() - before, 10.0);  // the price less the discount
  EXPECT_EQ(sounds->played.size(), 1u);
  // The sale row keeps the full price in Valor_Total and the discount apart in Desconto; Debito is
  // false because the sale was paid now.
  const Row row = db().query("Select * From Venda_Produtos").front();
  EXPECT_EQ(row.text("Descrição"), "Noitão");
  EXPECT_EQ(row.text("Nome"), "Ana Souza");
  EXPECT_EQ(row.text("Valor_Total"), "15,00");
  EXPECT_EQ(row.text("Desconto"), "5,00");
  EXPECT_FALSE(row.flag("Debito"));
  EXPECT_EQ(row.integer("ID_Caixa"), server->cash().current());
  // Codigo_Acesso holds "-" when the package went to a customer rather than a code; the sale date
  // and time come from the fixture clock.
  const Row sold = db().query("Select * From Clientes_Pacotes").front();
  EXPECT_EQ(sold.text("Codigo_Acesso"), "-");
  EXPECT_EQ(sold.text("Data_Venda"), "14/03/2026");
  EXPECT_EQ(sold.text("Hora_Venda"), "10:00:00");
  // Valid on the coming Friday night, for Ana or her code.
  const QDateTime friday(QDate(2026, 3, 20), QTime(23, 30));
  // Found by the customer's name together with the linked code, on the next Friday night inside
  // the package's window.
  EXPECT_TRUE(packages::activePackage(db(), "Ana Souza", "000000000008", friday, days()));

  // The same package with the same start again is refused, and nothing is written.
  prompt.clear();
  prompt.answer(true);
  // Only the last key is checked; the counts show that neither table gained a row from the repeat.
  EXPECT_FALSE(packages::sellPackage(context(), toAna(true)));
  EXPECT_EQ(prompt.shown().last(), "frmvenda_pacotes/MsgBox4");
  EXPECT_EQ(count("Select Count(*) From Clientes_Pacotes"), 1);
  EXPECT_EQ(count("Select Count(*) From Venda_Produtos"), 1);
}

// With paidNow false the package becomes a debt: Info_Cliente counts 15,00 of products on account
// for today, and the register books the same 15,00 as not paid.
TEST_F(PackageSale, ASaleOnAccountIsACustomerDebtSettledByThePayment) {
  prompt.answer(true);
  ASSERT_TRUE(packages::sellPackage(context(), toAna(false, "")));
  EXPECT_TRUE(prompt.showed("frmvenda_pacotes/MsgBox8"));
  const payment::Period today{payment::Period::Kind::Today, clock.today(), {}, {}};
  EXPECT_DOUBLE_EQ(payment::Info_Cliente(db(), "Ana Souza", today).productsOnAccount, 15.0);
  EXPECT_DOUBLE_EQ(server->cash().Calcular_Totais_Caixa(server->cash().current()).produtosNaoPagos, 15.0);

  // The general payment flow settles it: paying products with exactly 15,00 clears the Debito flag
  // on the package's row and brings the account to zero.
  payment::PaymentInput pay;
  pay.nome = "Ana Souza";
  pay.products.pay = true;
  pay.handedOver = "15,00";
  const auto settled = payment::confirm(context(), pay);
  ASSERT_TRUE(settled);
  EXPECT_DOUBLE_EQ(settled->products, 15.0);
  EXPECT_EQ(count("Select Count(*) From Venda_Produtos Where Debito=True"), 0);
  EXPECT_DOUBLE_EQ(payment::Info_Cliente(db(), "Ana Souza", today).productsOnAccount, 0.0);
}

TEST_F(PackageSale, EveryRefusedSaleWritesNothing) {
  struct Case {
    const char* key;
    std::function<void(PackageSaleInput&)> change;
  };
  // Each case alters one field of a paid sale: a start with no period or an empty package
  // (MsgBox7), an unknown customer or a code linked to a customer (MsgBox9), an unlinked code on
  // account (MsgBox17), too little or unreadable cash (MsgBox10), a discount above the price or
  // below zero (MsgBox11), an unknown reason (MsgBox12), and no yes to the confirmation
  // (MsgBox14).
  const Case cases[] = {
      {"MsgBox7", [](PackageSaleInput& in) { in.startTime = "22:00"; }},
      {"MsgBox7", [](PackageSaleInput& in) { in.package.clear(); }},
      {"MsgBox9", [](PackageSaleInput& in) { in.nome = "Ninguém"; }},
      {"MsgBox9", [](PackageSaleInput& in) { in.toCustomer = false, in.code = "000000000008"; }},  // linked
      {"MsgBox17", [](PackageSaleInput& in) { in.toCustomer = false, in.code = "000000000007", in.paidNow = false; }},
      {"MsgBox10", [](PackageSaleInput& in) { in.handedOver = "14,99"; }},
      {"MsgBox10", [](PackageSaleInput& in) { in.handedOver = "20,0,0"; }},
      {"MsgBox11", [](PackageSaleInput& in) { in.discount = true, in.discountAmount = "15,01", in.reason = 1; }},
      {"MsgBox11", [](PackageSaleInput& in) { in.discount = true, in.discountAmount = "-1", in.reason = 1; }},
      {"MsgBox12", [](PackageSaleInput& in) { in.discount = true, in.discountAmount = "1,00", in.reason = 99; }},
      {"MsgBox14", [](PackageSaleInput&) {}},  // the operator says no
  };
  const QString before = state();
  for (const Case& c : cases) {
    prompt.clear();
    PackageSaleInput in = toAna(true);
    c.change(in);
    EXPECT_FALSE(packages::sellPackage(context(), in)) << c.key;
    // Only the last key is compared, since a refusal may come after other messages such as the
    // confirmation.
    EXPECT_EQ(prompt.shown().last(), QString("frmvenda_pacotes/") + c.key);
  }
  EXPECT_EQ(state(), before);
  // No refused sale plays a sound.
  EXPECT_TRUE(sounds->played.empty());

  // Without an open register nothing is sold either.
  server->database().exec("UPDATE Registro_Caixa Set Caixa_Aberto=0");
  prompt.clear();
  prompt.answer(true);
  EXPECT_FALSE(packages::sellPackage(context(), toAna(true)));
  EXPECT_EQ(prompt.shown(), QStringList{"frmvenda_pacotes/MsgBox16"});
  EXPECT_EQ(state(), before);
}

TEST_F(PackageSale, ACodeBuysPaidNowAndTheSoldListRemovesRows) {
  // A code sale has to be paid now; 15,00 is exactly the price.
  PackageSaleInput in = toAna(true, "15,00");
  in.toCustomer = false;
  in.code = "000000000007";
  prompt.answer(true);
  ASSERT_TRUE(packages::sellPackage(context(), in));
  prompt.answer(true);
  ASSERT_TRUE(packages::sellPackage(context(), toAna(true)));
  // Ordered by Codigo, the first row is the code's sale: its name column holds "------" and Avulsa
  // is set.
  const Row sale = db().query("Select * From Venda_Produtos Order By Codigo").front();
  EXPECT_EQ(sale.text("Nome"), "------");
  EXPECT_TRUE(sale.flag("Avulsa"));
  // Code 8 is linked to the customer in SetUp and does not appear.
  EXPECT_EQ(packages::unlinkedCodes(db()), QStringList{"000000000007"});

  const auto sold = packages::soldPackages(db());
  ASSERT_EQ(sold.size(), 2u);
  EXPECT_EQ(sold[0].nome, "-");  // by name: the code's row ("-") first
  EXPECT_EQ(sold[0].code, "000000000007");
  // Filtering by a package name with no sales gives an empty list.
  EXPECT_EQ(packages::soldPackages(db(), "Tarde").size(), 0u);
  prompt.clear();
  // An empty selection is refused with MsgBox3; a non-empty one asks MsgBox4 and, with no yes
  // queued, removes nothing.
  EXPECT_FALSE(packages::removeSold(context(), {}));
  EXPECT_FALSE(packages::removeSold(context(), {sold[0].codigo}));  // declined
  EXPECT_EQ(prompt.shown(), QStringList({"frmconsulta_pacotes/MsgBox3", "frmconsulta_pacotes/MsgBox4"}));
  prompt.answer(true);
  // removeSold and clearSold each delete the selected Clientes_Pacotes row once confirmed.
  EXPECT_TRUE(packages::removeSold(context(), {sold[0].codigo}));
  prompt.answer(true);
  EXPECT_TRUE(packages::clearSold(context(), {sold[1].codigo}));
  EXPECT_EQ(count("Select Count(*) From Clientes_Pacotes"), 0);
  EXPECT_EQ(count("Select Count(*) From Venda_Produtos"), 2);  // the sales stay in the books
}

TEST_F(PackageSale, APackageExpiresAfterTheFirstEndThatFollowsItsSale) {
  const packages::Period night{"Noitão", "Sexta", "23:00", "Sábado", "06:00"};
  struct Case {
    QDateTime sold, end;
  };
  const Case cases[] = {
      // Saturday 10:00: this week's end has passed, the next Saturday 06:00 is the first.
      {{QDate(2026, 3, 14), QTime(10, 0)}, {QDate(2026, 3, 21), QTime(6, 0)}},
      // Inside the period: it ends with it.
      {{QDate(2026, 3, 14), QTime(2, 0)}, {QDate(2026, 3, 14), QTime(6, 0)}},
      // Exactly at the end: the next week's.
      {{QDate(2026, 3, 14), QTime(6, 0)}, {QDate(2026, 3, 21), QTime(6, 0)}},
      // Friday before the start.
      {{QDate(2026, 3, 13), QTime(20, 0)}, {QDate(2026, 3, 14), QTime(6, 0)}},
  };
  // Each case expects the first Saturday 06:00 strictly after the sale moment.
  for (const Case& c : cases)
    EXPECT_EQ(packages::firstEndAfter(night, c.sold, days()), c.end) << c.sold.toString().toStdString();

  // Sold today (Saturday 10:00): kept through the next Friday night, gone after Saturday 06:00.
  prompt.answer(true);
  // Sold at the fixture clock's Saturday 10:00, so its first end is the next Saturday 06:00.
  ASSERT_TRUE(packages::sellPackage(context(), toAna(true)));
  // A row of an older version without a sale moment, and one whose days no language knows.
  db().exec("Insert into Clientes_Pacotes (Codigo,Nome,Nick,Codigo_Acesso,Nome_Pacote,Data_I,Hora_I,Data_F,Hora_F) values "
            "(10,'-','-','000000000007','Noitão','Sexta','23:00','Sábado','06:00'),"
            "(11,'-','-','000000000009','Velho','Friday','23:00','Saturday','06:00')");
  // At Saturday 12:00 nothing is deleted, and row 10, which had no sale date, is stamped with the
  // date of this run.
  EXPECT_EQ(packages::Expirar_Pacotes(db(), QDateTime(QDate(2026, 3, 14), QTime(12, 0)), days()), 0);
  EXPECT_EQ(db().scalar("Select Data_Venda From Clientes_Pacotes Where Codigo=10").toString(), "14/03/2026");
  const QDateTime fridayNight(QDate(2026, 3, 20), QTime(23, 30));
  EXPECT_TRUE(packages::activePackage(db(), "Ana Souza", "-", fridayNight, days()));
  // At Friday 23:30 both Noitão rows are still before their first end.
  EXPECT_EQ(packages::Expirar_Pacotes(db(), fridayNight, days()), 0);

  const QDateTime after(QDate(2026, 3, 21), QTime(6, 0));
  // Past its end a package is never valid, even before the expiry deletes it.
  EXPECT_FALSE(packages::activePackage(db(), "Ana Souza", "-", QDateTime(QDate(2026, 3, 27), QTime(23, 30)), days()));
  // At the next Saturday 06:00 the sale and row 10 reach their first end and are deleted; row 11's
  // English day names match no entry of days(), so it stays.
  EXPECT_EQ(packages::Expirar_Pacotes(db(), after, days()), 2);
  EXPECT_EQ(count("Select Count(*) From Clientes_Pacotes"), 1);  // the row not understood is kept
}

}  // namespace
