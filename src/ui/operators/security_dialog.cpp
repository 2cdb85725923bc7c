#include "ui/operators/security_dialog.h"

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
#include "ui/cash/window_texts.h"

namespace {
QPushButton* button(QWidget* parent, QLayout* layout, const char* name) {
  auto* b = new QPushButton(parent);
  b->setObjectName(QString::fromLatin1(name));
  layout->addWidget(b);
  return b;
}
}  // namespace

SecurityDialog::SecurityDialog(OperatorSession& session, const Language& language, OperatorPrompt& prompt, QWidget* parent)
    : QDialog(parent), session_(session), prompt_(prompt) {
  setObjectName(QStringLiteral("frmsegurança_adm"));
  auto* layout = new QHBoxLayout(this);
  auto* left = new QVBoxLayout;
  layout->addLayout(left);
  auto* lbloperadores = new QLabel(this);
  lbloperadores->setObjectName(QStringLiteral("lbloperadores"));
  left->addWidget(lbloperadores);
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
  auto row = [&](const char* label, const char* name, bool secret) {
    auto* l = new QLabel(this);
    l->setObjectName(QString::fromLatin1(label));
    auto* e = new QLineEdit(this);
    e->setObjectName(QString::fromLatin1(name));
    if (secret) e->setEchoMode(QLineEdit::Password);
    form->addRow(l, e);
    return e;
  };
  txtnome_ = row("lblnome", "txtnome", false);
  txtnome_->setMaxLength(25);
  txtsenha_ = row("lblsenha", "txtsenha", true);
  txtconfirma_ = row("lblconfirma", "txtconfirma", true);
  chkadministrador_ = new QCheckBox(this);
  chkadministrador_->setObjectName(QStringLiteral("chkadministrador"));
  form->addRow(chkadministrador_);

  auto* lblrestricoes = new QLabel(this);
  lblrestricoes->setObjectName(QStringLiteral("lblrestricoes"));
  right->addWidget(lblrestricoes);
  auto* scroll = new QScrollArea(this);
  auto* ticks = new QWidget(scroll);
  auto* grid = new QGridLayout(ticks);
  for (int i = 0; i < OperatorFiles::kRestrictions; ++i) {
    restricoes_[i] = new QCheckBox(ticks);
    restricoes_[i]->setObjectName(QStringLiteral("chkrestricao%1").arg(i + 1));
    grid->addWidget(restricoes_[i], i % 28, i / 28);
  }
  scroll->setWidget(ticks);
  scroll->setWidgetResizable(true);
  right->addWidget(scroll, 1);

  auto* buttons = new QHBoxLayout;
  right->addLayout(buttons);
  connect(button(this, buttons, "cmdnovo"), &QPushButton::clicked, this, &SecurityDialog::Restaurar_Desabilitados);
  connect(button(this, buttons, "cmdsalvar"), &QPushButton::clicked, this, &SecurityDialog::save);
  QPushButton* cmdexcluir = button(this, buttons, "cmdexcluir");
  connect(cmdexcluir, &QPushButton::clicked, this, &SecurityDialog::remove);
  auto* logs = new QHBoxLayout;
  right->addLayout(logs);
  connect(button(this, logs, "cmdabrir_log"), &QPushButton::clicked, this, &SecurityDialog::openLog);
  QPushButton* cmdlimpar = button(this, logs, "cmdlimpar_log");
  connect(cmdlimpar, &QPushButton::clicked, this, &SecurityDialog::clearLog);
  connect(button(this, logs, "cmdsair"), &QPushButton::clicked, this, &QDialog::accept);
  connect(lstoperadores_, &QListWidget::currentTextChanged, this, &SecurityDialog::Marcar_Desabilitados);
  connect(chksenha_, &QCheckBox::clicked, this, &SecurityDialog::togglePasswordFree);

  // An operator who is not an administrator may only change their own password.
  const bool manages = security::managesOperators(session_);
  for (QWidget* w : std::initializer_list<QWidget*>{chkadministrador_, chksenha_, cmdexcluir, cmdlimpar, ticks})
    w->setEnabled(manages);

  applyWindowTexts(this, language);
  // Ticks carry their captions in the tooltip too: the list is long and the texts are cut.
  for (QCheckBox* tick : restricoes_) tick->setToolTip(tick->text());
  refreshList();
  Restaurar_Desabilitados();
}

void SecurityDialog::refreshList() {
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
  chkadministrador_->setChecked(!session_.files().anyOperator());
  for (QCheckBox* tick : restricoes_) tick->setChecked(false);
  txtnome_->setFocus();
}

void SecurityDialog::Marcar_Desabilitados(const QString& name) {
  if (name.isEmpty()) return;
  const auto record = session_.files().read(name);
  const OperatorFiles::Restrictions r = session_.files().restrictions(name);
  txtnome_->setText(name);
  txtsenha_->clear();
  txtconfirma_->clear();
  chkadministrador_->setChecked(record && record->administrator);
  for (int i = 0; i < OperatorFiles::kRestrictions; ++i) restricoes_[i]->setChecked(r[i]);
}

QString SecurityDialog::chosen() const {
  const QListWidgetItem* item = lstoperadores_->currentItem();
  return item ? item->text() : txtnome_->text();
}

void SecurityDialog::save() {
  security::OperatorForm form{txtnome_->text(), txtsenha_->text(), txtconfirma_->text(), chkadministrador_->isChecked(), {}};
  for (int i = 0; i < OperatorFiles::kRestrictions; ++i) form.restrictions[i] = restricoes_[i]->isChecked();
  if (!security::EscreverValoresArq(session_, form, prompt_)) return;
  const QString name = txtnome_->text().trimmed();
  refreshList();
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
  if (!path.isEmpty()) report_output::open(path, targets_);
}

void SecurityDialog::clearLog() { security::clearActivityLog(session_, chosen(), prompt_); }

void SecurityDialog::togglePasswordFree(bool on) {
  if (!security::setPasswordFree(session_, on, prompt_)) {
    const QSignalBlocker quiet(chksenha_);
    chksenha_->setChecked(session_.files().passwordFree());
  }
}
