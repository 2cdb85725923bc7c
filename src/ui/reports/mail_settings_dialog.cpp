/*
 * Edits one mail_settings::Settings value, loaded from the shop when the dialog is built. The
 * sender fields are copied into their edits at once and read back only in save. The schedule is
 * edited directly in settings_.days, one weekday at a time. day() picks the weekday's vector by
 * cmbdia_, and showDay redraws tab_horarios_ from it after every change. Reports are stored by
 * kindName and shown by the caption of their option.
 */
#include "ui/reports/mail_settings_dialog.h"

#include <QComboBox>
#include <algorithm>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "station_link/server.h"
#include "store/language/language_file.h"
#include "ui/cash/widget_builders.h"
#include "ui/reports/report_kind_options.h"
#include "ui/translate_window.h"

namespace {

const QString kSection = QStringLiteral("frmconfig_email");

// Creates a combo and adds it with its label as one form row.
QComboBox* combo(QWidget* parent, QFormLayout* form, const char* labelName, const char* name) {
  auto* c = new QComboBox(parent);
  c->setObjectName(QString::fromLatin1(name));
  form->addRow(widgets::label(parent, labelName), c);
  return c;
}

}  // namespace

MailSettingsDialog::MailSettingsDialog(Server& server, QWidget* parent)
    : QDialog(parent), server_(server), settings_(mail_settings::load(server.shop())) {
  setObjectName(kSection);
  auto* layout = new QVBoxLayout(this);
  auto* sender = new QFormLayout;
  layout->addLayout(sender);
  txtservidor_ = widgets::field(this, sender, "lblservidor", "txtservidor");
  txtusuario_ = widgets::field(this, sender, "lblusuario", "txtusuario");
  txtsenha_ = widgets::field(this, sender, "lblsenha", "txtsenha", QLineEdit::Password);
  txtcertificado_ = widgets::field(this, sender, "lblcertificado", "txtcertificado");
  txtservidor_->setText(settings_.server);
  txtusuario_->setText(settings_.account);
  txtsenha_->setText(settings_.password);
  txtcertificado_->setText(settings_.certificates);

  auto* schedule = new QFormLayout;
  layout->addLayout(schedule);
  cmbdia_ = combo(this, schedule, "lbldia", "cmbdia");
  tab_horarios_ = new QTreeWidget(this);
  tab_horarios_->setObjectName(QStringLiteral("tab_horarios"));
  tab_horarios_->setRootIsDecorated(false);
  tab_horarios_->setColumnCount(3);
  layout->addWidget(tab_horarios_, 1);
  auto* entry = new QFormLayout;
  layout->addLayout(entry);
  txthorario_ = widgets::field(this, entry, "lblhorario", "txthorario");
  // The mask keeps every time as two digits, a colon and two digits, so the text comparison in
  // addEntry orders times correctly.
  txthorario_->setInputMask(QStringLiteral("99:99"));
  cmbrelatorio_ = combo(this, entry, "lblrelatorio", "cmbrelatorio");
  txtmail_ = widgets::field(this, entry, "lblmail", "txtmail");
  auto* entryButtons = new QHBoxLayout;
  layout->addLayout(entryButtons);
  widgets::button(this, entryButtons, "cmdadicionar", &MailSettingsDialog::addEntry);
  widgets::button(this, entryButtons, "cmdremover", &MailSettingsDialog::removeEntry);
  entryButtons->addStretch();
  auto* buttons = new QHBoxLayout;
  layout->addLayout(buttons);
  buttons->addStretch();
  // The dialog closes only when save succeeds.
  widgets::button(this, buttons, "cmdok", [this] {
    if (save()) accept();
  });
  widgets::button(this, buttons, "cmdcancelar", &QDialog::reject);

  Traduzir_Janela(this, server_.language(), server_.regional());
  const Language& language = server_.language();
  // The weekdays and the reports by the history window's own words.
  for (int n = 1; n <= 7; ++n)
    cmbdia_->addItem(language.text(QStringLiteral("frmauxiliar_administrativo"), QStringLiteral("DiaSemana%1").arg(n)));
  // A report by the caption of its option; the file keeps its name.
  for (const KindOption& k : kindOptions())
    cmbrelatorio_->addItem(language.text(QStringLiteral("frmauxiliar_administrativo"), QString::fromLatin1(k.name)).remove(u'&'),  // language-keys: dynamic
                           kindName(k.kind));
  // The signal is connected after the combos are filled, so adding items does not trigger showDay;
  // the explicit call below shows the first day.
  connect(cmbdia_, &QComboBox::currentIndexChanged, this, &MailSettingsDialog::showDay);
  resize(620, 520);
  showDay();
}

std::vector<MailedReports::Entry>& MailSettingsDialog::day() {
  // Clamps the index to 0..6, so an index of -1 (no current item) reads the first day. days must
  // hold seven vectors.
  return settings_.days[std::size_t(std::clamp(cmbdia_->currentIndex(), 0, 6))];
}

void MailSettingsDialog::showDay() {
  tab_horarios_->clear();
  for (const MailedReports::Entry& e : day()) {
    // An entry whose stored report name matches no option is shown by that stored name.
    const int option = cmbrelatorio_->findData(e.report);
    tab_horarios_->addTopLevelItem(
        new QTreeWidgetItem(QStringList{e.time, option >= 0 ? cmbrelatorio_->itemText(option) : e.report, e.to}));
  }
  widgets::fitColumns(tab_horarios_);
}

void MailSettingsDialog::addEntry() {
  const MailedReports::Entry entry{txthorario_->text().trimmed(), cmbrelatorio_->currentData().toString(),
                                   txtmail_->text().trimmed()};
  // checkEntry receives the day's existing entries and may refuse the new one with a prompt, in
  // which case nothing is added.
  if (!mail_settings::checkEntry(day(), entry, server_.prompt())) return;
  auto& entries = day();
  entries.push_back(entry);
  // The stable sort on time text keeps entries with equal times in the order they were added.
  std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
  showDay();
}

void MailSettingsDialog::removeEntry() {
  // showDay lists the vector in order, so the table row is also the index into day().
  const int row = tab_horarios_->indexOfTopLevelItem(tab_horarios_->currentItem());
  if (row < 0 || row >= int(day().size())) return;
  day().erase(day().begin() + row);
  showDay();
}

bool MailSettingsDialog::save() {
  settings_.server = txtservidor_->text().trimmed();
  settings_.account = txtusuario_->text().trimmed();
  // The password is kept exactly as typed; the other fields are trimmed.
  settings_.password = txtsenha_->text();
  settings_.certificates = txtcertificado_->text().trimmed();
  // Returns false when mail_settings::save refuses, which keeps the dialog open.
  return mail_settings::save(server_.shop(), settings_, server_.prompt());
}
