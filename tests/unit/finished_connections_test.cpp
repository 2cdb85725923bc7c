/*
 * Checks FinishedConnections, which keeps the latest finished sessions both as rows and as one
 * .dat file each in the shop's terminals folder. The maximum comes from Numero in the Ultimas
 * conexoes section, and a new list rebuilds its rows from those files through
 * Recuperar_Log_Finalizadas.
 */
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include "sessions/finished_connections.h"
#include "store/config/ini_file.h"
#include "support/fake_clock.h"
#include "support/qt_app.h"
#include "support/temp_shop.h"

namespace {

class FinishedList : public ::testing::Test {
 protected:
  void SetUp() override { ensureApplication(); }
  // Sorted by name; file names begin with the terminal name and an underscore, so SALA001's file
  // comes first.
  QStringList files() const {
    return QDir(shop.shop().terminalsFolder()).entryList({QStringLiteral("*.dat")}, QDir::Files, QDir::Name);
  }
  TempShop shop;
  FakeClock clock;
};

TEST_F(FinishedList, TheOldestEntryAndItsFileGiveWayAtTheMaximum) {
  GravarINI(shop.shop().configIni(), QStringLiteral("Ultimas conexoes"), QStringLiteral("Numero"), QStringLiteral("3"));
  FinishedConnections list(shop.shop(), clock);
  for (int i = 1; i <= 3; ++i) {
    ASSERT_TRUE(list.add(QStringLiteral("SALA00%1").arg(i), QStringLiteral("00000000000%1").arg(i), QStringLiteral("Ana"), "-"));
    // Moves the fake clock a second so each entry gets its own time.
    clock.advanceMs(1000);
  }
  EXPECT_FALSE(list.add(QStringLiteral("SALA009"), QStringLiteral("000000000002"), QStringLiteral("Ana"), "-"))
      << "the same code, name and nick are listed once";
  ASSERT_EQ(files().size(), 3);
  const QString oldest = files().front();
  EXPECT_TRUE(oldest.startsWith(QStringLiteral("SALA001_")));
  // A fourth entry at the maximum of 3 drops the oldest row and deletes its file.
  ASSERT_TRUE(list.add(QStringLiteral("SALA004"), QStringLiteral("000000000004"), "-", "-"));
  EXPECT_EQ(list.rowCount(), 3);
  EXPECT_FALSE(files().contains(oldest));
  EXPECT_EQ(list.cell(0, FinishedConnections::Terminal), "SALA002");
  EXPECT_EQ(list.cell(1, FinishedConnections::Code), "( 000000000003 )");
  EXPECT_EQ(list.cell(2, FinishedConnections::Code), "000000000004");

  // The list survives a restart; a terminal that starts a new session leaves it.
  FinishedConnections again(shop.shop(), clock);
  again.Recuperar_Log_Finalizadas();
  ASSERT_EQ(again.rowCount(), 3);
  // Matching ignores case: sala003 takes out SALA003's row and file.
  again.Retirar_Conexao_Finalizada(QStringLiteral("sala003"));
  EXPECT_EQ(again.rowCount(), 2);
  EXPECT_EQ(files().size(), 2);
  again.removeEntry(0);
  EXPECT_EQ(files().size(), 1);
  again.clearAll();
  EXPECT_EQ(again.rowCount(), 0);
  EXPECT_TRUE(files().isEmpty());
}

// Only files whose Data is the clock's day or the day before, or that have no Data, survive; a
// file two days old and one dated after the clock's day are both deleted.
TEST_F(FinishedList, FilesTwoDaysOldAreDeletedAtStartUp) {
  const QString folder = shop.shop().terminalsFolder();
  QDir().mkpath(folder);
  const std::pair<const char*, const char*> written[] = {
      {"today", "14/03/2026"}, {"yesterday", "13/03/2026"}, {"twodays", "12/03/2026"}, {"future", "16/03/2026"},
      {"nodate", ""}};
  for (const auto& [name, date] : written) {
    const QString file = folder + u'/' + QString::fromLatin1(name) + QStringLiteral(".dat");
    GravarINI(file, QStringLiteral("Info"), QStringLiteral("Finalizada"), QStringLiteral("1"));
    if (*date) GravarINI(file, QStringLiteral("Info"), QStringLiteral("Data"), QString::fromLatin1(date));
  }
  FinishedConnections list(shop.shop(), clock);
  list.Deletar_Log_Antigos();
  EXPECT_EQ(files(), (QStringList{"nodate.dat", "today.dat", "yesterday.dat"}));
}

}  // namespace
