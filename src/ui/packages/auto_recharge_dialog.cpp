/*
 * Edits the automatic recharge rules. The form gathers one rule's schedule, target, operation and
 * amount. Add hands the rule to auto_recharge, remove hands it the chosen rule's key, and each
 * rebuilds the list only when the call succeeds. refresh keeps the fields enabled to match the
 * chosen options. The two setting boxes write on each toggle, and closing the window in any way
 * goes through done, which asks the runner for today's due rules.
 */
#include "ui/packages/auto_recharge_dialog.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QListWidget>
#include <QTimeEdit>
#include <QVBoxLayout>

#include "charging/auto_recharge/recharge_runner.h"
#include "charging/auto_recharge/rule_editing.h"
#include "station_link/server.h"
#include "store/config/settings.h"
#include "store/customers/customer_records.h"
#include "store/language/language_file.h"
#include "ui/codes/code_widgets.h"
#include "ui/codes/code_windows.h"
#include "ui/money_edit.h"
#include "ui/packages/package_fields.h"
#include "ui/translate_window.h"

namespace {

const QString kSection = QStringLiteral("frmrecarga_automatica");
const QString kSettings = QStringLiteral("Recarga Automatica");

// A check box that shows and writes one key of [Recarga Automatica].
QCheckBox* settingBox(const CodeContext& context, QWidget* parent, QLayout* layout, const char* name, const QString& key) {
  QCheckBox* box = code_widgets::check(parent, layout, name);
  box->setChecked(context.settings.read(kSettings, key) == u"1");
  // Each toggle writes "1" or "0" at once, without waiting for the window to close; the settings
  // are captured by reference, and the connection lasts as long as the parent.
  QObject::connect(box, &QCheckBox::toggled, parent, [&settings = context.settings, key](bool on) {
    settings.write(kSettings, key, on ? QStringLiteral("1") : QStringLiteral("0"));
  });
  return box;
}

}  // namespace

AutoRechargeDialog::AutoRechargeDialog(Server& server, QWidget* parent)
    : QDialog(parent), server_(server), context_(codeContext(server)), days_(server.tariffs().names().days) {
  setObjectName(kSection);
  auto* layout = new QHBoxLayout(this);
  auto* left = new QVBoxLayout;
  layout->addLayout(left);
  auto* form = new QFormLayout;
  left->addLayout(form);
  const auto when = code_widgets::optionRow(this, form, {"optdia_semana", "optdata"});
  optdia_semana_ = when.front();
  cmbdias_ = package_fields::dayList(this, form, "lbldias", "cmbdias", days_);
  // Qt numbers Monday 1 to Sunday 7, and the list starts with Monday, so (dayOfWeek + 6) % 7 picks
  // today: Wednesday 3 gives index 2, and Sunday 7 gives 6.
  cmbdias_->setCurrentIndex((context_.clock.today().dayOfWeek() + 6) % 7);
  txtdata_ = new QDateEdit(context_.clock.today(), this);
  txtdata_->setObjectName(QStringLiteral("txtdata"));
  txtdata_->setDisplayFormat(qtDateFormat(context_.regional));
  txtdata_->setCalendarPopup(true);
  form->addRow(widgets::label(this, "lbldata"), txtdata_);
  chkprimeira_exe_ = code_widgets::check(this, form, "chkprimeira_exe");
  txthorario_ = package_fields::timeField(this, form, "lblhorario", "txthorario");
  cmbalvo_ = code_widgets::combo(this, form, "lblalvo", "cmbalvo");
  txtcondicao_ = widgets::field(this, form, "lblcondicao", "txtcondicao");
  txtcondicao_->setMaxLength(255);
  cmbgrupo_ = code_widgets::combo(this, form, "lblgrupo", "cmbgrupo");
  cmboperacao_ = code_widgets::combo(this, form, "lbloperacao", "cmboperacao");
  txtvalor_ = widgets::moneyField(this, form, "lblvalor", "txtvalor", context_.regional, shownCurrency(context_.settings));
  txtdescricao_ = widgets::field(this, form, "lbldescricao", "txtdescricao");
  txtdescricao_->setMaxLength(255);
  auto* buttons = new QHBoxLayout;
  left->addLayout(buttons);
  OperatorPrompt& prompt = context_.prompt;
  widgets::button(this, buttons, "cmdadicionar", code_widgets::guarded(prompt, this, &AutoRechargeDialog::add));
  cmdremover_ = widgets::button(this, buttons, "cmdremover", code_widgets::guarded(prompt, this, &AutoRechargeDialog::remove));
  widgets::button(this, buttons, "cmdsair", &QDialog::accept);
  auto* right = new QVBoxLayout;
  layout->addLayout(right, 1);
  lstrecargas_ = new QListWidget(this);
  lstrecargas_->setObjectName(QStringLiteral("lstrecargas"));
  lstrecargas_->setMinimumWidth(420);  // a rule's whole line
  right->addWidget(lstrecargas_, 1);
  settingBox(context_, this, right, "chkpos_pago", QStringLiteral("Pos_Pago"));
  settingBox(context_, this, right, "chkmsg", QStringLiteral("Msg"));

  Traduzir_Janela(this, context_.language, context_.regional);
  const Language& language = context_.language;
  // The targets in the order of Codigo_Validade 1 to 10.
  for (int n = 1; n <= 10; ++n) cmbalvo_->addItem(language.text(kSection, QStringLiteral("Alvo%1").arg(n)), n);
  // The operations carry no data; add maps their index 0, 1 and 2 onto "=", "+" and "-".
  for (int n = 1; n <= 3; ++n) cmboperacao_->addItem(language.text(kSection, QStringLiteral("Operacao%1").arg(n)));
  // Selecionar_Grupo_Padrao.
  cmbgrupo_->addItems(customers::groupNames(context_.db));
  const QString standard = context_.settings.defaultCustomerGroup();
  // A default group missing from the stored groups is put first, so setCurrentText finds it.
  if (cmbgrupo_->findText(standard) < 0) cmbgrupo_->insertItem(0, standard);
  cmbgrupo_->setCurrentText(standard);

  // Any change of option, first-check box, target or list selection re-runs refresh.
  for (QRadioButton* o : when) connect(o, &QRadioButton::toggled, this, &AutoRechargeDialog::refresh);
  connect(chkprimeira_exe_, &QCheckBox::toggled, this, &AutoRechargeDialog::refresh);
  connect(cmbalvo_, &QComboBox::currentIndexChanged, this, &AutoRechargeDialog::refresh);
  connect(lstrecargas_, &QListWidget::itemSelectionChanged, this, &AutoRechargeDialog::refresh);
  Listar_Recargas();
}

