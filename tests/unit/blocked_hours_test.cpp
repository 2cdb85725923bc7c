/*
 * Tests of blocked-hour rules: whether a period covers a time, which customers a rule applies to,
 * and rule files stored as ini per weekday or per date. BlockedHours joins a tariff folder, a
 * clock, a customer lookup and the default group name to say whether a customer is blocked now and
 * to build the block text. The file tests write rules to a temporary folder and move the fake
 * clock to chosen moments.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QMap>
#include <QTemporaryDir>

#include "sessions/blocked_hours.h"
#include "store/config/ini_file.h"
#include "support/fake_clock.h"

using namespace blocked_hours;

namespace {

// The age check is marked active only when an age is given.
Rule rule(const char* start, const char* end, const char* group = "", std::optional<int> age = std::nullopt) {
  Rule r;
  r.start = QString::fromLatin1(start);
  r.end = QString::fromLatin1(end);
  r.group = QString::fromUtf8(group);
  r.age = age;
  r.ageActive = age.has_value();
  return r;
}

TEST(BlockedHoursRules, APeriodCoversFromItsStartUntilItsEnd) {
  struct Case {
    const char *start, *end, *now;
    bool covered;
  };
  // The start is included and the end is not. An end before the start wraps past midnight, and a
  // one-digit hour is accepted. An empty start, an equal start and end, or hours over 23 never
  // cover.
  const Case cases[] = {
      {"12:00", "14:00", "12:00:00", true},  {"12:00", "14:00", "13:59:59", true},
      {"12:00", "14:00", "14:00:00", false}, {"12:00", "14:00", "11:59:59", false},
      {"22:00", "06:00", "23:30:00", true},  {"22:00", "06:00", "02:00:00", true},
      {"22:00", "06:00", "12:00:00", false}, {"9:30", "10:00", "09:45:00", true},
      {"", "10:00", "09:45:00", false},      {"10:00", "10:00", "10:00:00", false},
      {"25:00", "26:00", "10:00:00", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(covers(rule(c.start, c.end), QTime::fromString(QString::fromLatin1(c.now), "hh:mm:ss")), c.covered)
        << c.start << "-" << c.end << " at " << c.now;
}

TEST(BlockedHoursRules, GroupsAgesAndFlagsDecideWhomARuleBlocks) {
  const QString standard = "Padrão";
  const Customer adult{"", 30}, minor{"Estudantes", 15}, noBirthDate{"Estudantes", std::nullopt};
  EXPECT_TRUE(appliesTo(rule("1:00", "2:00"), adult, standard));             // default group: everybody
  // The default group name matches regardless of case, as "padrão" against "Padrão" shows.
  EXPECT_TRUE(appliesTo(rule("1:00", "2:00", "padrão"), minor, standard));   // named default group too
  EXPECT_TRUE(appliesTo(rule("1:00", "2:00", "Estudantes"), minor, standard));
  EXPECT_FALSE(appliesTo(rule("1:00", "2:00", "Estudantes"), adult, standard));
  EXPECT_TRUE(appliesTo(rule("1:00", "2:00", "", 18), minor, standard));     // younger than 18
  EXPECT_FALSE(appliesTo(rule("1:00", "2:00", "", 18), adult, standard));
  // Age rules block only those strictly younger; a customer without a birth date is never blocked
  // by age.
  EXPECT_FALSE(appliesTo(rule("1:00", "2:00", "", 15), minor, standard));    // 15 is not younger than 15
  EXPECT_FALSE(appliesTo(rule("1:00", "2:00", "", 99), noBirthDate, standard));
  Rule ageWithoutNumber = rule("1:00", "2:00");
  ageWithoutNumber.ageActive = true;
  EXPECT_FALSE(appliesTo(ageWithoutNumber, minor, standard));
  Rule off = rule("1:00", "2:00");
  off.blocks = false;
  EXPECT_FALSE(appliesTo(off, adult, standard));
  Rule invalid = rule("1:00", "2:00");
  invalid.valid = false;
  EXPECT_FALSE(appliesTo(invalid, adult, standard));
}

TEST(BlockedHoursRules, RulesAreWrittenInOneFileAndASmallerDayLeavesNoOldRuleBehind) {
  QTemporaryDir dir;
  const QString path = dir.filePath("Ide_Segunda.dat");
  ASSERT_TRUE(writeRules(path, {rule("08:00", "09:00"), rule("22:00", "06:00", "Estudantes", 18)}));
  const QList<Rule> read = readRules(path);
  ASSERT_EQ(read.size(), 2);
  EXPECT_EQ(read[1].start, "22:00");
  EXPECT_EQ(read[1].group, "Estudantes");
  EXPECT_EQ(read[1].age, 18);
  EXPECT_TRUE(read[1].ageActive && read[1].blocks && read[1].valid);
  EXPECT_FALSE(read[0].age.has_value());

  // Writing one rule leaves a file that reads back as one rule, and the old Horario2 section is
  // gone.
  ASSERT_TRUE(writeRules(path, {rule("10:00", "11:00")}));
  EXPECT_EQ(readRules(path).size(), 1);
  EXPECT_EQ(ini::read(path, "Horario2", "Inicio"), "");
  ini::write(path, "Config", "Num_Horarios", "2");  // a hand-edited count revives no old rule
  // With the count edited to 2, a second rule is read, but it has no times and covers nothing.
  EXPECT_FALSE(covers(readRules(path).at(1), QTime(23, 0)));
  ini::write(path, "Config", "Num_Horarios", "x");
  EXPECT_TRUE(readRules(path).isEmpty());
}

// The files of a shop folder, read at a moment the test chooses.
class BlockedHoursFiles : public ::testing::Test {
 protected:
  QTemporaryDir dir;
  FakeClock clock{QDateTime(QDate(2026, 3, 14), QTime(2, 0))};  // a Saturday
  QMap<QString, Customer> customers{{"Ana", {"", 30}}, {"Bia", {"Estudantes", 15}}, {"Caio", {"Estudantes", {}}}};
  // The folder factory uses weekday names without accents. Unknown customers come back as
  // default-constructed, and "Padrão" is given as the default group.
  BlockedHours hours{[this] {
                       TariffNames names;
                       names.days = {"Domingo", "Segunda", "Terca", "Quarta", "Quinta", "Sexta", "Sabado"};
                       return TariffFolder(dir.path(), names);
                     },
                     clock, [this](const QString& name) { return customers.value(name); },
                     [] { return QStringLiteral("Padrão"); }};

  // fileName maps a weekday name or a dd-MM-yyyy date to that day's file name.
  QString file(const char* day) { return dir.filePath(fileName(QString::fromLatin1(day))); }
  void at(int h, int m) { clock.set(QDateTime(clock.today(), QTime(h, m))); }
};

TEST_F(BlockedHoursFiles, TodaysDateFileTakesTheWeekdayFilesPlace) {
  ASSERT_TRUE(writeRules(file("Sabado"), {rule("00:00", "06:00"), rule("12:00", "13:00")}));
  EXPECT_EQ(hours.dayFile(clock.today()), file("Sabado"));
  EXPECT_TRUE(hours.blockedNow("Ana"));

  // A file for today's date replaces the Sabado file, so at 02:00 nothing is blocked. From 12:30
  // the date's rule blocks, and a week later the Sabado file is used again.
  ASSERT_TRUE(writeRules(file("14-03-2026"), {rule("12:30", "12:45")}));
  EXPECT_EQ(hours.dayFile(clock.today()), file("14-03-2026"));
  EXPECT_FALSE(hours.blockedNow("Ana"));
  at(12, 40);
  EXPECT_TRUE(hours.blockedNow("Ana"));
  EXPECT_EQ(hours.dayFile(clock.today().addDays(7)), file("Sabado"));
}

TEST_F(BlockedHoursFiles, AgeRulesBlockOnlyYoungerCustomersWithABirthDate) {
  ASSERT_TRUE(writeRules(file("Sabado"), {rule("00:00", "06:00", "", 18)}));
  // At 02:00 Bia (15) is blocked by the under-18 rule. Ana is an adult, Caio has no birth date,
  // and Nobody is unknown, so none of them is blocked.
  EXPECT_TRUE(hours.blockedNow("Bia"));
  EXPECT_TRUE(hours.ageBlockedNow("Bia"));
  EXPECT_FALSE(hours.blockedNow("Ana"));
  EXPECT_FALSE(hours.blockedNow("Caio"));
  EXPECT_FALSE(hours.blockedNow("Nobody"));

  ASSERT_TRUE(writeRules(file("Sabado"), {rule("00:00", "06:00")}));
  EXPECT_TRUE(hours.blockedNow("Ana"));
  EXPECT_FALSE(hours.ageBlockedNow("Ana"));  // blocked for everybody, not for the age
}

TEST_F(BlockedHoursFiles, TheBlockNamesTheCurrentOrNextPeriodOfTheCustomer) {
  ASSERT_TRUE(writeRules(file("Sabado"), {rule("18:00", "20:00"), rule("14:00", "15:00", "Estudantes"),
                                          rule("01:00", "03:00", "Outros")}));
  // At 02:00 the Outros rule covers the time but not Ana's group, so her next period 18:00-20:00
  // is named. Bia's earlier Estudantes period 14:00-15:00 comes first.
  EXPECT_EQ(hours.block("Ana"), "<Ini_PHBloq>18:00</Ini_PHBloq><Fim_PHBloq>20:00</Fim_PHBloq>");
  EXPECT_EQ(hours.block("Bia"), "<Ini_PHBloq>14:00</Ini_PHBloq><Fim_PHBloq>15:00</Fim_PHBloq>");
  at(14, 30);
  EXPECT_EQ(hours.block("Bia"), "<Ini_PHBloq>14:00</Ini_PHBloq><Fim_PHBloq>15:00</Fim_PHBloq>");
  at(19, 0);
  EXPECT_EQ(hours.block("Bia"), "<Ini_PHBloq>18:00</Ini_PHBloq><Fim_PHBloq>20:00</Fim_PHBloq>");
  // At 20:00 the last period has ended, since the end is not included, so the block is empty.
  at(20, 0);
  EXPECT_EQ(hours.block("Bia"), "");
}

TEST_F(BlockedHoursFiles, DateFilesOfPastDaysAreDeletedWhenABlockIsBuilt) {
  for (const char* day : {"13-03-2026", "14-03-2026", "15-03-2026", "Sexta"})
    ASSERT_TRUE(writeRules(file(day), {rule("01:00", "02:00")}));
  // Building a block deletes the date file for the past day only. Today's and tomorrow's date
  // files and the weekday files stay.
  hours.block("Ana");
  EXPECT_FALSE(QFile::exists(file("13-03-2026")));
  EXPECT_TRUE(QFile::exists(file("14-03-2026")));
  EXPECT_TRUE(QFile::exists(file("15-03-2026")));
  EXPECT_TRUE(QFile::exists(file("Sexta")));
}

}  // namespace
