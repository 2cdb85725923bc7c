/*
 * Tests the database windows: archiving and restoring old log rows, the large-database warning's
 * tick, and backup scheduling, checking and restore. Each test works on a shop database or a
 * started server fixture and reads the result from the database, the configuration INI or the
 * prompt keys shown. The last test makes a second connection take the write lock inside SQLite's
 * WAL commit hook, so compaction fails right after the archive has committed.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <sqlite3.h>

#include "store/cash/cash_register.h"
#include "store/config/ini_file.h"
#include "store/database/backup.h"
#include "store/database/backup_schedule.h"
#include "support/qt_app.h"
#include "support/server_fixture.h"
#include "support/shop_database.h"
#include "ui/database/backup_dialog.h"
#include "ui/database/large_database_warning.h"
#include "ui/database/optimize_dialog.h"

namespace {

// Adds a test failure when the widget is missing but still returns the null pointer, so a later
// dereference crashes the test.
template <typename W>
W* child(QWidget& window, const char* name) {
  W* w = window.findChild<W*>(QString::fromLatin1(name));
  EXPECT_NE(w, nullptr) << name;
  return w;
}

TEST(Frmotimizar, EnablesTheCommandThatAppliesAndReports) {
  ensureApplication();
  ShopDatabase s;
  Database& db = s.open();
  // A paid log row from 2025, the one that optimising archives.
  db.exec(QStringLiteral("Insert into Log (Codigo_Acesso, data, Pagamento) values ('a', '01/01/2025', 1)"));
  OptimizeDialog dialog(db, s.clock, s.prompt, s.language);
  EXPECT_EQ(dialog.windowTitle(), "Otimizar banco de dados");
  auto* optimize = child<QPushButton>(dialog, "cmdotimizar");
  auto* restore = child<QPushButton>(dialog, "cmdrestaurar");
  EXPECT_EQ(optimize->text(), "Otimizar");
  EXPECT_TRUE(optimize->isEnabled());
  // Restore starts disabled, before anything has been archived.
  EXPECT_FALSE(restore->isEnabled());

  optimize->click();
  EXPECT_TRUE(s.prompt.showed(QStringLiteral("frmotimizar/MsgBox1")));
  // After archiving, the two buttons swap their enabled states.
  EXPECT_FALSE(optimize->isEnabled());
  EXPECT_TRUE(restore->isEnabled());
  // The row is now in LogOti.
  EXPECT_EQ(db.scalar(QStringLiteral("Select Count(*) From LogOti")).toInt(), 1);

  restore->click();
  EXPECT_TRUE(s.prompt.showed(QStringLiteral("frmotimizar/MsgBox2")));
  EXPECT_TRUE(optimize->isEnabled());
  // Restoring returns the row to Log and re-enables Optimize.
  EXPECT_EQ(db.scalar(QStringLiteral("Select Count(*) From Log")).toInt(), 1);
}

TEST(FrmavisoBd, TheTickWritesTheDoNotShowAgainKey) {
  ensureApplication();
  ShopDatabase s;
  LargeDatabaseWarning warning(s.shop.shop(), s.language);
  auto* tick = child<QCheckBox>(warning, "chkalerta");
  EXPECT_FALSE(tick->isChecked());
  tick->setChecked(true);
  // Each change of the tick writes the INI key at once, 1 when ticked and 0 when cleared.
  EXPECT_EQ(LerINI(s.shop.shop().configIni(), "Limite Reg", "Alerta"), "1");
  tick->setChecked(false);
  EXPECT_EQ(LerINI(s.shop.shop().configIni(), "Limite Reg", "Alerta"), "0");
}

TEST(FrmconfigBackup, SchedulesTimesChecksThemAndRefusesARestoreUnderASession) {
  ensureApplication();
  ServerFixture s;
  Database& db = s.start().database();
  BackupDialog dialog(*s.server);
  auto* time = child<QLineEdit>(dialog, "txthorario");
  // An hour of 27 is refused with MsgBox15.
  time->setText(QStringLiteral("27:00"));
  dialog.addTime();
  EXPECT_TRUE(s.prompt.showed(QStringLiteral("frmconfig_backup/MsgBox15")));
  time->setText(QStringLiteral("12:30"));
  dialog.addTime();
  child<QCheckBox>(dialog, "chkauto")->setChecked(true);
  // Scheduling 12:30 with automatic backup ticked saves successfully.
  ASSERT_TRUE(dialog.save());
  EXPECT_EQ(AutoBackup::times(s.shop.shop(), 1), QStringList{"12:30"});  // Sunday, the first day shown
  EXPECT_EQ(LerINI(s.shop.shop().configIni(), "Backup", "Auto"), "1");

  // A folder that does not exist makes save fail with MsgBox16.
  child<QLineEdit>(dialog, "txtcaminho")->setText(s.shop.path(QStringLiteral("nowhere")));
  EXPECT_FALSE(dialog.save());
  EXPECT_TRUE(s.prompt.showed(QStringLiteral("frmconfig_backup/MsgBox16")));

  // A Log row with status 'S' is enough to make the restore refuse.
  db.exec(QStringLiteral("Insert into Log (Codigo_Acesso, status) values ('a', 'S')"));
  // Cleared so the check below sees only the prompts from the restore.
  s.prompt.clear();
  dialog.restoreBackup();
  EXPECT_EQ(s.prompt.shown(), QStringList{"frmconfig_backup/MsgBox11"});
}

TEST(FrmconfigBackup, ARestoreReReadsTheRegisterInUse) {
  ensureApplication();
  ServerFixture s;
  Server& server = s.start();
  QTemporaryDir folder;
  // Backs up while the current register is backedUp.
  ASSERT_TRUE(backup::run(server.database(), server.shop(), server.clock(), folder.path()).ok);
  const qint64 backedUp = server.cash().Ler_Caixa_Atual();
  // Opens a newer register after the backup so the live data differs from the backed-up data.
  server.database().exec(QStringLiteral("Insert into Registro_Caixa (ID_Caixa, Caixa_Aberto) values (?, 1)"), {backedUp + 1});
  ASSERT_EQ(server.cash().Ler_Caixa_Atual(), backedUp + 1);

  BackupDialog dialog(server);
  child<QLineEdit>(dialog, "txtcaminho")->setText(folder.path());
  s.prompt.answer(true);  // MsgBox14: replace the current data
  dialog.restoreBackup();
  EXPECT_TRUE(s.prompt.showed(QStringLiteral("frmconfig_backup/MsgBox13")));
  // The register is re-read from the restored data.
  EXPECT_EQ(server.cash().current(), backedUp);  // not the register of the replaced data
}

// Another program takes the database's write lock right after the archive committed: the
// compaction fails, and the operator learns that the rows were archived all the same.
TEST(Frmotimizar, AFailedCompactionAfterTheArchiveSaysWhatHappened) {
  ensureApplication();
  ShopDatabase s;
  Database& db = s.open();
  db.exec(QStringLiteral("Insert into Log (Codigo_Acesso, data, Pagamento) values ('a', '01/01/2025', 1)"));
  OptimizeDialog dialog(db, s.clock, s.prompt, s.language);
  // A second connection to the same file. It takes the write lock while the first connection is
  // committing.
  Database other(s.dbPath());
  // With no busy wait, compaction fails at once instead of waiting for the lock.
  db.setBusyTimeout(0);
  struct Grab {
    Database& other;
    // Makes the lock be taken only on the first commit the hook sees, the archive's.
    bool done = false;
  } grab{other};
  // SQLite calls a WAL hook after each commit on this connection, so the lock is taken right after
  // the archive commits.
  sqlite3_wal_hook(
      db.handle(),
      [](void* p, sqlite3*, const char*, int) {
        auto* g = static_cast<Grab*>(p);
        if (!g->done) g->other.execScript(QStringLiteral("BEGIN IMMEDIATE"));
        g->done = true;
        return SQLITE_OK;
      },
      &grab);
  child<QPushButton>(dialog, "cmdotimizar")->click();
  // Removes the hook before grab goes out of scope, then releases the other connection's lock.
  sqlite3_wal_hook(db.handle(), nullptr, nullptr);
  other.execScript(QStringLiteral("ROLLBACK"));

  EXPECT_TRUE(grab.done);
  EXPECT_EQ(s.prompt.shown(), QStringList{"frmotimizar/MsgBox4"});  // not MsgBox3, "nothing changed"
  // The archive stays committed even though the compaction failed.
  EXPECT_EQ(db.scalar(QStringLiteral("Select Count(*) From LogOti")).toInt(), 1);
  // With rows archived, restore is still offered.
  EXPECT_TRUE(child<QPushButton>(dialog, "cmdrestaurar")->isEnabled());
}

}  // namespace
