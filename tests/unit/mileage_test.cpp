/*
 * Tests the mileage scheme, in which a customer's accumulated session time earns a percentage
 * discount or credited bonus money, together with the checks that keep its tiers. The fixture sets
 * up one customer in group VIP linked to one access code, plus a LogOti table beside Log, so
 * sessions can be written to either table. Helpers add sessions with their used time, read back
 * the used times and wrap the discount and grant calls. The last test saves, refuses and removes
 * discount and bonus tiers, comparing the prompt each refusal shows.
 */
#include <gtest/gtest.h>

#include "charging/mileage/mileage.h"
#include "charging/mileage/mileage_tiers.h"
#include "store/config/settings.h"
#include "store/database/schema.h"
#include "support/code_fixture.h"

namespace {

class Mileage : public ::testing::Test {
 protected:
  void SetUp() override {
    Database& db = f.server->database();
    // Accumulated time is read from both Log and LogOti, so both tables must exist before sessions
    // go in.
    db.exec(schema::createTableSql(schema::table("Log"), "LogOti"));  // as the first archiving makes it
    db.exec("Insert into Clientes (Codigo, Nome, Nick, Grupo) values (1,'Ana','ana','VIP')");
    f.addCode("000000000001", "1,00", "E", true, true);
    // Links ties the customer to code 000000000001, whose available value the bonus tests read
    // back.
    db.exec("Insert into Links (Codigo, Nome, Codigo_Acesso) values (1,'Ana','000000000001')");
  }
  // Milhagem holds the part of a session already spent on a bonus; the default of zero leaves the
  // whole session available.
  void session(const char* table, const char* day, const char* time, const char* used = "00:00:00") {
    f.server->database().exec(QStringLiteral("Insert into %1 (data, Nome, Nick, tempo_total, Milhagem) values (?,'Ana','ana',?,?)")
                                  .arg(QString::fromLatin1(table)),
                              {QString::fromLatin1(day), QString::fromLatin1(time), QString::fromLatin1(used)});
  }
  QStringList used(const char* table) {
    QStringList out;
    for (const Row& r : f.server->database().query(QStringLiteral("Select Milhagem From %1 Order By codigo").arg(QString::fromLatin1(table))))
      out << r.text(QStringLiteral("Milhagem"));
    return out;
  }
  double discount() {
    return mileage::mileageDiscount(f.server->database(), f.server->settings(), QStringLiteral("Ana"), f.clock.today(),
                                    f.server->regional());
  }
  // grantBonus answers through the callback, and done starts false, so if the callback has not run
  // by the time waitFor returns, grant reports failure.
  bool grant(const mileage::Period& period = {}) {
    bool finished = false, done = false;
    QObject receiver;
    mileage::grantBonus(f.context(), QStringLiteral("Ana"), period, &receiver, [&](bool ok) { finished = true, done = ok; });
    waitFor(finished, 1000);
    return done;
  }
  CodeFixture f;
};

// seconds reads hours:minutes:seconds, lets hours go past 99 and gives 0 for empty or unreadable
// text; for example 2·3600 + 30·60 + 15 = 9015. timeText writes at least two hour digits.
TEST_F(Mileage, TimeTexts) {
  EXPECT_EQ(mileage::seconds(QStringLiteral("02:30:15")), 9015);
  EXPECT_EQ(mileage::seconds(QStringLiteral("120:00:00")), 432000);
  EXPECT_EQ(mileage::seconds(QString()), 0);
  EXPECT_EQ(mileage::seconds(QStringLiteral("abc")), 0);
  EXPECT_EQ(mileage::timeText(3600), u"01:00:00");
  EXPECT_EQ(mileage::timeText(432001), u"120:00:01");
}

TEST_F(Mileage, TheDiscountIsTheLargestTierTheTimeReaches) {
  Database& db = f.server->database();
  db.exec("Insert into Milhagem (Codigo, Milhagem, Desconto, Tempo_Acumulado, Grupo, Data_Validade) values "
          "(1,'PRATA','5','05:00:00','VIP','-----'), (2,'OURO','10','10:00:00','VIP','-----'), "
          "(3,'OUTRO','50','01:00:00','MEIA','-----'), (4,'VENCIDO','90','01:00:00','VIP','13/03/2026')");
  // With no time accumulated, no tier is reached. OUTRO belongs to another group and VENCIDO's
  // validity date has passed, so neither of them ever applies here.
  EXPECT_DOUBLE_EQ(discount(), 0);
  session("Log", "14/03/2026", "06:00:00");
  // Six hours reach PRATA's five hours but not OURO's ten, so the discount is 5.
  EXPECT_DOUBLE_EQ(discount(), 5);
  session("LogOti", "01/02/2026", "04:00:00");  // archived sessions count too
  // Six plus four hours reach OURO's ten exactly, and the largest tier reached wins.
  EXPECT_DOUBLE_EQ(discount(), 10);
  // Monthly accumulation leaves February out.
  f.server->settings().write(QStringLiteral("Milhagem"), QStringLiteral("Sistema"), QStringLiteral("Mensal"));
  EXPECT_DOUBLE_EQ(discount(), 5);
  f.server->settings().write(QStringLiteral("Milhagem"), QStringLiteral("Sistema"), QStringLiteral("Anual"));
  // Annual accumulation counts the February and March sessions of the same year, so the discount
  // is 10 again.
  EXPECT_DOUBLE_EQ(discount(), 10);
}

// A week runs Monday to Sunday, so Saturday 14 March falls in 9 to 15 March; Sem Restrição gives
// no start date.
TEST_F(Mileage, PeriodsOfTheAccumulation) {
  const QDate saturday(2026, 3, 14);
  const auto week = mileage::systemPeriod(QStringLiteral("Semanal"), saturday);
  EXPECT_EQ(week.first, QDate(2026, 3, 9));
  EXPECT_EQ(week.last, QDate(2026, 3, 15));
  EXPECT_EQ(mileage::systemPeriod(QStringLiteral("Mensal"), saturday).last, QDate(2026, 3, 31));
  EXPECT_EQ(mileage::systemPeriod(QStringLiteral("Anual"), saturday).first, QDate(2026, 1, 1));
  EXPECT_FALSE(mileage::systemPeriod(QStringLiteral("Sem Restrição"), saturday).first);
}

TEST_F(Mileage, ABonusCreditsTheCodeAndMarksTheTimeUsedArchiveFirst) {
  Database& db = f.server->database();
  db.exec("Insert into Milhagem_Creditos (Codigo, Milhagem, Creditos, Tempo_Acumulado, Grupo) values "
          "(1,'TRES','3,00','03:00:00','VIP'), (2,'DEZ','9,00','10:00:00','VIP')");
  // With no sessions nothing reaches a tier, so the grant fails and shows MsgBox5.
  EXPECT_FALSE(grant());
  EXPECT_TRUE(f.prompt.showed("frmgratifica_milhagem/MsgBox5"));
  session("Log", "14/03/2026", "02:00:00");
  session("LogOti", "01/02/2026", "02:00:00");
  session("LogOti", "02/02/2026", "01:00:00", "01:00:00");  // used up already
  // Two plus two plus one gives five hours in total; the hour already spent leaves four available.
  const auto before = mileage::CalcularTempoAcumulado(db, QStringLiteral("Ana"), {});
  EXPECT_EQ(before.total, 5 * 3600);
  EXPECT_EQ(before.available(), 4 * 3600);
  // Four hours reach TRES at three hours but not DEZ at ten, so 3,00 is credited and three hours
  // are marked used.
  ASSERT_TRUE(grant());
  // Marking starts in the archive: the first LogOti session gives its whole two hours, and Log
  // then gives the remaining one of its two; the session already spent keeps its 01:00:00.
  EXPECT_EQ(used("LogOti"), (QStringList{"02:00:00", "01:00:00"}));
  EXPECT_EQ(used("Log"), QStringList{"01:00:00"});
  // The 1,00 given when the code was made plus the 3,00 bonus makes 4,00.
  EXPECT_EQ(f.field("000000000001", "Valor_Disponivel"), u"4,00");
  // Five hours in total minus four hours used leaves one hour.
  EXPECT_EQ(mileage::CalcularTempoAcumulado(db, QStringLiteral("Ana"), {}).available(), 3600);
  // The bonus is no money taken: the register's code sales are unchanged.
  EXPECT_EQ(db.scalar("Select Cdbl(Valor)-Cdbl(Desconto) From Venda_Codigos").toDouble(), 0.0);
  EXPECT_FALSE(grant());  // one hour left reaches no tier
}

// The code is marked running on a station, so the bonus goes out as one message to that station,
// and the hour is still marked used.
TEST_F(Mileage, ABonusForARunningCodeWaitsForTheStation) {
  f.server->database().exec("Insert into Milhagem_Creditos (Codigo, Milhagem, Creditos, Tempo_Acumulado, Grupo) values "
                            "(1,'UM','1,00','01:00:00','VIP')");
  session("Log", "14/03/2026", "01:00:00");
  f.stations.running.insert(QStringLiteral("000000000001"), 0);
  EXPECT_TRUE(grant());
  EXPECT_EQ(f.stations.sent.size(), 1);
  EXPECT_EQ(used("Log"), QStringList{"01:00:00"});
}

}  // namespace

