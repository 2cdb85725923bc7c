#include <gtest/gtest.h>

#include "station_link/info_log.h"
#include "support/fake_clock.h"
#include "support/temp_shop.h"

TEST(InfoLog, LongLinesAreCutAndRepeatsAreCountedNotMirrored) {
  TempShop shop;
  FakeClock clock;
  InfoLog log(shop.path(QStringLiteral("Log_ADM.dat")), clock);
  log.line(QStringLiteral("off: not written"));
  log.setActive(true);
  log.line(log.time() + QStringLiteral(" Recebeu de 1: <Cod>") + QString(60000, u'9') + QStringLiteral("</Cod>"));
  for (int i = 0; i < 100; ++i) {
    clock.advanceMs(1000);
    log.line(log.time() + QStringLiteral(" Recebeu de 1: <msgbox>oi</msgbox>"));
  }
  log.line(log.time() + QStringLiteral(" - 1 - Conexão foi fechada: "));
  const QStringList lines = QString::fromUtf8(shop.readFile(QStringLiteral("Log_ADM.dat"))).split(QStringLiteral("\r\n"));
  ASSERT_EQ(lines.size(), 1 + InfoLog::kMaxRepeats + 1 + 1 + 1 + 1) << lines.join(u'\n').left(2000).toStdString();
  EXPECT_LE(lines[0].size(), InfoLog::kMaxLineChars + 40);
  EXPECT_TRUE(lines[0].endsWith(QStringLiteral("(60034 caracteres)"))) << lines[0].right(40).toStdString();
  EXPECT_TRUE(lines[InfoLog::kMaxRepeats + 1].endsWith(QStringLiteral("<msgbox>oi</msgbox>")));
  EXPECT_TRUE(lines[InfoLog::kMaxRepeats + 2].endsWith(QStringLiteral("(linha anterior repetida 96 vezes)")));
  EXPECT_TRUE(lines[InfoLog::kMaxRepeats + 3].endsWith(QStringLiteral("Conexão foi fechada: ")));
  EXPECT_FALSE(lines.join(u' ').contains(QStringLiteral("not written")));
}
