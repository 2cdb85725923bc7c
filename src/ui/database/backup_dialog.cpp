/*
 * Edits the backup folder, the automatic-backup switch and the weekly backup times, and runs
 * backups and restores for the server. The times for all seven days are loaded into schedule_ at
 * construction and edited only there. save() writes each day's file and then the config entries,
 * and both OK and backupNow go on only when it succeeds. After a restore, the server's cash
 * register, settings and tariffs are reloaded from the restored data.
 */
#include "ui/database/backup_dialog.h"

#include "charging/tariffs/tariff_names.h"
#include "charging/tariffs/tariff_records.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTime>

#include "station_link/server.h"
#include "store/cash/cash_register.h"
#include "store/config/ini_file.h"
#include "store/config/shop_folder.h"
#include "store/database/backup.h"
#include "store/database/backup_schedule.h"
#include "store/database/regional_rewrite.h"
#include "store/language/language_file.h"
#include "store/prompt/operator_prompt.h"
#include "ui/database/backup_windows.h"
#include "store/database/database.h"
#include "ui/translate_window.h"

namespace {
// schedule_ numbers the days 1..7, which is the day combo's index plus one.
constexpr int kDays = 7;

template <typename W>
W* named(QWidget* parent, const char* name) {
  auto* w = new W(parent);
  w->setObjectName(QString::fromLatin1(name));
  return w;
}

// The button's text is set to its object name.
QPushButton* button(QWidget* parent, const char* name) {
  auto* b = named<QPushButton>(parent, name);
  b->setText(QString::fromLatin1(name));
  return b;
}
}  // namespace

BackupDialog::BackupDialog(Server& server, QWidget* parent)
    : QDialog(parent),
      server_(server),
      db_(server.database()),
      shop_(server.shop()),
      clock_(server.clock()),
      prompt_(server.prompt()),
      language_(server.language()) {
  const ShopFolder& shop = shop_;
  const Language& language = language_;
  setObjectName(QStringLiteral("frmconfig_backup"));
  auto* grid = new QGridLayout(this);
  folder_ = named<QLineEdit>(this, "txtcaminho");
  folder_->setText(QDir::toNativeSeparators(backup::folder(shop)));
  auto* browse = button(this, "cmdprocurar");
  auto_ = named<QCheckBox>(this, "chkauto");
  auto_->setText(QStringLiteral("chkauto"));
  // Automatic backup counts as on only when the stored value is exactly "1".
  auto_->setChecked(LerINI(shop.configIni(), QStringLiteral("Backup"), QStringLiteral("Auto")) == QStringLiteral("1"));
  day_ = named<QComboBox>(this, "cmbdia");
  for (int d = 1; d <= kDays; ++d) {
    // The day names are the Dia1 to Dia7 texts of the window's language section.
    day_->addItem(language.text(objectName(), QStringLiteral("Dia%1").arg(d)));
    // The times are read only here. Edits stay in memory until save(), so Cancel discards them.
    schedule_[d] = AutoBackup::times(shop, d);
  }
  times_ = named<QListWidget>(this, "lsthorarios");
  time_ = named<QLineEdit>(this, "txthorario");
  // The mask keeps input to digits in an HH:MM shape, and addTime still checks that the time is
  // real.
  time_->setInputMask(QStringLiteral("99:99"));
  auto* add = button(this, "cmdadicionar");
  auto* remove = button(this, "cmdremover");
  last_ = named<QLabel>(this, "lblultimo");
  auto* backupNow = button(this, "cmdbackup");
  auto* restore = button(this, "cmdrestaurar");
  auto* ok = button(this, "cmdok");
  auto* cancel = button(this, "cmdcancelar");

  grid->addWidget(named<QLabel>(this, "lblcaminho"), 0, 0);
  grid->addWidget(folder_, 0, 1);
  grid->addWidget(browse, 0, 2);
  grid->addWidget(auto_, 1, 0, 1, 3);
  grid->addWidget(named<QLabel>(this, "lbldia"), 2, 0);
  grid->addWidget(day_, 2, 1);
  grid->addWidget(times_, 3, 0, 3, 2);
  grid->addWidget(time_, 3, 2);
  grid->addWidget(add, 4, 2);
  grid->addWidget(remove, 5, 2);
  grid->addWidget(last_, 6, 0, 1, 3);
  grid->addWidget(backupNow, 7, 0);
  grid->addWidget(restore, 7, 1);
  grid->addWidget(ok, 8, 1);
  grid->addWidget(cancel, 8, 2);

  connect(browse, &QPushButton::clicked, this, [this] {
    const QString chosen = QFileDialog::getExistingDirectory(this, QString(), folder_->text());
    if (!chosen.isEmpty()) folder_->setText(QDir::toNativeSeparators(chosen));
  });
  // Connected after the combo is filled, so filling it calls no showDay; the explicit showDay(0)
  // below shows day 1 instead.
  connect(day_, &QComboBox::currentIndexChanged, this, &BackupDialog::showDay);
  connect(add, &QPushButton::clicked, this, &BackupDialog::addTime);
  connect(remove, &QPushButton::clicked, this, &BackupDialog::removeTime);
  connect(backupNow, &QPushButton::clicked, this, &BackupDialog::backupNow);
  connect(restore, &QPushButton::clicked, this, &BackupDialog::restoreBackup);
  connect(ok, &QPushButton::clicked, this, [this] {
    if (save()) accept();
  });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  Traduzir_Janela(this, language, db_.regionalFormat());
  showDay(0);
  showLastBackup();
}

