#include <gtest/gtest.h>

#include <QFile>

#include "store/database/regional_rewrite.h"

#include "store/config/regional_watch.h"
#include "store/config/settings.h"
#include "support/shop_database.h"
#include "support/temp_shop.h"

namespace {
const QLocale kBrazil(QLocale::Portuguese, QLocale::Brazil);       // "," "." day first
const QLocale kBritain(QLocale::English, QLocale::UnitedKingdom);  // "." "," day first
const QLocale kUnitedStates(QLocale::English, QLocale::UnitedStates);  // "." "," month first

// Records the change the database would be asked to make when it holds no record of its own.
struct Recorder {
  QList<RegionalChange> changes;
  RegionalRewrite hook() {
    return [this](const RecordedConventions& inConfig, const RegionalFormat& now) {
      const RegionalChange c = changeBetween(inConfig, now);
      if (c.any()) changes << c;
    };
  }
};
}  // namespace

TEST(RegionalWatch, ReadsTheLocalesConventions) {
  const RegionalFormat br = regionalFormatOf(kBrazil);
  EXPECT_EQ(br.decimal, u',');
  EXPECT_EQ(br.grouping, u'.');
  EXPECT_TRUE(br.dayFirst);
  const RegionalFormat us = regionalFormatOf(kUnitedStates);
  EXPECT_EQ(us.decimal, u'.');
  EXPECT_EQ(us.grouping, u',');
  EXPECT_FALSE(us.dayFirst);
  EXPECT_TRUE(regionalFormatOf(kBritain).dayFirst);
}

TEST(RegionalWatch, FirstRunRecordsTheConventionsWithoutRewriting) {
  TempShop t;
  const Settings s(t.shop());
  Recorder r;
  const RegionalFormat f = Verificar_Config_Regional(s, kBrazil, r.hook());
  EXPECT_TRUE(r.changes.isEmpty());
  EXPECT_EQ(f.decimal, u',');
  EXPECT_EQ(s.read("Digitos", "Decimal"), ",");
  EXPECT_EQ(s.read("Digitos", "Agrupamento"), ".");
  EXPECT_EQ(s.read("FormatoData", "Completo"), "dd/mm/yyyy");
}

TEST(RegionalWatch, CommaToPointChangesOnceAndTheSecondStartNothing) {
  TempShop t;
  const Settings s(t.shop());
  t.writeFile("config.ini",
              "[Digitos]\nDecimal=,\nAgrupamento=.\n[FormatoData]\nCompleto=dd/mm/yyyy\n[Codigo Rapido]\nValor Disp=1,50\n");
  Recorder r;
  const RegionalFormat f = Verificar_Config_Regional(s, kBritain, r.hook());
  ASSERT_EQ(r.changes.size(), 1);
  const RegionalChange& c = r.changes.first();
  EXPECT_TRUE(c.decimalChanged);
  EXPECT_EQ(c.oldDecimal, u',');
  EXPECT_EQ(c.newDecimal, u'.');
  EXPECT_TRUE(c.groupingChanged);
  EXPECT_EQ(c.oldGrouping, u'.');
  EXPECT_EQ(c.newGrouping, u',');
  EXPECT_FALSE(c.dateOrderChanged);
  EXPECT_EQ(f.decimal, u'.');
  EXPECT_EQ(s.read("Codigo Rapido", "Valor Disp"), "1.50");
  EXPECT_EQ(s.read("Digitos", "Decimal"), ".");

  Verificar_Config_Regional(s, kBritain, r.hook());
  EXPECT_EQ(r.changes.size(), 1);
  EXPECT_EQ(s.read("Codigo Rapido", "Valor Disp"), "1.50");
}

TEST(RegionalWatch, DayMonthOrderChangeIsReportedAndRecorded) {
  TempShop t;
  const Settings s(t.shop());
  t.writeFile("config.ini", "[Digitos]\nDecimal=.\nAgrupamento=,\n[FormatoData]\nCompleto=dd/mm/yyyy\n");
  Recorder r;
  const RegionalFormat f = Verificar_Config_Regional(s, kUnitedStates, r.hook());
  ASSERT_EQ(r.changes.size(), 1);
  EXPECT_TRUE(r.changes.first().dateOrderChanged);
  EXPECT_FALSE(r.changes.first().decimalChanged);
  EXPECT_FALSE(f.dayFirst);
  EXPECT_EQ(f.displayPattern(), "mm-dd-yyyy");
  EXPECT_EQ(s.read("FormatoData", "Completo"), "mm/dd/yyyy");
}

