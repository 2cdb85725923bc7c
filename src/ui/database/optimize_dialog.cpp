/*
 * Runs the archiving of old rows and its undoing from one dialog. Both buttons go through run(),
 * which calls the archive operation and reports the outcome. It then re-reads whether an archive
 * exists, so that only the button that applies stays enabled.
 */
#include "ui/database/optimize_dialog.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "store/database/archive.h"
#include "store/database/database.h"
#include "store/prompt/operator_prompt.h"
#include "ui/translate_window.h"

OptimizeDialog::OptimizeDialog(Database& db, const Clock& clock, OperatorPrompt& prompt, const Language& language,
                               QWidget* parent)
    : QDialog(parent), db_(db), clock_(clock), prompt_(prompt) {
  setObjectName(QStringLiteral("frmotimizar"));
  auto* layout = new QVBoxLayout(this);
  auto* info = new QLabel(this);
  info->setObjectName(QStringLiteral("lblaviso"));
  info->setWordWrap(true);
  optimize_ = new QPushButton(QStringLiteral("cmdotimizar"), this);
  optimize_->setObjectName(QStringLiteral("cmdotimizar"));
  restore_ = new QPushButton(QStringLiteral("cmdrestaurar"), this);
  restore_->setObjectName(QStringLiteral("cmdrestaurar"));
  auto* close = new QPushButton(QStringLiteral("cmdsair"), this);
  close->setObjectName(QStringLiteral("cmdsair"));
  layout->addWidget(info);
  layout->addWidget(optimize_);
  layout->addWidget(restore_);
  layout->addWidget(close);
  connect(optimize_, &QPushButton::clicked, this, &OptimizeDialog::optimize);
  connect(restore_, &QPushButton::clicked, this, &OptimizeDialog::restore);
  connect(close, &QPushButton::clicked, this, &QDialog::accept);
  Traduzir_Janela(this, language, db.regionalFormat());
  // Sets the buttons' first state from the database before the dialog is shown.
  updateStates();
}

void OptimizeDialog::updateStates() {
  const bool archived = archive::exists(db_);
  optimize_->setEnabled(!archived);
  restore_->setEnabled(archived);
}

void OptimizeDialog::optimize() { run(true); }
void OptimizeDialog::restore() { run(false); }

void OptimizeDialog::run(bool optimizing) {
  // The dialog's object name, frmotimizar, is the language section its messages are read from.
  const QString section = objectName();
  QApplication::setOverrideCursor(Qt::WaitCursor);
  try {
    const archive::Compaction compaction = optimizing ? archive::Otimizar_Banco(db_, clock_) : archive::Restaurar_Otimizacao(db_);
    // The wait cursor is removed before any message, on both the success and the DatabaseError
    // path, so the prompt is not shown under it.
    QApplication::restoreOverrideCursor();
    // For example, an optimisation that returns done false reports MsgBox4 as a warning, with the
    // compaction's error text on a new line.
    if (compaction.done)
      prompt_.tell(PromptMessage(section, optimizing ? QStringLiteral("MsgBox1") : QStringLiteral("MsgBox2")));
    else  // the rows moved; only the file kept its size
      prompt_.tell(PromptMessage(section, optimizing ? QStringLiteral("MsgBox4") : QStringLiteral("MsgBox5"))
                       .thenText(QStringLiteral("\n") + compaction.error)
                       .withIcon(PromptIcon::Warning));
  } catch (const DatabaseError& e) {
    QApplication::restoreOverrideCursor();
    prompt_.tell(PromptMessage(section, QStringLiteral("MsgBox3")).thenText(QStringLiteral("\n") + e.message()).withIcon(PromptIcon::Critical));
  }
  // Runs after failures too, so the buttons follow whatever archive state the database is left in.
  updateStates();
}
