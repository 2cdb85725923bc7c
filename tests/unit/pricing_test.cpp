/*
 * Covers the text and money side of charging: time_text's parsing and formatting of durations, the
 * price walk that turns a start and a duration into money and money back into time, tariff files
 * on disk and their folder naming, the customer discount from group and mileage, the records of
 * tariff versions sent to terminals, and the conversion of old single-service files. The helpers
 * build TariffSet values in memory; fixedDays turns a list of them into the days the walk moves
 * through, with the next set taking over after midnight.
 */
#include <gtest/gtest.h>

#include "charging/discounts/customer_discount.h"
#include "charging/pricing/price_walk.h"
#include "charging/pricing/time_text.h"
#include "charging/tariffs/tariff_file.h"
#include "charging/tariffs/tariff_folder.h"
#include "charging/tariffs/tariff_records.h"
#include "store/config/ini_file.h"

#include <QFile>
#include <QFileInfo>
#include "support/shop_database.h"
#include "support/temp_shop.h"

namespace {

// One window from from to to, charging value per block of block seconds; its discount steps keep
// their default state.
TariffEntry entry(const char* from, const char* to, int block, double value) {
  TariffEntry e;
  e.inicio = QString::fromLatin1(from);
  e.fim = QString::fromLatin1(to);
  e.segundos = block;
  e.valor = value;
  return e;
}

// A single window over the whole day, so every start is covered.
TariffSet allDay(int block, double value) { return TariffSet{{entry("00:00", "23:59", block, value)}}; }

TariffNames portugueseNames() {
  TariffNames names;
  names.services = {QStringLiteral("Jogos"), QStringLiteral("Internet"), QStringLiteral("Trabalhos"),
                    QStringLiteral("Outros")};
  names.days = {QStringLiteral("Domingo"), QStringLiteral("Segunda"), QStringLiteral("Terça"), QStringLiteral("Quarta"),
                QStringLiteral("Quinta"), QStringLiteral("Sexta"), QStringLiteral("Sábado")};
  return names;
}

// Seconds since midnight of a time text, the form in which priceOf and timeFor take their start.
int at(const char* time) { return int(time_text::seconds(QString::fromLatin1(time))); }

}  // namespace

// Hours are not limited to two digits, HH:MM reads too, and empty or non-numeric text gives 0.
TEST(TimeText, ReadsAndWritesTimes) {
  struct Case {
    const char* text;
    double seconds;
  } cases[] = {{"00:30:00", 1800}, {"1:00:01", 3601}, {"123:04:05", 123 * 3600 + 245}, {"08:00", 28800},
               {"", 0},          {"ab:cd:ef", 0}};
  for (const Case& c : cases) EXPECT_EQ(time_text::seconds(QString::fromLatin1(c.text)), c.seconds) << c.text;

  EXPECT_EQ(time_text::of(0), QStringLiteral("00:00:00"));
  // of rounds to whole seconds first, so 59.6 becomes 60 and shows as one minute; negative values
  // show as zero.
  EXPECT_EQ(time_text::of(59.6), QStringLiteral("00:01:00"));  // the rounded 60 is carried
  EXPECT_EQ(time_text::of(3599.5), QStringLiteral("01:00:00"));
  EXPECT_EQ(time_text::of(100 * 3600 + 61), QStringLiteral("100:01:01"));  // no wrap at 24
  EXPECT_EQ(time_text::of(-5), QStringLiteral("00:00:00"));

  EXPECT_EQ(time_text::hoursPart(QStringLiteral("123:04:05")), QStringLiteral("123"));
  EXPECT_EQ(time_text::minutesPart(QStringLiteral("12:34:56")), QStringLiteral("34"));
  EXPECT_EQ(time_text::secondsPart(QStringLiteral("12:34:56")), QStringLiteral("56"));

  time_text::LongFormWords w{QStringLiteral("hora"), QStringLiteral("horas"), QStringLiteral("minuto"),
                             QStringLiteral("minutos"), QStringLiteral("segundo"), QStringLiteral("segundos"),
                             QStringLiteral(", "), QStringLiteral(" e ")};
  // 7265 s is 2 h, 1 min and 5 s; zero parts are dropped, a count of one takes the singular, and
  // the last part is joined by " e ".
  EXPECT_EQ(time_text::longForm(7265, w), QStringLiteral("2 horas, 1 minuto e 5 segundos"));
  EXPECT_EQ(time_text::longForm(60, w), QStringLiteral("1 minuto"));
  EXPECT_EQ(time_text::longForm(3601, w), QStringLiteral("1 hora e 1 segundo"));
  EXPECT_EQ(time_text::longForm(0, w), QStringLiteral("0 segundos"));

  // A format whose day field comes before the month.
  EXPECT_TRUE(time_text::dayBeforeMonth(QStringLiteral("dd/mm/yyyy")));
  EXPECT_FALSE(time_text::dayBeforeMonth(QStringLiteral("MM/dd/yyyy")));
}

