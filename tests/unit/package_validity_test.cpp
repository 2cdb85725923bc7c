/*
 * Checks the weekly-period rule and the lookup of a valid sold package. covers decides whether a
 * moment falls inside a period given by day names and times; activePackage searches
 * Clientes_Pacotes by customer name or by code at a moment, and stationFragment renders the
 * result, or its absence, as tags for a station.
 */
#include <gtest/gtest.h>

#include "charging/packages/package_validity.h"
#include "support/shop_database.h"

namespace {

const packages::DayNames kDays = {"Domingo", "Segunda", "Terça", "Quarta", "Quinta", "Sexta", "Sábado"};

// 13 March 2026 is a Friday.
QDateTime at(int day, int h, int m) { return QDateTime(QDate(2026, 3, day), QTime(h, m)); }

TEST(PackageValidity, APeriodRunsAcrossMidnightAndAcrossDays) {
  const packages::Period night{"Noitão", "Sexta", "23:00", "Sábado", "06:00"};
  struct Case {
    QDateTime when;
    bool valid;
  };
  // The start is inclusive and the end exclusive: Friday 23:00 is in, Saturday 06:00 is out, and
  // Friday 02:00 comes before the period begins.
  const Case cases[] = {
      {at(13, 22, 59), false}, {at(13, 23, 0), true}, {at(14, 2, 0), true},
      {at(14, 5, 59), true},   {at(14, 6, 0), false}, {at(20, 2, 0), false},  // Friday 02:00
      {at(21, 2, 0), true},                                                    // next Saturday
  };
  for (const Case& c : cases) EXPECT_EQ(packages::covers(night, c.when, kDays), c.valid) << c.when.toString().toStdString();

  const packages::Period sameDay{"Tarde", "Quarta", "13:00", "Quarta", "17:30"};
  EXPECT_TRUE(packages::covers(sameDay, at(18, 17, 29), kDays));
  EXPECT_FALSE(packages::covers(sameDay, at(18, 17, 30), kDays));
  const packages::Period weekend{"Fim de semana", "sábado", "08:00", "Domingo", "22:00"};  // names ignore case
  EXPECT_TRUE(packages::covers(weekend, at(15, 12, 0), kDays));
  // A start day missing from kDays never covers.
  EXPECT_FALSE(packages::covers({"?", "Feriado", "08:00", "Domingo", "22:00"}, at(15, 12, 0), kDays));
}

TEST(PackageValidity, TheCustomersOrTheCodesValidPackageMakesTheFragment) {
  TempShop shop;
  auto db = makeShopDatabase(shop);
  db->exec("Insert into Clientes_Pacotes (Codigo,Nome,Nick,Codigo_Acesso,Nome_Pacote,Data_I,Hora_I,Data_F,Hora_F) values "
           "(1,'Ana','ana','-','Tarde','Sexta','13:00','Sexta','17:00'),"
           "(2,'-','-','000000000005','Noitão','Sexta','23:00','Sábado','06:00')");
  // Tarde runs 13:00 to 17:00, so at 12:00 neither the name nor the code finds a row.
  EXPECT_FALSE(packages::activePackage(*db, "Ana", "000000000001", at(13, 12, 0), kDays));
  const auto ana = packages::activePackage(*db, "Ana", "000000000001", at(13, 14, 0), kDays);
  ASSERT_TRUE(ana);
  EXPECT_EQ(packages::stationFragment(ana),
            "<despact>1</despact><nomepact>Tarde</nomepact><dpacth_i>13:00</dpacth_i><dpactd_i>Sexta</dpactd_i>"
            "<dpacth_f>17:00</dpacth_f><dpactd_f>Sexta</dpactd_f>");
  EXPECT_FALSE(packages::activePackage(*db, "-", "-", at(13, 14, 0), kDays));  // "-" matches no row
  // No row has the name Bia, but code 5's row matches, so the code alone is enough.
  EXPECT_EQ(packages::activePackage(*db, "Bia", "000000000005", at(14, 2, 0), kDays)->name, "Noitão");
  EXPECT_EQ(packages::stationFragment(std::nullopt), "<despact>0</despact>");
}

}  // namespace
