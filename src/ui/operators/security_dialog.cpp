/*
 * The operators' security window: a list of operators and a form with name, password,
 * confirmation, administrator tick and restriction ticks. Choosing a name in the list loads its
 * record into the form through Marcar_Desabilitados, and Restaurar_Desabilitados empties the form
 * for a new operator. Save, delete and the activity-log buttons pass the form, or the chosen name,
 * to the security operations, which report problems through the prompt. Operators who do not
 * manage others find the administration controls disabled.
 */
#include "ui/operators/security_dialog.h"

#include "store/prompt/operator_prompt.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "store/operators/operator_session.h"
#include "store/operators/security_operations.h"
#include "ui/cash/widget_builders.h"
#include "ui/translate_window.h"

SecurityDialog::SecurityDialog(OperatorSession& session, const Language& language, OperatorPrompt& prompt, QWidget* parent)
    : QDialog(parent), session_(session), prompt_(prompt) {
  setObjectName(QStringLiteral("frmsegurança_adm"));
  auto* layout = new QHBoxLayout(this);
  auto* left = new QVBoxLayout;
  layout->addLayout(left);
  left->addWidget(widgets::label(this, "lbloperadores"));
  lstoperadores_ = new QListWidget(this);
  lstoperadores_->setObjectName(QStringLiteral("lstoperadores"));
  left->addWidget(lstoperadores_);
  chksenha_ = new QCheckBox(this);
  chksenha_->setObjectName(QStringLiteral("chksenha"));
  chksenha_->setChecked(session_.files().passwordFree());
  left->addWidget(chksenha_);

  auto* right = new QVBoxLayout;
  layout->addLayout(right, 2);
  auto* form = new QFormLayout;
  right->addLayout(form);
  txtnome_ = widgets::field(this, form, "lblnome", "txtnome");
  // The name is limited to 25 characters as it is typed.
  txtnome_->setMaxLength(25);
  txtsenha_ = widgets::field(this, form, "lblsenha", "txtsenha", QLineEdit::Password);
  txtconfirma_ = widgets::field(this, form, "lblconfirma", "txtconfirma", QLineEdit::Password);
  chkadministrador_ = new QCheckBox(this);
  chkadministrador_->setObjectName(QStringLiteral("chkadministrador"));
  form->addRow(chkadministrador_);

  right->addWidget(widgets::label(this, "lblrestricoes"));
  auto* scroll = new QScrollArea(this);
  auto* ticks = new QWidget(scroll);
  auto* grid = new QGridLayout(ticks);
  for (int i = 0; i < OperatorFiles::kRestrictions; ++i) {
    restricoes_[i] = new QCheckBox(ticks);
    restricoes_[i]->setObjectName(QStringLiteral("chkrestricao%1").arg(i + 1));
    // The ticks fill columns of 28 rows, so restriction index 30 lands in row 2 of column 1.
    grid->addWidget(restricoes_[i], i % 28, i / 28);
  }
  scroll->setWidget(ticks);
  scroll->setWidgetResizable(true);
  right->addWidget(scroll, 1);

  auto* buttons = new QHBoxLayout;
  right->addLayout(buttons);
  widgets::button(this, buttons, "cmdnovo", &SecurityDialog::Restaurar_Desabilitados);
  widgets::button(this, buttons, "cmdsalvar", &SecurityDialog::save);
  QPushButton* cmdexcluir = widgets::button(this, buttons, "cmdexcluir", &SecurityDialog::remove);
  auto* logs = new QHBoxLayout;
  right->addLayout(logs);
  widgets::button(this, logs, "cmdabrir_log", &SecurityDialog::openLog);
  QPushButton* cmdlimpar = widgets::button(this, logs, "cmdlimpar_log", &SecurityDialog::clearLog);
  widgets::button(this, logs, "cmdsair", &QDialog::accept);
  connect(lstoperadores_, &QListWidget::currentTextChanged, this, &SecurityDialog::Marcar_Desabilitados);
  connect(chksenha_, &QCheckBox::clicked, this, &SecurityDialog::togglePasswordFree);

  // An operator who is not an administrator may only change their own password.
  const bool manages = security::managesOperators(session_);
  // The whole tick grid is disabled at once through its container widget, ticks.
  for (QWidget* w : std::initializer_list<QWidget*>{chkadministrador_, chksenha_, cmdexcluir, cmdlimpar, ticks})
    w->setEnabled(manages);

  Traduzir_Janela(this, language, session_.regional());
  // Ticks carry their captions in the tooltip too: the list is long and the texts are cut.
  for (QCheckBox* tick : restricoes_) tick->setToolTip(tick->text());
  // The list is filled and the form emptied, so the window opens with no operator chosen.
  refreshList();
  Restaurar_Desabilitados();
}