TEST(PriceWalk, ChargesEveryStartedBlock) {
  // One window at 0,05 per 60 s block, repeated every day.
  const auto days = pricing::fixedDays({allDay(60, 0.05)});
  struct Case {
    const char* duration;
    double amount;
  } cases[] = {{"00:00:00", 0}, {"00:00:01", 0.05}, {"00:30:00", 1.50}, {"00:30:01", 1.55}, {"24:00:00", 72.0}};
  for (const Case& c : cases)
    EXPECT_NEAR(pricing::priceOf(days, at("10:00:00"), at(c.duration)).amount, c.amount, 1e-9) << c.duration;
  // 61 s in 60 s blocks at 1.00 each is 2 blocks, the same as 120 s.
  EXPECT_EQ(pricing::blocksPrice(61, 60, 1.00), 2.00);  // the simulator's 61 s
  EXPECT_EQ(pricing::blocksPrice(120, 60, 1.00), 2.00);
}

TEST(PriceWalk, WindowEndMinuteCountsToItsLastSecond) {
  const TariffSet set{{entry("08:00", "17:59", 60, 1.00), entry("18:00", "23:59", 60, 2.00)}};
  // A window's end minute runs through its 59th second; before the first window entryAt gives -1.
  EXPECT_EQ(set.entryAt(at("17:59:59")), 0);
  EXPECT_EQ(set.entryAt(at("18:00:00")), 1);
  EXPECT_EQ(set.entryAt(at("07:59:59")), -1);
  const auto days = pricing::fixedDays({set});
  EXPECT_EQ(pricing::currentBlockPrice(set, at("17:59:59")), 1.00);
  EXPECT_EQ(pricing::currentBlockPrice(set, at("18:00:00")), 2.00);
  // A block that starts in one window is paid at its price; the next block starts where it ends.
  EXPECT_NEAR(pricing::priceOf(days, at("17:59:30"), 61).amount, 1.00 + 2.00, 1e-9);
  // Blocks start at 17:58 and 17:59 at 1.00 each and at 18:00 at 2.00.
  EXPECT_NEAR(pricing::priceOf(days, at("17:58:00"), 180).amount, 1.00 + 1.00 + 2.00, 1e-9);
  // A start that no window covers has no price.
  const pricing::Walk none = pricing::priceOf(days, at("07:00:00"), 60);
  EXPECT_FALSE(none.covered);
  EXPECT_FALSE(pricing::timeFor(days, at("07:00:00"), 5).covered);
}