void AutoRechargeDialog::done(int result) {
  // The base class closes first, and the due rules run whether the window was accepted or
  // rejected.
  QDialog::done(result);
  // The rules may have changed: those due today run now (or wait for their time).
  server_.recharge().runDueRules();
}

void AutoRechargeDialog::Listar_Recargas() {
  lstrecargas_->clear();
  for (const auto_recharge::Rule& rule : auto_recharge::rules(context_.db)) {
    auto* item = new QListWidgetItem(auto_recharge::ruleLine(rule, context_.language), lstrecargas_);
    // The rule's key rides on the item, and remove reads it back.
    item->setData(Qt::UserRole, rule.key);
  }
  refresh();
}

void AutoRechargeDialog::refresh() {
  // Weekday and date exclude each other, so only the chosen option's field is enabled; the time is
  // needed only when the rule does not run at the first check.
  cmbdias_->setEnabled(optdia_semana_->isChecked());
  txtdata_->setEnabled(!optdia_semana_->isChecked());
  txthorario_->setEnabled(!chkprimeira_exe_->isChecked());
  const int target = cmbalvo_->currentData().toInt();
  // The condition is editable only for targets that take a parameter, and the group list only for
  // the customer-group target.
  txtcondicao_->setEnabled(auto_recharge::takesParameter(target));
  cmbgrupo_->setEnabled(target == auto_recharge::CustomerGroup);
  // Remove needs an item that is both current and selected, because the list can keep a current
  // item with nothing selected.
  cmdremover_->setEnabled(lstrecargas_->currentItem() && lstrecargas_->currentItem()->isSelected());
}

void AutoRechargeDialog::add() {
  auto_recharge::RuleInput in;
  in.onWeekday = optdia_semana_->isChecked();
  in.weekday = cmbdias_->currentText();
  in.date = txtdata_->date();
  in.firstCheck = chkprimeira_exe_->isChecked();
  in.time = txthorario_->time().toString(QStringLiteral("hh:mm"));
  in.target = cmbalvo_->currentData().toInt();
  // For the customer-group target the parameter is the chosen group name; for any other target it
  // is the condition text, which may be empty.
  in.parameter = in.target == auto_recharge::CustomerGroup ? cmbgrupo_->currentText() : txtcondicao_->text();
  // QStringList::value gives an empty string for an index out of range, such as -1 when no
  // operation is chosen.
  in.operation = QStringList{QStringLiteral("="), QStringLiteral("+"), QStringLiteral("-")}.value(cmboperacao_->currentIndex());
  in.amount = txtvalor_->text();
  in.description = txtdescricao_->text();
  if (auto_recharge::addRule(context_, days_, in)) Listar_Recargas();
}

void AutoRechargeDialog::remove() {
  const QListWidgetItem* item = lstrecargas_->currentItem();
  // With no selected current item the key sent is 0, and removeRule decides what follows.
  const qint64 key = item && item->isSelected() ? item->data(Qt::UserRole).toLongLong() : 0;
  if (auto_recharge::removeRule(context_, key)) Listar_Recargas();
}
