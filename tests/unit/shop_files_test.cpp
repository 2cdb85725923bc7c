/*
 * Checks the shop's INI-backed files by writing through the typed helpers and reading back both
 * through them and through LerINI. This pins the section and key names on disk as well as the
 * round trip. Server.inf, receipt numbering, the last-backup record, backup times and mail
 * schedules each have a case.
 */
#include <gtest/gtest.h>

#include "store/config/ini_file.h"
#include "store/config/shop_files.h"
#include "support/temp_shop.h"

TEST(ShopFiles, ServerInfRoundTrip) {
  TempShop t;
  // Before anything is written, the port reads as an empty string instead of failing.
  EXPECT_EQ(readServerInf(t.shop()).port, "");
  ASSERT_TRUE(writeServerInf(t.shop(), {"SALA", "192.168.0.10", "2000"}));
  EXPECT_EQ(LerINI(t.path("Server.inf"), "Servidor", "Identificação"), "SALA");
  const ServerInf back = readServerInf(t.shop());
  EXPECT_EQ(back.ip, "192.168.0.10");
  EXPECT_EQ(back.port, "2000");
}

TEST(ShopFiles, ReceiptNumbersRestartEachDayWhileTheTotalRuns) {
  TempShop t;
  const struct {
    const char* day;
    int ofDay, total;
  } steps[] = {{"14/03/2026", 1, 1}, {"14/03/2026", 2, 2}, {"15/03/2026", 1, 3}, {"15/03/2026", 2, 4}};
  // The steps take two numbers on one day and then two on the next. ofDay goes 1, 2, 1, 2 as the
  // day changes, while total keeps counting up to 4, which is stored under ID_Total.
  for (const auto& s : steps) {
    const ReceiptNumber n = takeReceiptNumber(t.shop(), s.day);
    EXPECT_EQ(n.ofDay, s.ofDay) << s.day;
    EXPECT_EQ(n.total, s.total) << s.day;
  }
  EXPECT_EQ(LerINI(t.path("inf.rcb"), "Recibo", "ID_Total"), "4");
}

TEST(ShopFiles, BackupRecordAndSchedules) {
  TempShop t;
  ASSERT_TRUE(writeLastBackup(t.shop().root(), {"14/03/2026", "22:00:05"}));
  EXPECT_EQ(LerINI(t.path("Info_Bck.ini"), "Backup", "Data"), "14/03/2026");
  EXPECT_EQ(readLastBackup(t.shop().root()).time, "22:00:05");

  const QString bck = t.path("Bck_1.dat");
  ASSERT_TRUE(writeBackupTimes(bck, {"12:00", "23:30"}));
  EXPECT_EQ(readBackupTimes(bck), (QStringList{"12:00", "23:30"}));
  t.writeFile("Bck_2.dat", "[Config]\nNum_Horarios=99999999\n");
  // A stored count far past a day's minutes is capped, so 99999999 comes back as 1440 (24 × 60)
  // entries.
  EXPECT_EQ(readBackupTimes(t.path("Bck_2.dat")).size(), 1440);

  MailSchedule m;
  m.entries = {{"08:00", "Caixa", "dono@loja.example"}};
  m.lastDate = "13/03/2026";
  m.lastTime = "08:00";
  ASSERT_TRUE(writeMailSchedule(t.path("Msg_1.dat"), m));
  const MailSchedule back = readMailSchedule(t.path("Msg_1.dat"));
  ASSERT_EQ(back.entries.size(), 1);
  EXPECT_EQ(back.entries[0].report, "Caixa");
  EXPECT_EQ(back.entries[0].mail, "dono@loja.example");
  EXPECT_EQ(back.lastDate, "13/03/2026");
}