TEST(PriceWalk, GoesOnIntoTheNextDay) {
  // Saturday is cheap until midnight; Sunday is dearer from 00:00.
  TariffSet saturday{{entry("00:00", "23:59", 60, 0.10)}};
  TariffSet sunday{{entry("00:00", "23:59", 60, 0.20)}};
  const auto days = pricing::fixedDays({saturday, sunday});
  // 23:50 + 20 minutes: 10 minutes on Saturday, 10 on Sunday.
  EXPECT_NEAR(pricing::priceOf(days, at("23:50:00"), 20 * 60).amount, 10 * 0.10 + 10 * 0.20, 1e-9);
  // And back: 3.00 buys the 10 Saturday minutes (1.00) and 10 Sunday minutes (2.00).
  EXPECT_EQ(pricing::timeFor(days, at("23:50:00"), 3.00).seconds, 20 * 60);

  // entriesContinue compares the entry running up to midnight with the next set's entry starting
  // at midnight: different prices break it, equal block, price and steps continue it, and a step
  // added on one side breaks it again.
  EXPECT_FALSE(tariff::entriesContinue(saturday, sunday));
  EXPECT_TRUE(tariff::entriesContinue(saturday, saturday));
  TariffSet night{{entry("22:00", "23:59", 60, 0.10)}};
  TariffSet morning{{entry("00:00", "06:00", 60, 0.10)}};
  EXPECT_TRUE(tariff::entriesContinue(night, morning));
  morning.entries[0].steps[0] = TariffStep{600, 10};
  EXPECT_FALSE(tariff::entriesContinue(night, morning));
}

TEST(PriceWalk, CustomerDiscountAndDiscountSteps) {
  const auto days = pricing::fixedDays({allDay(60, 1.00)});
  // 10 % from the group and 5 % from mileage.
  EXPECT_NEAR(pricing::priceOf(days, 0, 60, 15).amount, 0.85, 1e-9);
  // Four decimals for the customer's block price: 0.05 less 33 % is 0.0335.
  EXPECT_NEAR(pricing::blockPrice(allDay(60, 0.05).entries[0], 0, 33), 0.0335, 1e-12);

  TariffSet stepped = allDay(60, 0.05);
  // After 3600 s of use each block costs 50 % less: the first hour is 60 × 0.05 = 3.00, each later
  // minute 0.025, so two hours make 4.50.
  stepped.entries[0].steps[0] = TariffStep{3600, 50};
  const auto s = pricing::fixedDays({stepped});
  EXPECT_NEAR(pricing::priceOf(s, 0, 3600).amount, 3.00, 1e-9);
  EXPECT_NEAR(pricing::priceOf(s, 0, 3660).amount, 3.025, 1e-9);  // the 61st minute costs 0.025
  EXPECT_NEAR(pricing::priceOf(s, 0, 7200).amount, 4.50, 1e-9);
  // Steps count from the start of the use, not of the window or the day.
  EXPECT_NEAR(pricing::priceOf(s, at("23:30:00"), 3660).amount, 3.025, 1e-9);
  // timeFor goes the other way: 3.025 pays for the 61st minute, while 3.0249 is 0.0001 short of it
  // and buys only the hour.
  EXPECT_EQ(pricing::timeFor(s, 0, 3.025).seconds, 3660);
  EXPECT_EQ(pricing::timeFor(s, 0, 3.0249).seconds, 3600);
}

TEST(PriceWalk, MoneyToTimeBuysWholeBlocks) {
  const auto days = pricing::fixedDays({allDay(60, 0.05)});
  struct Case {
    double amount;
    qint64 seconds;
  } cases[] = {{0, 0}, {0.04, 0}, {0.05, 60}, {1.50, 1800}, {1.54, 1800}, {72.0, 86400}};
  // 0.04 is short of one block and buys nothing, and 1.54 buys 30 blocks with 0.04 left over; the
  // check below holds that the time bought never costs more than the money.
  for (const Case& c : cases) {
    const pricing::Walk w = pricing::timeFor(days, at("09:15:00"), c.amount);
    EXPECT_EQ(w.seconds, c.seconds) << c.amount;
    EXPECT_LE(pricing::priceOf(days, at("09:15:00"), w.seconds).amount, c.amount + 1e-9);
  }
  // Free time is bounded by the horizon.
  EXPECT_EQ(pricing::timeFor(pricing::fixedDays({allDay(60, 0)}), 0, 1).seconds, pricing::kHorizonSeconds);
}

