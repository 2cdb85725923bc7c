/*
 * Asks for the time at which a scheduled message is shown and whether it plays a sound. The time
 * field starts one hour after the clock's current time of day. OK passes the typed text to
 * remote_admin::scheduleRefusal and, when that returns a key, shows it as a warning and keeps the
 * dialog open; otherwise the dialog is accepted. Callers read time() and sound() after exec()
 * returns Accepted.
 */
#include "ui/remote_admin/schedule_dialog.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "station_link/remote_admin/message_schedule.h"
#include "store/config/clock.h"
#include "store/language/language_file.h"
#include "store/prompt/operator_prompt.h"

namespace {
const QString kSection = QStringLiteral("frmagendar_msg");
}

ScheduleDialog::ScheduleDialog(const Language& language, OperatorPrompt& prompt, const Clock& clock, QWidget* parent)
    : QDialog(parent), prompt_(prompt), clock_(clock), time_(new QLineEdit(this)), sound_(new QCheckBox(this)) {
  setObjectName(kSection);
  setWindowTitle(language.text(kSection, QStringLiteral("TituloForm")));
  time_->setObjectName(QStringLiteral("txthora"));
  time_->setInputMask(QStringLiteral("99:99"));
  // Example: 14:30 is shown as 15:30. QTime::addSecs wraps at midnight, so 23:30 becomes 00:30.
  time_->setText(clock.timeOfDay().addSecs(3600).toString(QStringLiteral("hh:mm")));
  sound_->setObjectName(QStringLiteral("chksom"));
  sound_->setText(language.text(kSection, QStringLiteral("chksom")));
  auto* label = new QLabel(language.text(kSection, QStringLiteral("lblhora")), this);
  label->setObjectName(QStringLiteral("lblhora"));
  auto* ok = new QPushButton(language.text(kSection, QStringLiteral("cmdok")), this);
  ok->setObjectName(QStringLiteral("cmdok"));
  ok->setDefault(true);
  auto* cancel = new QPushButton(language.text(kSection, QStringLiteral("cmdcancelar")), this);
  cancel->setObjectName(QStringLiteral("cmdcancelar"));
  auto* form = new QFormLayout;
  form->addRow(label, time_);
  form->addRow(sound_);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addLayout(buttons);
  connect(ok, &QPushButton::clicked, this, &ScheduleDialog::cmdok_Click);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Returns the raw field text, trimmed, not the value checked in cmdok_Click.
QString ScheduleDialog::time() const { return time_->text().trimmed(); }
bool ScheduleDialog::sound() const { return sound_->isChecked(); }

void ScheduleDialog::cmdok_Click() {
  // The mask leaves ":" in an empty field: no digit typed is no time.
  const QString typed = time_->text() == QStringLiteral(":") ? QString() : time_->text();
  // The refusal is a key of this section that is used directly as the message key; an empty key
  // means the time is accepted.
  const QString refusal = remote_admin::scheduleRefusal(typed, clock_.timeOfDay());
  if (!refusal.isEmpty()) {
    prompt_.tell(PromptMessage(kSection, refusal)  // language-keys: dynamic
                     .withTitle(QStringLiteral("MsgBox1_2"))
                     .withIcon(PromptIcon::Warning));
    return;
  }
  // Accepting only after the check is what makes exec() return Accepted.
  accept();
}
