/*
 * Edits the blocked-hour rules kept in one file per weekday or per date. The constructor builds
 * the form, translates it, fills the lists that translation does not caption, and then connects
 * the signals, so that any change of weekday, date or choice rebuilds the rule list. dayPath picks
 * the file from the radio choice. The listing and showRule each read that file, and add and remove
 * read the whole file, change it and write it back. List rows follow the order readRules returns,
 * and showRule and remove use the row as an index into a fresh read.
 */
#include "ui/waiting_list/blocked_hours_dialog.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QListWidget>
#include <QTimeEdit>
#include <QVBoxLayout>

#include "sessions/blocked_hours.h"
#include "station_link/server.h"
#include "store/config/settings.h"
#include "store/customers/customer_records.h"
#include "store/database/database.h"
#include "store/prompt/operator_prompt.h"
#include "ui/codes/code_widgets.h"
#include "ui/translate_window.h"

namespace {

// Both the window's object name and the language section for String1 to String3 and the MsgBox
// keys.
const QString kSection = QStringLiteral("frmbloquear_horarios");
// Rule times are written in this format, so two equal strings mean the same minute; add relies on
// that to reject empty periods.
const QString kTime = QStringLiteral("HH:mm");

// The label gets labelName as its object name so that Traduzir_Janela can caption it.
QTimeEdit* timeField(QWidget* parent, QFormLayout* form, const char* labelName, const char* name) {
  auto* t = new QTimeEdit(parent);
  t->setObjectName(QString::fromLatin1(name));
  t->setDisplayFormat(kTime);
  form->addRow(widgets::label(parent, labelName), t);
  return t;
}

}  // namespace

BlockedHoursDialog::BlockedHoursDialog(Server& server, QWidget* parent) : QDialog(parent), server_(server) {
  setObjectName(kSection);
  auto* layout = new QHBoxLayout(this);
  auto* form = new QFormLayout;
  layout->addLayout(form);
  // The first option, optdia_semana, becomes the weekday switch; when it is unchecked, the date
  // field applies.
  const auto choice = code_widgets::optionRow(this, form, {"optdia_semana", "optdata"});
  weekday_ = choice.front();
  days_ = code_widgets::combo(this, form, "lbldias", "cmbdias");
  const TariffNames names = server_.tariffs().names();
  // Combo index i holds days[(i + 1) % 7]: index 0 is days[1] and index 6 is days[0].
  for (int d = 1; d <= 7; ++d) days_->addItem(names.days.at(d % 7));  // Monday first
  date_ = new QDateEdit(server_.clock().today(), this);
  date_->setObjectName(QStringLiteral("txtdata"));
  date_->setDisplayFormat(qtDateFormat(server_.regional()));
  date_->setCalendarPopup(true);
  form->addRow(widgets::label(this, "lbldata"), date_);
  start_ = timeField(this, form, "lblinicio", "txtinicio");
  end_ = timeField(this, form, "lblfim", "txtfim");
  groups_ = code_widgets::combo(this, form, "lblgrupo_clientes", "cmbgrupo_clientes");
  ageCondition_ = code_widgets::combo(this, form, "lblidade", "cmbidade");
  age_ = widgets::field(this, form, "lblidade_anos", "txtidade");
  age_->setMaxLength(3);
  auto* buttons = new QHBoxLayout;
  form->addRow(buttons);
  OperatorPrompt& prompt = server_.prompt();
  widgets::button(this, buttons, "cmdadicionar", code_widgets::guarded(prompt, this, &BlockedHoursDialog::add));
  widgets::button(this, buttons, "cmdremover", code_widgets::guarded(prompt, this, &BlockedHoursDialog::remove));
  widgets::button(this, buttons, "cmdsair", &QDialog::accept);
  rules_ = new QListWidget(this);
  rules_->setObjectName(QStringLiteral("lsthorarios_cadastrados"));
  layout->addWidget(rules_, 1);

  // The age conditions are not among the captions Traduzir_Janela sets, so they are added from the
  // section here: index 0 is String1 and index 1 is String2, which the listing also uses for
  // age-limited rules.
  Traduzir_Janela(this, server_.language(), server_.regional());
  const Language& language = server_.language();
  ageCondition_->addItems({language.text(kSection, QStringLiteral("String1")), language.text(kSection, QStringLiteral("String2"))});
  // Selecionar_Grupo_Padrao.
  groups_->addItems(customers::groupNames(server_.database()));
  const QString standard = server_.settings().defaultCustomerGroup();
  // When the database does not list the default group, it is put at the top so that it can still
  // be selected.
  if (groups_->findText(standard) < 0) groups_->insertItem(0, standard);
  groups_->setCurrentText(standard);
  // This reverses the mapping used to fill the combo: dayIndex 1 gives index 0, and dayIndex 0
  // gives (0 + 6) % 7 = 6.
  days_->setCurrentIndex((TariffNames::dayIndex(server_.clock().today()) + 6) % 7);

  // The connections are made only after the initial values are set, so setting them lists nothing;
  // the constructor lists once at the end.
  auto relist = [this] { Lista_arquivo_Horario(); };
  connect(days_, &QComboBox::currentIndexChanged, this, relist);
  connect(date_, &QDateEdit::dateChanged, this, relist);
  // Switching the choice toggles both buttons, so the rules are listed twice.
  for (QRadioButton* o : choice) connect(o, &QRadioButton::toggled, this, relist);
  connect(ageCondition_, &QComboBox::currentIndexChanged, this, [this](int i) { age_->setEnabled(i == 1); });
  connect(rules_, &QListWidget::currentRowChanged, this, &BlockedHoursDialog::showRule);
  // Adding the first items set index 0 before this connection existed, so the field is disabled
  // here by hand.
  age_->setEnabled(false);
  Lista_arquivo_Horario();
}