TEST(PriceWalk, TimeAfterAGapIsChargedByTheEntryUsedLast) {
  // Nothing covers 12:00 to 13:59, so the 120 blocks of the gap plus the 11:59 block are charged
  // at the 1.00 of the window used last.
  const TariffSet set{{entry("08:00", "11:59", 60, 1.00), entry("14:00", "23:59", 60, 3.00)}};
  const auto days = pricing::fixedDays({set});
  // 11:59 to 14:01: 121 blocks at 1.00, then one at 3.00.
  EXPECT_NEAR(pricing::priceOf(days, at("11:59:00"), 122 * 60).amount, 121 * 1.00 + 3.00, 1e-9);
}

TEST(TariffFile, WritesAndReadsTheLayout) {
  TempShop t;
  TariffSet set{{entry("08:00", "17:59", 60, 0.05), entry("18:00", "23:59", 30, 1.5)}};
  set.entries[0].steps[1] = TariffStep{3600, 12.5};
  const QString path = t.path(QStringLiteral("T_Internet_Segunda.dat"));
  // The u',' argument writes values with a comma as decimal separator, and the lines end in CRLF.
  ASSERT_TRUE(tariff_file::write(path, set, u','));
  const QByteArray bytes = t.readFile(QStringLiteral("T_Internet_Segunda.dat"));
  EXPECT_TRUE(bytes.contains("[Config]\r\nNum_Tarifas=2\r\n")) << bytes.constData();
  EXPECT_TRUE(bytes.contains("[Tarifa 1]\r\nInicio=08:00\r\nFim=17:59\r\nSegundos=60\r\nValor=0,05\r\n"));
  // An unused discount step is written as Segundos=-1 and Desconto=-1; Valor is written with two
  // decimals (1,50), while a step's Desconto is not (12,5).
  EXPECT_TRUE(bytes.contains("[Tarifa 1 Desconto 1]\r\nSegundos=-1\r\nDesconto=-1\r\n"));
  EXPECT_TRUE(bytes.contains("[Tarifa 1 Desconto 2]\r\nSegundos=3600\r\nDesconto=12,5\r\n"));
  EXPECT_TRUE(bytes.contains("Valor=1,50"));
  const TariffSet back = tariff_file::read(path);
  ASSERT_EQ(back.entries.size(), 2u);
  EXPECT_EQ(back.entries[0].valor, 0.05);
  EXPECT_EQ(back.entries[0].steps[1], (TariffStep{3600, 12.5}));
  EXPECT_FALSE(back.entries[0].steps[0].used());
  EXPECT_EQ(back.entries[1].segundos, 30);

  // Missing step sections count as unused; what is not a number as 0; a point reads too.
  t.writeFile(QStringLiteral("T_x.dat"), "[Config]\nNum_Tarifas=1\n[Tarifa 1]\nInicio=00:00\nFim=23:59\nSegundos=abc\nValor=2.5\n");
  const TariffSet odd = tariff_file::read(t.path(QStringLiteral("T_x.dat")));
  ASSERT_EQ(odd.entries.size(), 1u);
  EXPECT_EQ(odd.entries[0].segundos, 0);
  EXPECT_EQ(odd.entries[0].valor, 2.5);
  EXPECT_FALSE(odd.entries[0].hasSteps());
  // A missing file reads as an empty set.
  EXPECT_TRUE(tariff_file::read(t.path(QStringLiteral("none.dat"))).empty());
}

