/*
 * Checks the line limits shared by InfoLog, which appends lines to a file while active, with its
 * times from a FakeClock, and BoundedLines, which returns the lines to print for headless output.
 * An over-long line is cut and ends with its full length. After kMaxRepeats repeats, further
 * copies are only counted, and the count is written before the next different line.
 */
#include <gtest/gtest.h>

#include "station_link/bounded_lines.h"
#include "station_link/info_log.h"
#include "support/fake_clock.h"
#include "support/temp_shop.h"

TEST(InfoLog, LongLinesAreCutAndRepeatsAreCountedNotMirrored) {
  TempShop shop;
  FakeClock clock;
  InfoLog log(shop.path(QStringLiteral("Log_ADM.dat")), clock);
  // The log is inactive until setActive(true), so this line is never written.
  log.line(QStringLiteral("off: not written"));
  log.setActive(true);
  // 60000 digits inside the line; after the cut it reports its full length with the time included,
  // 60034.
  log.line(log.time() + QStringLiteral(" Recebeu de 1: <Cod>") + QString(60000, u'9') + QStringLiteral("</Cod>"));
  // Each line's time moves on a second, yet all 100 count as repeats: the first and kMaxRepeats
  // more are written and the other 96 become one count line, so kMaxRepeats is 3.
  for (int i = 0; i < 100; ++i) {
    clock.advanceMs(1000);
    log.line(log.time() + QStringLiteral(" Recebeu de 1: <msgbox>oi</msgbox>"));
  }
  log.line(log.time() + QStringLiteral(" - 1 - Conexão foi fechada: "));
  const QStringList lines = QString::fromUtf8(shop.readFile(QStringLiteral("Log_ADM.dat"))).split(QStringLiteral("\r\n"));
  // The long line, the first msgbox line, its written repeats, the count, the closing line, and
  // the empty piece after the final CRLF.
  ASSERT_EQ(lines.size(), 1 + InfoLog::kMaxRepeats + 1 + 1 + 1 + 1) << lines.join(u'\n').left(2000).toStdString();
  EXPECT_LE(lines[0].size(), InfoLog::kMaxLineChars + 40);
  EXPECT_TRUE(lines[0].endsWith(QStringLiteral("(60034 caracteres)"))) << lines[0].right(40).toStdString();
  EXPECT_TRUE(lines[InfoLog::kMaxRepeats + 1].endsWith(QStringLiteral("<msgbox>oi</msgbox>")));
  EXPECT_TRUE(lines[InfoLog::kMaxRepeats + 2].endsWith(QStringLiteral("(linha anterior repetida 96 vezes)")));
  EXPECT_TRUE(lines[InfoLog::kMaxRepeats + 3].endsWith(QStringLiteral("Conexão foi fechada: ")));
  EXPECT_FALSE(lines.join(u' ').contains(QStringLiteral("not written")));
}

// The headless output shares the rule: lines without a time count as repeats too, and the count
// comes before the next different line.
TEST(BoundedLines, CutsAndCountsLinesWithoutATime) {
  BoundedLines bounded;
  // kMaxLineChars + 100 characters are reported as 612, so kMaxLineChars is 512.
  const QString long1 = QString(BoundedLines::kMaxLineChars + 100, u'a');
  const QStringList first = bounded.take(long1);
  ASSERT_EQ(first.size(), 1);
  EXPECT_EQ(first[0], long1.left(BoundedLines::kMaxLineChars) + QStringLiteral(" … (612 caracteres)"));
  QStringList written;
  // Ten more copies: kMaxRepeats come back written and the other 7 are held for the count.
  for (int i = 0; i < 10; ++i) written << bounded.take(long1);
  EXPECT_EQ(written.size(), BoundedLines::kMaxRepeats);
  EXPECT_EQ(bounded.take(QStringLiteral("terminal T1: Online")),
            QStringList({QStringLiteral("(linha anterior repetida 7 vezes)"), QStringLiteral("terminal T1: Online")}));
  // Two values taking turns are no repeats: each line is written, cut.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(bounded.take(QString(600, i % 2 ? u'x' : u'y')).size(), 1);
}