void BlockedHoursDialog::tell(const char* key) {
  server_.prompt().tell(PromptMessage(kSection, QString::fromLatin1(key)).withIcon(PromptIcon::Warning));
}

// Weekday mode names the file after the day text shown in the combo, and date mode after the
// tariff names' text for the date.
QString BlockedHoursDialog::dayPath() const {
  const TariffFolder folder = server_.tariffs();
  const QString day = weekday_->isChecked() ? days_->currentText() : folder.names().dateText(date_->date());
  return folder.path(blocked_hours::fileName(day));
}

// This also switches which of the day combo and the date field is editable, which is why the radio
// buttons trigger it. An empty group is shown as the default group's name, a missing age as "?",
// and String3 marks a rule that does not block or is not valid.
void BlockedHoursDialog::Lista_arquivo_Horario() {
  days_->setEnabled(weekday_->isChecked());
  date_->setEnabled(!weekday_->isChecked());
  rules_->clear();
  const QString standard = server_.settings().defaultCustomerGroup();
  const Language& language = server_.language();
  for (const blocked_hours::Rule& r : blocked_hours::readRules(dayPath())) {
    QString line = r.start + QStringLiteral(" - ") + r.end + QStringLiteral("  ") + (r.group.isEmpty() ? standard : r.group);
    if (r.ageActive) line += QStringLiteral("  ") + language.text(kSection, QStringLiteral("String2")) + u' ' +
                             (r.age ? QString::number(*r.age) : QStringLiteral("?"));
    if (!r.blocks || !r.valid) line += QStringLiteral("  ") + language.text(kSection, QStringLiteral("String3"));
    rules_->addItem(line);
  }
}

void BlockedHoursDialog::showRule(int row) {
  const auto rules = blocked_hours::readRules(dayPath());
  // A row of -1 arrives when the list is cleared or nothing is selected, and it is ignored.
  if (row < 0 || row >= rules.size()) return;
  const blocked_hours::Rule& r = rules.at(row);
  start_->setTime(QTime::fromString(r.start, QStringLiteral("H:mm")));
  end_->setTime(QTime::fromString(r.end, QStringLiteral("H:mm")));
  groups_->setCurrentText(r.group.isEmpty() ? server_.settings().defaultCustomerGroup() : r.group);
  ageCondition_->setCurrentIndex(r.ageActive ? 1 : 0);
  age_->setText(r.age ? QString::number(*r.age) : QString());
}

// Rejected inputs: equal start and end times (MsgBox1), and for an age-limited rule an age that is
// not a number from 1 to 120, such as "0" or "abc" (MsgBox2). A start later than the end is not
// checked.
void BlockedHoursDialog::add() {
  blocked_hours::Rule r;
  r.start = start_->time().toString(kTime);
  r.end = end_->time().toString(kTime);
  if (r.start == r.end) return tell("MsgBox1");
  r.ageActive = ageCondition_->currentIndex() == 1;
  if (r.ageActive) {
    bool ok = false;
    const int age = age_->text().trimmed().toInt(&ok);
    if (!ok || age < 1 || age > 120) return tell("MsgBox2");
    r.age = age;
  }
  // The default group is written as the empty group: the rule then covers every customer even
  // after the default group is renamed.
  const QString group = groups_->currentText().trimmed();
  // The match ignores case, so "standard" and "Standard" both count as the default group.
  r.group = group.compare(server_.settings().defaultCustomerGroup(), Qt::CaseInsensitive) == 0 ? QString() : group;
  const QString path = dayPath();
  auto rules = blocked_hours::readRules(path);
  rules << r;
  // When writing fails, the list is not rebuilt and still shows the rules read before.
  if (!blocked_hours::writeRules(path, rules)) return tell("MsgBox3");
  Lista_arquivo_Horario();
}

void BlockedHoursDialog::remove() {
  const int row = rules_->currentRow();
  const QString path = dayPath();
  auto rules = blocked_hours::readRules(path);
  if (row < 0 || row >= rules.size()) return;
  // Nothing is written unless the operator confirms MsgBox9.
  if (!server_.prompt().ask(PromptMessage(kSection, QStringLiteral("MsgBox9")).withIcon(PromptIcon::Question))) return;
  rules.removeAt(row);
  if (!blocked_hours::writeRules(path, rules)) return tell("MsgBox3");
  Lista_arquivo_Horario();
}