TEST(TariffFolder, DateFileTakesThePlaceOfTheWeekdayFile) {
  TempShop t;
  TariffNames names = portugueseNames();
  const TariffFolder folder(t.shop().root(), names);
  const QDate monday(2026, 3, 16);
  // dayIndex counts from Sunday as 0, so the Monday is 1.
  ASSERT_EQ(TariffNames::dayIndex(monday), 1);
  EXPECT_EQ(TariffNames::dayIndex(QDate(2026, 3, 15)), 0);
  EXPECT_FALSE(folder.exists(QStringLiteral("Internet"), monday));
  tariff_file::write(folder.path(QStringLiteral("T_Internet_Segunda.dat")), allDay(60, 1), u',');
  EXPECT_EQ(folder.fileFor(QStringLiteral("Internet"), monday), QStringLiteral("T_Internet_Segunda.dat"));
  EXPECT_TRUE(folder.exists(QStringLiteral("Internet"), monday));
  // A file named for the date, day before month, takes precedence over the weekday file once it
  // exists.
  tariff_file::write(folder.path(QStringLiteral("T_Internet_16-03-2026.dat")), allDay(60, 3), u',');
  EXPECT_EQ(folder.fileFor(QStringLiteral("Internet"), monday), QStringLiteral("T_Internet_16-03-2026.dat"));
  EXPECT_EQ(folder.load(QStringLiteral("Internet"), monday).entries.at(0).valor, 3);
  // An empty file is no tariff.
  tariff_file::write(folder.path(QStringLiteral("T_Internet_16-03-2026.dat")), TariffSet{}, u',');
  // An empty date file still takes the weekday file's place, so that Monday then has no tariff at
  // all, though the weekday file is there.
  EXPECT_FALSE(folder.exists(QStringLiteral("Internet"), monday));
  // With dayFirst false the date file name puts the month first.
  names.dayFirst = false;
  EXPECT_EQ(names.dateFile(QStringLiteral("Jogos"), monday), QStringLiteral("T_Jogos_03-16-2026.dat"));
  // backupFile adds B before the extension.
  EXPECT_EQ(TariffNames::backupFile(QStringLiteral("T_Jogos_Segunda.dat")), QStringLiteral("T_Jogos_SegundaB.dat"));
}

TEST(CustomerDiscount, GroupPlusMileageTier) {
  ShopDatabase s;
  Database& db = s.open();
  db.exec(QStringLiteral("Insert into Clientes (Codigo, Nome, Nick, Grupo) values (50, 'Ana', 'ana', 'Ouro')"));
  db.exec(QStringLiteral("Insert into Grupo_Clientes (Codigo, Grupo, Desconto) values (50, 'Ouro', '10')"));
  db.exec(QStringLiteral("Insert into Milhagem (Codigo, Milhagem, Desconto, Tempo_Acumulado, Data_Validade, Grupo) "
                         "values (1, 'Prata', '5', '05:00:00', '-----', 'Ouro'), (2, 'Bronze', '10', '10:00:00', '-----', 'Ouro')"));
  db.exec(QStringLiteral("Insert into Log (codigo, Codigo_Acesso, Nome, data, Tempo_Total) values "
                         "(1, '000000000001', 'Ana', '10/03/2026', '06:00:00'), (2, '000000000001', 'Ana', '11/03/2026', '04:00:00'),"
                         "(3, '000000000001', 'Ana', '11/03/2025', '09:00:00')"));
  const discounts::MileagePeriod all{QStringLiteral("Sem Restrição"), QDate(2026, 3, 16)};
  const discounts::MileagePeriod year{QStringLiteral("Anual"), QDate(2026, 3, 16)};
  // Over all periods the sessions sum to 6 + 4 + 9 = 19 hours; the annual period leaves out the
  // oldest entry, giving 6 + 4 = 10.
  EXPECT_EQ(discounts::accumulatedSeconds(db, QStringLiteral("Ana"), all, *s.regional), 19 * 3600);
  EXPECT_EQ(discounts::accumulatedSeconds(db, QStringLiteral("Ana"), year, *s.regional), 10 * 3600);
  // 10:00:00 reaches both tiers: the last in the order of the discount counts.
  EXPECT_EQ(discounts::mileageDiscount(db, QStringLiteral("Ana"), year, *s.regional), 10);
  // The group's 10 plus the mileage tier's 10 gives 20; for the monthly period the time reaches no
  // tier, which leaves only the group's 10.
  EXPECT_EQ(discounts::customerDiscount(db, QStringLiteral("Ana"), year, *s.regional), 20);
  const discounts::MileagePeriod month{QStringLiteral("Mensal"), QDate(2026, 4, 1)};
  EXPECT_EQ(discounts::customerDiscount(db, QStringLiteral("Ana"), month, *s.regional), 10);
  // A name with no customer row, or "-", gets no discount.
  EXPECT_EQ(discounts::customerDiscount(db, QStringLiteral("Nobody"), all, *s.regional), 0);
  EXPECT_EQ(discounts::customerDiscount(db, QStringLiteral("-"), all, *s.regional), 0);
}