void BackupDialog::showDay(int index) {
  times_->clear();
  // A day with no entry shows an empty list.
  times_->addItems(schedule_.value(index + 1));
}

void BackupDialog::showLastBackup() {
  // Uses the folder as typed, even when it has not been saved.
  last_->setText(language_.text(objectName(), QStringLiteral("lblultimo")) + u' ' +
                 backup::lastBackup(QDir::fromNativeSeparators(folder_->text().trimmed())));
}

void BackupDialog::addTime() {
  const QString t = time_->text().trimmed();
  // A time such as "25:00" fails the HH:mm check and gives MsgBox15.
  if (!QTime::fromString(t, QStringLiteral("HH:mm")).isValid()) {
    prompt_.tell(PromptMessage(objectName(), QStringLiteral("MsgBox15")).withIcon(PromptIcon::Warning));
    return;
  }
  QStringList& day = schedule_[day_->currentIndex() + 1];
  // A duplicate time is ignored. The sort is by text, which gives time order because both fields
  // have two digits; for example, "08:30" comes before "14:00".
  if (!day.contains(t)) day << t;
  day.sort();
  showDay(day_->currentIndex());
}

void BackupDialog::removeTime() {
  const int row = times_->currentRow();
  if (row < 0) return;
  // The list shows the day's times in stored order, so the row number is also the index in
  // schedule_.
  schedule_[day_->currentIndex() + 1].removeAt(row);
  showDay(day_->currentIndex());
}

bool BackupDialog::save() {
  const QString path = QDir::fromNativeSeparators(folder_->text().trimmed());
  // The folder must already exist as a directory; it is not created.
  if (!QFileInfo(path).isDir()) {
    prompt_.tell(PromptMessage(objectName(), QStringLiteral("MsgBox16")).thenText(u' ' + folder_->text()).withIcon(PromptIcon::Warning));
    return false;
  }
  // The schedule first, then the switch that turns it on: each file in one atomic write.
  QString failed;
  // A failing day does not stop the other days from being written, but only the first failing file
  // is named.
  for (auto it = schedule_.cbegin(); it != schedule_.cend(); ++it)
    if (!AutoBackup::setTimes(shop_, it.key(), it.value()) && failed.isEmpty()) failed = AutoBackup::scheduleFile(shop_, it.key());
  // The folder path is stored with native separators.
  if (failed.isEmpty() &&
      !ini::writeEntries(shop_.configIni(),
                         {{QStringLiteral("Backup"), QStringLiteral("Caminho"), QDir::toNativeSeparators(path)},
                          {QStringLiteral("Backup"), QStringLiteral("Auto"), auto_->isChecked() ? QStringLiteral("1") : QStringLiteral("0")}}))
    failed = shop_.configIni();
  if (failed.isEmpty()) return true;
  prompt_.tell(PromptMessage(objectName(), QStringLiteral("MsgBox17")).thenText(u' ' + QDir::toNativeSeparators(failed)).withIcon(PromptIcon::Critical));
  return false;
}

void BackupDialog::backupNow() {
  // Saves first, so the run uses the folder and times on screen. An invalid folder or a failed
  // write cancels the backup.
  if (!save()) return;
  BackupRunWindow window(db_, shop_, clock_, prompt_, language_, this);
  if (window.execute()) prompt_.tell(PromptMessage(QStringLiteral("frmmsg_backup"), QStringLiteral("MsgBox2")));
  // The label is refreshed whether or not the run succeeded.
  showLastBackup();
}

void BackupDialog::restoreBackup() {
  // Restores from the folder as typed, even when it has not been saved.
  const QString source = QDir::fromNativeSeparators(folder_->text().trimmed());
  // Under a running session restore() refuses on its own (MsgBox11): no question first.
  if (!sessionsRunning(db_) && !prompt_.ask(PromptMessage(objectName(), QStringLiteral("MsgBox14")).withIcon(PromptIcon::Question)))
    return;
  // If the restore fails, none of the reloads below take place.
  if (!backup::restore(db_, shop_, source, prompt_).ok) return;
  // A restored shop may bring tariff files of the older single-service layout.
  tariff::convertSingleServiceFiles(shop_.root(), TariffNames::fromLanguage(language_, db_.regionalFormat().dayFirst));
  // What the server keeps in memory comes from the restored data now.
  server_.cash().Ler_Caixa_Atual();
  server_.reloadSettings();
  server_.revokeTariffs();  // the stations fetch the restored tariff files
  // MsgBox13 carries the text of lastBackup for the source folder.
  prompt_.tell(PromptMessage(objectName(), QStringLiteral("MsgBox13")).thenText(u' ' + backup::lastBackup(source)));
}