namespace {

TEST(MileageTiers, AreCheckedAddedChangedAndRemoved) {
  CodeFixture f;
  const groups::GroupContext context{f.server->database(), f.prompt, f.server->regional()};
  using mileage::DiscountTierInput;
  ASSERT_TRUE(mileage::saveDiscountTier(context, 0, {"PRATA", "5", "05:00:00", "", "VIP"}));
  // In order, the refusals are: a code that names no saved tier, a blank name, a missing discount,
  // a discount over 100, a missing time, a malformed time with 61 minutes, an impossible date, no
  // group, the same time as the saved tier in its group, and a name already taken.
  const struct {
    const char* key;
    qint64 codigo;
    DiscountTierInput input;
  } refused[] = {
      {"frmmilhagem/MsgBox13", -1, {"OURO", "10", "10:00:00", "", "VIP"}},
      {"frmmilhagem/MsgBox1", 0, {" ", "10", "10:00:00", "", "VIP"}},
      {"frmmilhagem/MsgBox2", 0, {"OURO", "", "10:00:00", "", "VIP"}},
      {"frmmilhagem/MsgBox3", 0, {"OURO", "101", "10:00:00", "", "VIP"}},
      {"frmmilhagem/MsgBox4", 0, {"OURO", "10", "", "", "VIP"}},
      {"frmmilhagem/MsgBox5", 0, {"OURO", "10", "10:61:00", "", "VIP"}},
      {"frmmilhagem/MsgBox6", 0, {"OURO", "10", "10:00:00", "31/02/2026", "VIP"}},
      {"frmmilhagem/MsgBox7", 0, {"OURO", "10", "10:00:00", "", ""}},
      {"frmmilhagem/MsgBox9", 0, {"OURO", "10", "05:00:00", "", "VIP"}},
      {"frmmilhagem/MsgBox10", 0, {"PRATA", "10", "10:00:00", "", "VIP"}},
  };
  for (const auto& r : refused) {
    f.prompt.clear();
    EXPECT_FALSE(mileage::saveDiscountTier(context, r.codigo, r.input)) << r.key;
    EXPECT_EQ(f.prompt.shown(), QStringList{QString::fromLatin1(r.key)});
  }
  const qint64 prata = mileage::discountTiers(f.server->database()).front().codigo;
  // A yes answer is set for any confirmation the change asks for.
  f.prompt.answer(true);
  // Saving under the tier's own code changes it in place, so its name is not refused as already
  // taken.
  ASSERT_TRUE(mileage::saveDiscountTier(context, prata, {"PRATA", "7", "06:00:00", "31/12/2026", "VIP"}));
  const auto tier = mileage::discountTiers(f.server->database()).front();
  EXPECT_EQ(tier.desconto + u'|' + tier.tempo + u'|' + tier.validade, u"7|06:00:00|31/12/2026");

  ASSERT_TRUE(mileage::saveBonusTier(context, 0, {"BONUS", "2,5", "02:00:00", "VIP"}));
  // Credits are stored in the regional format with two decimals, so 2,5 becomes 2,50.
  EXPECT_EQ(mileage::bonusTiers(f.server->database()).front().creditos, u"2,50");
  f.prompt.clear();
  EXPECT_FALSE(mileage::saveBonusTier(context, 0, {"OUTRO", "-1", "02:00:00", "VIP"}));
  EXPECT_FALSE(mileage::saveBonusTier(context, 0, {"OUTRO", "1", "2 horas", "VIP"}));
  // A negative credit and a time not written as h:mm:ss each show their own key.
  EXPECT_EQ(f.prompt.shown(), (QStringList{"frmmilhagem/MsgBox11", "frmmilhagem/MsgBox12"}));
  f.prompt.answer(true);
  // With true, the removal targets bonus tiers, and the single discount tier stays untouched.
  ASSERT_TRUE(mileage::removeTiers(context, true, {mileage::bonusTiers(f.server->database()).front().codigo}));
  EXPECT_TRUE(mileage::bonusTiers(f.server->database()).empty());
  EXPECT_EQ(mileage::discountTiers(f.server->database()).size(), 1u);
}

}  // namespace