TEST(TariffRecords, AVersionIsCurrentOnlyWhileItsSizeAndRecordMatch) {
  TempShop t;
  const QString file = t.path(QStringLiteral("T_Jogos_Segunda.dat"));
  tariff_file::write(file, allDay(60, 1), u',');
  const qint64 size = QFileInfo(file).size();
  TariffRecords records(t.shop().root(), true);
  // current gives 1 only when this terminal recorded this file and the file still has the given
  // size.
  EXPECT_EQ(records.current(3, file, size), 0);  // never sent
  records.record(3, QStringLiteral("T_Jogos_Segunda.dat"), QFileInfo(file).lastModified());
  EXPECT_EQ(records.current(3, file, size), 1);      // known before it is written
  EXPECT_EQ(records.current(3, file, size + 1), 0);  // the station holds another size
  EXPECT_EQ(records.current(4, file, size), 0);      // another terminal
  // flush writes the pending records to the ini file under Info, keyed by terminal number followed
  // by file name, with the stamp of the file's modification time.
  records.flush();
  EXPECT_FALSE(records.pending());
  const QString stamp = ini::read(records.path(), QStringLiteral("Info"), QStringLiteral("3T_Jogos_Segunda.dat"));
  EXPECT_EQ(stamp, records.stamp(QFileInfo(file).lastModified()));
  EXPECT_TRUE(stamp.contains(QStringLiteral(" - ")));
  EXPECT_EQ(TariffRecords(t.shop().root(), true).current(3, file, size), 1);  // read back from the file
  // drop deletes the records file and forgets the entries held in memory.
  records.drop();
  EXPECT_FALSE(QFile::exists(records.path()));
  EXPECT_EQ(records.current(3, file, size), 0);
}

TEST(TariffFiles, OldSingleServiceFilesBecomeOnePerService) {
  TempShop t;
  TariffNames names = portugueseNames();
  // The old single-service file holds an empty tariff, Num_Tarifas=0.
  t.writeFile(QStringLiteral("T_Segunda.dat"), "[Config]\r\nNum_Tarifas=0\r\n");
  t.writeFile(QStringLiteral("T_Jogos_Segunda.dat"), "old");
  // Returns 1 for the one old file converted: its content is copied into each service's file for
  // that weekday, replacing the existing "old" one, and the old file is deleted, so a second run
  // finds nothing to convert.
  EXPECT_EQ(tariff::convertSingleServiceFiles(t.shop().root(), names), 1);
  EXPECT_FALSE(QFile::exists(t.path(QStringLiteral("T_Segunda.dat"))));
  for (const QString& service : names.services)
    EXPECT_EQ(t.readFile(TariffNames::weekdayFile(service, QStringLiteral("Segunda"))), "[Config]\r\nNum_Tarifas=0\r\n");
  EXPECT_EQ(tariff::convertSingleServiceFiles(t.shop().root(), names), 0);
}