TEST(RegionalWatch, AFailedRewriteRecordsNothing) {
  TempShop t;
  const Settings s(t.shop());
  t.writeFile("config.ini", "[Digitos]\nDecimal=,\nAgrupamento=.\n[Codigo Rapido]\nValor Disp=2,00\n");
  EXPECT_THROW(Verificar_Config_Regional(s, kBritain, [](const RecordedConventions&, const RegionalFormat&) { throw std::runtime_error("disk full"); }),
               std::runtime_error);
  EXPECT_EQ(s.read("Digitos", "Decimal"), ",");
  EXPECT_EQ(s.read("Codigo Rapido", "Valor Disp"), "2,00");
}

TEST(RegionalWatch, MoneyTextConversionLeavesTheDecimalCharacterToItsOwnStep) {
  RegionalChange both;
  both.decimalChanged = both.groupingChanged = true;
  both.oldDecimal = u',';
  both.newDecimal = u'.';
  both.oldGrouping = u'.';
  both.newGrouping = u',';
  RegionalChange groupingOnly;
  groupingOnly.groupingChanged = true;
  groupingOnly.oldGrouping = u',';
  groupingOnly.newGrouping = u' ';
  const struct {
    const char* value;
    const RegionalChange& change;
    const char* expected;
  } cases[] = {
      {"1.234,50", both, "1,234.50"},
      {"1.234.567,89", both, "1,234,567.89"},
      {"150,00", both, "150.00"},
      {"", both, ""},
      {"12,50", groupingOnly, "12,50"},  // the ',' is the decimal character here
      {"1,234,50", groupingOnly, "1 234,50"},
  };
  for (const auto& c : cases) EXPECT_EQ(rewriteMoneyText(c.value, c.change), c.expected) << c.value;
}

// The database records the conventions its texts are in, in the transaction of the rewrite: a
// crash before config.ini took the new keys never makes the next start rewrite again.
TEST(RegionalWatch, ACrashBeforeTheKeysAreWrittenNeverRewritesTwice) {
  TempShop t;
  const Settings s(t.shop());
  t.writeFile("config.ini",
              "[Digitos]\nDecimal=,\nAgrupamento=.\n[FormatoData]\nCompleto=dd/mm/yyyy\n[Codigo Rapido]\nValor Disp=1,50\n");
  const QByteArray before = t.readFile("config.ini");
  {
    auto db = makeShopDatabase(t);  // an older file: it records nothing yet
    db->exec(QStringLiteral("Insert into Log (Codigo_Acesso, data, valor_total) values ('a', '14/03/2026', '1.234,50')"));
  }
  Verificar_Config_Regional(s, kUnitedStates, databaseRegionalRewrite(s));
  t.writeFile("config.ini", before);  // the keys were lost: config.ini as before the start
  Verificar_Config_Regional(s, kUnitedStates, databaseRegionalRewrite(s));

  Database db(t.path("Cronoleta.db"));
  EXPECT_EQ(db.scalar(QStringLiteral("Select data || ' ' || valor_total From Log")).toString(), "03/14/2026 1,234.50");
  EXPECT_EQ(s.read("Codigo Rapido", "Valor Disp"), "1.50");  // converted with the keys it is recorded by
  EXPECT_EQ(s.read("FormatoData", "Completo"), "mm/dd/yyyy");
  // A lost config.ini says nothing about the data: the database's record still holds.
  QFile::remove(t.path("config.ini"));
  Verificar_Config_Regional(s, kBrazil, databaseRegionalRewrite(s));
  EXPECT_EQ(db.scalar(QStringLiteral("Select data || ' ' || valor_total From Log")).toString(), "14/03/2026 1.234,50");
}
