/*
 * Tests for copying the database and selected shop files into a backup folder, restoring them, and
 * the scheduled and shutdown backups. The Backup fixture opens a ShopDatabase, adds one client,
 * writes settings into config.ini and Server.inf, and writes two shop .dat files plus a Notes.txt
 * that a backup must not carry. Most tests first make a good copy with backup::run, then change
 * the live shop and either restore or force a failure. They then check which side kept which data
 * and that no temporary files are left. dest_ is a temporary folder that is removed along with the
 * fixture.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "store/config/ini_file.h"
#include "store/database/backup.h"
#include "store/database/backup_schedule.h"
#include "support/shop_database.h"

namespace {

class Backup : public ::testing::Test {
 protected:
  // db_ is bound to the database s_ opens, so s_ must stay declared before db_: members are built
  // in declaration order.
  Backup() : db_(s_.open()) {
    db_.exec(QStringLiteral("Insert into Clientes (Codigo, Nome) values (1, 'Ana')"));
    // Sound is off at backup time; tests later turn it on and expect a restore to bring back this
    // 0.
    GravarINI(s_.shop.shop().configIni(), "Som", "Ativo", "0");
    GravarINI(s_.shop.shop().serverInf(), "Servidor", "Identificação", "BALCAO");
    GravarINI(s_.shop.shop().serverInf(), "Servidor", "IP", "10.0.0.1");
    s_.shop.writeFile(QStringLiteral("T_Internet_Segunda.dat"), "[Tarifa]\nValor=\"1,00\"\n");
    s_.shop.writeFile(QStringLiteral("Ide_3.dat"), "[Config]\n");
    s_.shop.writeFile(QStringLiteral("Notes.txt"), "not carried");
  }
  // Full path of name inside the backup destination.
  QString target(const QString& name) const { return QDir(dest_.path()).filePath(name); }
  int clients(Database& db) { return db.scalar(QStringLiteral("Select Count(*) From Clientes")).toInt(); }

  ShopDatabase s_;
  Database& db_;
  QTemporaryDir dest_;
};

TEST_F(Backup, CopiesTheDatabaseAndTheShopFilesAndRecordsWhen) {
  const backup::Outcome out = backup::run(db_, s_.shop.shop(), s_.clock, dest_.path());
  ASSERT_TRUE(out.ok) << out.reason.toStdString();
  for (const char* name : {"Cronoleta.db", "config.ini", "Server.inf", "T_Internet_Segunda.dat", "Ide_3.dat"})
    EXPECT_TRUE(QFile::exists(target(QString::fromLatin1(name)))) << name;
  EXPECT_FALSE(QFile::exists(target(QStringLiteral("Notes.txt"))));
  EXPECT_FALSE(QFile::exists(target(QStringLiteral("Cronoleta.db-wal"))));
  EXPECT_EQ(backup::lastBackup(dest_.path()), "14/03/2026 10:00:00");
  Database copy(target(QStringLiteral("Cronoleta.db")));
  EXPECT_EQ(clients(copy), 1);
}

TEST_F(Backup, AFailedBackupKeepsTheOlderOneAndIsReported) {
  ASSERT_TRUE(backup::run(db_, s_.shop.shop(), s_.clock, dest_.path()).ok);
  db_.exec(QStringLiteral("Delete From Clientes"));
  GravarINI(s_.shop.shop().configIni(), "Som", "Ativo", "1");
  // runAndReport takes its destination from [Backup] Caminho rather than from an argument.
  GravarINI(s_.shop.shop().configIni(), "Backup", "Caminho", dest_.path());
  // Once the database is copied, something is in the way of the new copy of config.ini: that
  // copy fails every attempt.
  const auto blockConfig = [&](const QString& name) {
    if (name != QStringLiteral("config.ini")) return;
    for (const char* inTheWay : {"config.ini.part/in-the-way", "Backup.part/config.ini.part/in-the-way"})
      QDir().mkpath(target(QString::fromLatin1(inTheWay)));
  };
  // One minute later, so a run that wrongly counted as done would have recorded 10:01:00.
  s_.clock.advanceMs(60000);
  EXPECT_FALSE(backup::runAndReport(db_, s_.shop.shop(), s_.clock, s_.prompt, blockConfig));
  EXPECT_TRUE(s_.prompt.showed(QStringLiteral("frmmsg_backup/MsgBox1")));
  EXPECT_EQ(backup::lastBackup(dest_.path()), "14/03/2026 10:00:00");  // not claimed as done
  EXPECT_EQ(LerINI(target(QStringLiteral("config.ini")), "Som", "Ativo"), "0");  // the older copy
  // Failure leaves neither the database's partial copy nor the staging folder behind.
  EXPECT_FALSE(QFile::exists(target(QStringLiteral("Cronoleta.db.part"))));
  // The older database stays, beside the settings of its day; nothing of the new one is left.
  Database copy(target(QStringLiteral("Cronoleta.db")));
  EXPECT_EQ(clients(copy), 1);
  EXPECT_FALSE(QFile::exists(target(QStringLiteral("Backup.part"))));
}

TEST_F(Backup, TheNextBackupCarriesNoFileTheShopNoLongerHas) {
  ASSERT_TRUE(backup::run(db_, s_.shop.shop(), s_.clock, dest_.path()).ok);
  ASSERT_TRUE(QFile::remove(s_.shop.path(QStringLiteral("T_Internet_Segunda.dat"))));
  ASSERT_TRUE(backup::run(db_, s_.shop.shop(), s_.clock, dest_.path()).ok);
  // The second run drops the tariff file from the backup because it is gone from the shop; keeping
  // it would make a restore bring it back.
  EXPECT_FALSE(QFile::exists(target(QStringLiteral("T_Internet_Segunda.dat"))));  // a restore would bring it back
  EXPECT_TRUE(QFile::exists(target(QStringLiteral("Ide_3.dat"))));
}

TEST_F(Backup, RefusesAMissingFolderAFileAndTheShopFolderItself) {
  // A destination that does not exist, a plain file, and the shop's own root are each refused with
  // a reason.
  for (const QString& where : {target(QStringLiteral("missing")), s_.shop.path(QStringLiteral("Notes.txt")), s_.shop.shop().root()}) {
    const backup::Outcome out = backup::run(db_, s_.shop.shop(), s_.clock, where);
    EXPECT_FALSE(out.ok) << where.toStdString();
    EXPECT_FALSE(out.reason.isEmpty());
  }
  // A refused missing folder is not created.
  EXPECT_FALSE(QFile::exists(target(QStringLiteral("missing"))));
  // With no [Backup] Caminho written in this test, the folder is Backup inside the shop.
  EXPECT_EQ(backup::folder(s_.shop.shop()), s_.shop.path(QStringLiteral("Backup")));
}

TEST_F(Backup, RestoreBringsTheDataBackAndKeepsThisComputer) {
  ASSERT_TRUE(backup::run(db_, s_.shop.shop(), s_.clock, dest_.path()).ok);
  db_.exec(QStringLiteral("Delete From Clientes"));
  GravarINI(s_.shop.shop().configIni(), "Som", "Ativo", "1");
  // This computer's identity changes after the backup, while the backup's own Server.inf gets a
  // new port.
  GravarINI(s_.shop.shop().serverInf(), "Servidor", "Identificação", "NOVO");
  GravarINI(target(QStringLiteral("Server.inf")), "Servidor", "Porta", "2100");

  ASSERT_TRUE(backup::restore(db_, s_.shop.shop(), dest_.path(), s_.prompt).ok);
  EXPECT_EQ(clients(db_), 1);
  const QString config = s_.shop.shop().configIni();
  EXPECT_EQ(LerINI(config, "Som", "Ativo"), "0");
  // After a restore, [SQL] servidor points at this computer's database path, not at the path
  // stored in the backup.
  EXPECT_EQ(QDir::fromNativeSeparators(LerINI(config, "SQL", "servidor")), s_.dbPath());
  EXPECT_EQ(LerINI(s_.shop.shop().serverInf(), "Servidor", "Identificação"), "NOVO");
  // Server.inf is merged: the identity stays this computer's, while the port comes from the
  // backup.
  EXPECT_EQ(LerINI(s_.shop.shop().serverInf(), "Servidor", "Porta"), "2100");
  // A second connection must see the restored rows, not an older snapshot.
  Database other(s_.dbPath());  // another connection sees the restored data
  EXPECT_EQ(clients(other), 1);
}

TEST_F(Backup, RestoreIsRefusedWhileASessionRunsOrWithoutAGoodCopy) {
  ASSERT_TRUE(backup::run(db_, s_.shop.shop(), s_.clock, dest_.path()).ok);
  // A Log row with status 'S' is a running session, which blocks the restore (MsgBox11) and leaves
  // the live data as it is.
  db_.exec(QStringLiteral("Insert into Log (Codigo_Acesso, status) values ('a', 'S')"));
  db_.exec(QStringLiteral("Delete From Clientes"));
  EXPECT_FALSE(backup::restore(db_, s_.shop.shop(), dest_.path(), s_.prompt).ok);
  EXPECT_TRUE(s_.prompt.showed(QStringLiteral("frmconfig_backup/MsgBox11")));
  EXPECT_EQ(clients(db_), 0);

  db_.exec(QStringLiteral("Update Log Set status='N'"));
  // The backup database is overwritten with bytes that are not a database; the restore must refuse
  // it with MsgBox12.
  QFile copy(target(QStringLiteral("Cronoleta.db")));
  ASSERT_TRUE(copy.open(QIODevice::WriteOnly));
  copy.write("garbage");
  copy.close();
  EXPECT_FALSE(backup::restore(db_, s_.shop.shop(), dest_.path(), s_.prompt).ok);
  EXPECT_TRUE(s_.prompt.showed(QStringLiteral("frmconfig_backup/MsgBox12")));
  // The refused restore leaves the Log row added earlier in place.
  EXPECT_EQ(db_.scalar(QStringLiteral("Select Count(*) From Log")).toInt(), 1);
}

TEST_F(Backup, ARestoreThatCannotPutAFileInPlaceChangesNothing) {
  ASSERT_TRUE(backup::run(db_, s_.shop.shop(), s_.clock, dest_.path()).ok);
  db_.exec(QStringLiteral("Delete From Clientes"));
  GravarINI(s_.shop.shop().configIni(), "Som", "Ativo", "1");
  // Something in the way of the tariff file's copy, wherever it is written.
  for (const char* inTheWay : {"T_Internet_Segunda.dat.part/x", "T_Internet_Segunda.dat.restore.part/x"})
    QDir().mkpath(s_.shop.path(QString::fromLatin1(inTheWay)));
  EXPECT_FALSE(backup::restore(db_, s_.shop.shop(), dest_.path(), s_.prompt).ok);
  EXPECT_TRUE(s_.prompt.showed(QStringLiteral("frmconfig_backup/MsgBox12")));  // "nothing changed", and so it is
  EXPECT_EQ(clients(db_), 0);
  // The database and config.ini both stay as they were before the attempt, so the restore changes
  // all or nothing.
  EXPECT_EQ(LerINI(s_.shop.shop().configIni(), "Som", "Ativo"), "1");
  // No leftover *.restore files remain in the shop root.
  EXPECT_TRUE(QDir(s_.shop.shop().root()).entryList({QStringLiteral("*.restore")}, QDir::Files).isEmpty());
}

TEST_F(Backup, ARestoredBackupFollowsThisComputersConventions) {
  db_.exec(QStringLiteral("Insert into Retirada_Caixa (Codigo, Data, Valor) values (1, '14/03/2026', '1.234,50')"));
  // The backup records that it was written with a comma decimal mark, a dot for grouping and
  // day-first dates.
  ini::writeEntries(s_.shop.shop().configIni(), {{"Codigo Rapido", "Valor Disp", "2,50"},
                                                 {"Digitos", "Decimal", ","},
                                                 {"Digitos", "Agrupamento", "."},
                                                 {"FormatoData", "Completo", "dd/mm/yyyy"}});
  ASSERT_TRUE(backup::run(db_, s_.shop.shop(), s_.clock, dest_.path()).ok);
  // This computer writes "1,234.50" and puts the month first.
  RegionalFormat here;
  here.decimal = u'.';
  here.grouping = u',';
  here.dayFirst = false;
  db_.setRegionalFormat(here);
  ASSERT_TRUE(backup::restore(db_, s_.shop.shop(), dest_.path(), s_.prompt).ok);
  // The backup's "14/03/2026" and "1.234,50" come back as "03/14/2026" and "1,234.50", matching
  // this computer's format.
  EXPECT_EQ(db_.scalar(QStringLiteral("Select Data || ' ' || Valor From Retirada_Caixa")).toString(), "03/14/2026 1,234.50");
  const QString config = s_.shop.shop().configIni();
  // Money and date-format entries in the restored config.ini are converted too.
  EXPECT_EQ(LerINI(config, "Codigo Rapido", "Valor Disp"), "2.50");
  EXPECT_EQ(LerINI(config, "FormatoData", "Completo"), "mm/dd/yyyy");
}

TEST_F(Backup, TheScheduleRunsOnceInAMatchingMinute) {
  GravarINI(s_.shop.shop().configIni(), "Backup", "Caminho", dest_.path());
  // The schedule checks on a timer named temp_backup every 2000 ms.
  AutoBackup schedule(db_, s_.shop.shop(), s_.clock, s_.prompt);
  EXPECT_EQ(schedule.timer().objectName(), "temp_backup");
  EXPECT_EQ(schedule.timer().interval(), 2000);
  // "25:00" is not a valid time and is dropped when stored for day 7.
  AutoBackup::setTimes(s_.shop.shop(), 7, {QStringLiteral("10:00"), QStringLiteral("25:00"), QStringLiteral("18:30")});
  EXPECT_EQ(AutoBackup::times(s_.shop.shop(), 7), (QStringList{"10:00", "18:30"}));  // 14/03/2026 is a Saturday
  EXPECT_FALSE(schedule.checkOnce());  // [Backup] Auto is off
  GravarINI(s_.shop.shop().configIni(), "Backup", "Auto", "1");
  // At 10:00, with Auto on, a listed time matches and a backup is written.
  EXPECT_TRUE(schedule.checkOnce());
  EXPECT_TRUE(QFile::exists(target(QStringLiteral("Cronoleta.db"))));
  s_.clock.advanceMs(2000);
  // Two seconds later is still 10:00, and the schedule must not back up twice in one minute.
  EXPECT_FALSE(schedule.checkOnce());  // same minute
  s_.clock.advanceMs(60000);
  // 10:01 matches no listed time.
  EXPECT_FALSE(schedule.checkOnce());  // 10:01
}

TEST_F(Backup, ShutdownAsksWhenSessionsRunAndHonoursTheAutoSwitch) {
  GravarINI(s_.shop.shop().configIni(), "Backup", "Caminho", dest_.path());
  GravarINI(s_.shop.shop().configIni(), "Backup", "Auto", "0");
  // With [Backup] Auto at 0, shutdown offers nothing and writes no copy.
  EXPECT_FALSE(backup::offerBackupAtShutdown(db_, s_.shop.shop(), s_.clock, s_.prompt));
  EXPECT_FALSE(QFile::exists(target(QStringLiteral("Cronoleta.db"))));

  GravarINI(s_.shop.shop().configIni(), "Backup", "Auto", "1");
  db_.exec(QStringLiteral("Insert into Log (Codigo_Acesso, status) values ('a', 'S')"));
  // The prompt answers no, so a running session plus a refusal means no backup.
  s_.prompt.answer(false);
  EXPECT_FALSE(backup::offerBackupAtShutdown(db_, s_.shop.shop(), s_.clock, s_.prompt));
  EXPECT_TRUE(s_.prompt.showed(QStringLiteral("frmprincipal_adm/MsgBox78")));
  EXPECT_FALSE(QFile::exists(target(QStringLiteral("Cronoleta.db"))));
  s_.prompt.answer(true);
  EXPECT_TRUE(backup::offerBackupAtShutdown(db_, s_.shop.shop(), s_.clock, s_.prompt));
  EXPECT_TRUE(QFile::exists(target(QStringLiteral("Cronoleta.db"))));
}

}  // namespace
