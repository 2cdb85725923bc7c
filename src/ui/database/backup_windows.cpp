/*
 * Gives the two backup windows their labels and ties them to a running backup. The operator's run
 * is driven synchronously by execute(), while the automatic one follows the schedule's started,
 * file-copied and finished signals. Both show each copied file's name in the lblarquivo label that
 * addLabels builds.
 */
#include "ui/database/backup_windows.h"

#include <QLabel>
#include <QVBoxLayout>

#include "store/database/backup.h"
#include "store/database/backup_schedule.h"
#include "store/database/database.h"
#include "ui/translate_window.h"

namespace {
// Builds the message label above the file label in a vertical layout owned by the window, and
// returns the file label, the only one the windows change afterwards.
QLabel* addLabels(QWidget* window) {
  auto* layout = new QVBoxLayout(window);
  auto* message = new QLabel(window);
  message->setObjectName(QStringLiteral("lblmsg"));
  auto* file = new QLabel(window);
  file->setObjectName(QStringLiteral("lblarquivo"));
  layout->addWidget(message);
  layout->addWidget(file);
  return file;
}
}  // namespace

BackupRunWindow::BackupRunWindow(Database& db, const ShopFolder& shop, const Clock& clock, OperatorPrompt& prompt,
                                 const Language& language, QWidget* parent)
    : QDialog(parent), db_(db), shop_(shop), clock_(clock), prompt_(prompt) {
  setObjectName(QStringLiteral("frmmsg_backup"));
  file_ = addLabels(this);
  Traduzir_Janela(this, language, db.regionalFormat());
}

bool BackupRunWindow::execute() {
  show();
  // The backup runs inside this call, so the window is shown first; repaint() paints each new name
  // at once, because no event loop runs until the call returns.
  const bool ok = backup::runAndReport(db_, shop_, clock_, prompt_, [this](const QString& name) {
    file_->setText(name);
    file_->repaint();
  });
  hide();
  return ok;
}

AutoBackupWindow::AutoBackupWindow(AutoBackup& schedule, const Language& language, QWidget* parent)
    : QWidget(parent, Qt::Tool) {
  setObjectName(QStringLiteral("frmbackup_auto"));
  file_ = addLabels(this);
  Traduzir_Janela(this, language, schedule.database().regionalFormat());
  connect(&schedule, &AutoBackup::backupStarted, this, [this] { show(); });
  connect(&schedule, &AutoBackup::backupFileCopied, this, [this](const QString& name) {
    file_->setText(name);
    file_->repaint();
  });
  connect(&schedule, &AutoBackup::backupFinished, this, [this] { hide(); });
}
