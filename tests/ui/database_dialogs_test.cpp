#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include "store/config/ini_file.h"
#include "store/database/backup_schedule.h"
#include "support/qt_app.h"
#include "support/shop_database.h"
#include "ui/database/backup_dialog.h"
#include "ui/database/large_database_warning.h"
#include "ui/database/optimize_dialog.h"

namespace {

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
  db.exec(QStringLiteral("Insert into Log (Codigo_Acesso, data, Pagamento) values ('a', '01/01/2025', 1)"));
  OptimizeDialog dialog(db, s.clock, s.prompt, s.language);
  EXPECT_EQ(dialog.windowTitle(), "Otimizar banco de dados");
  auto* optimize = child<QPushButton>(dialog, "cmdotimizar");
  auto* restore = child<QPushButton>(dialog, "cmdrestaurar");
  EXPECT_EQ(optimize->text(), "Otimizar");
  EXPECT_TRUE(optimize->isEnabled());
  EXPECT_FALSE(restore->isEnabled());

  optimize->click();
  EXPECT_TRUE(s.prompt.showed(QStringLiteral("frmotimizar/MsgBox1")));
  EXPECT_FALSE(optimize->isEnabled());
  EXPECT_TRUE(restore->isEnabled());
  EXPECT_EQ(db.scalar(QStringLiteral("Select Count(*) From LogOti")).toInt(), 1);

  restore->click();
  EXPECT_TRUE(s.prompt.showed(QStringLiteral("frmotimizar/MsgBox2")));
  EXPECT_TRUE(optimize->isEnabled());
  EXPECT_EQ(db.scalar(QStringLiteral("Select Count(*) From Log")).toInt(), 1);
}

TEST(FrmavisoBd, TheTickWritesTheDoNotShowAgainKey) {
  ensureApplication();
  ShopDatabase s;
  LargeDatabaseWarning warning(s.shop.shop(), s.language);
  auto* tick = child<QCheckBox>(warning, "chkalerta");
  EXPECT_FALSE(tick->isChecked());
  tick->setChecked(true);
  EXPECT_EQ(LerINI(s.shop.shop().configIni(), "Limite Reg", "Alerta"), "1");
  tick->setChecked(false);
  EXPECT_EQ(LerINI(s.shop.shop().configIni(), "Limite Reg", "Alerta"), "0");
}

TEST(FrmconfigBackup, SchedulesTimesChecksThemAndRefusesARestoreUnderASession) {
  ensureApplication();
  ShopDatabase s;
  Database& db = s.open();
  BackupDialog dialog(db, s.shop.shop(), s.clock, s.prompt, s.language);
  auto* time = child<QLineEdit>(dialog, "txthorario");
  time->setText(QStringLiteral("27:00"));
  dialog.addTime();
  EXPECT_TRUE(s.prompt.showed(QStringLiteral("frmconfig_backup/MsgBox15")));
  time->setText(QStringLiteral("12:30"));
  dialog.addTime();
  child<QCheckBox>(dialog, "chkauto")->setChecked(true);
  ASSERT_TRUE(dialog.save());
  EXPECT_EQ(AutoBackup::times(s.shop.shop(), 1), QStringList{"12:30"});  // Sunday, the first day shown
  EXPECT_EQ(LerINI(s.shop.shop().configIni(), "Backup", "Auto"), "1");

  child<QLineEdit>(dialog, "txtcaminho")->setText(s.shop.path(QStringLiteral("nowhere")));
  EXPECT_FALSE(dialog.save());
  EXPECT_TRUE(s.prompt.showed(QStringLiteral("frmconfig_backup/MsgBox16")));

  db.exec(QStringLiteral("Insert into Log (Codigo_Acesso, status) values ('a', 'S')"));
  s.prompt.clear();
  dialog.restoreBackup();
  EXPECT_EQ(s.prompt.shown(), QStringList{"frmconfig_backup/MsgBox11"});
}

}  // namespace