void SecurityDialog::refreshList() {
  // Without the blocker, clearing the list would emit currentTextChanged and run
  // Marcar_Desabilitados.
  const QSignalBlocker quiet(lstoperadores_);
  lstoperadores_->clear();
  lstoperadores_->addItems(session_.files().list());
}

void SecurityDialog::Restaurar_Desabilitados() {
  const QSignalBlocker quiet(lstoperadores_);
  lstoperadores_->setCurrentRow(-1);
  txtnome_->clear();
  txtsenha_->clear();
  txtconfirma_->clear();
  // When no operator exists yet, the first one is proposed as an administrator.
  chkadministrador_->setChecked(!session_.files().anyOperator());
  for (QCheckBox* tick : restricoes_) tick->setChecked(false);
  txtnome_->setFocus();
}

void SecurityDialog::Marcar_Desabilitados(const QString& name) {
  // An empty name comes from a cleared selection, and the form is then left as it is.
  if (name.isEmpty()) return;
  const auto record = session_.files().read(name);
  const OperatorFiles::Restrictions r = session_.files().restrictions(name);
  txtnome_->setText(name);
  txtsenha_->clear();
  txtconfirma_->clear();
  // An operator without a record is shown as not an administrator.
  chkadministrador_->setChecked(record && record->administrator);
  for (int i = 0; i < OperatorFiles::kRestrictions; ++i) restricoes_[i]->setChecked(r[i]);
}

QString SecurityDialog::chosen() const {
  const QListWidgetItem* item = lstoperadores_->currentItem();
  // The selected list entry wins over the typed name; the typed name is used only when nothing is
  // selected.
  return item ? item->text() : txtnome_->text();
}

void SecurityDialog::save() {
  security::OperatorForm form{txtnome_->text(), txtsenha_->text(), txtconfirma_->text(), chkadministrador_->isChecked(), {}};
  for (int i = 0; i < OperatorFiles::kRestrictions; ++i) form.restrictions[i] = restricoes_[i]->isChecked();
  // On refusal, the form keeps what was typed so the operator can correct it.
  if (!security::EscreverValoresArq(session_, form, prompt_)) return;
  const QString name = txtnome_->text().trimmed();
  refreshList();
  // MatchFixedString ignores case. Selecting the saved operator again runs Marcar_Desabilitados,
  // which reloads the stored values and clears both password fields.
  const QList<QListWidgetItem*> found = lstoperadores_->findItems(name, Qt::MatchFixedString);
  if (!found.isEmpty()) lstoperadores_->setCurrentItem(found.front());
}

void SecurityDialog::remove() {
  if (!security::deleteOperator(session_, chosen(), prompt_)) return;
  refreshList();
  Restaurar_Desabilitados();
}

void SecurityDialog::openLog() {
  const QString path = security::activityLogToOpen(session_, chosen(), prompt_);
  // An empty path means the call refused, or had nothing to open.
  if (!path.isEmpty()) report_output::open(path, targets_);
}

void SecurityDialog::clearLog() { security::clearActivityLog(session_, chosen(), prompt_); }

void SecurityDialog::togglePasswordFree(bool on) {
  // When the change is refused, the tick goes back to the stored setting without emitting signals.
  if (!security::setPasswordFree(session_, on, prompt_)) {
    const QSignalBlocker quiet(chksenha_);
    chksenha_->setChecked(session_.files().passwordFree());
  }
}
