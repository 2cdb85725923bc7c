/*
 * Maintains the package table. list rebuilds the grid from packageRows and stores each row's key.
 * Selecting exactly one row copies it into the form. add, edit and remove pass the form or the
 * chosen keys to the packages functions and relist only when they succeed. refresh enables edit
 * for one selected row, remove for any number, and print and save whenever the grid has rows.
 */
#include "ui/packages/packages_dialog.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QTimeEdit>
#include <QVBoxLayout>

#include "charging/packages/package_catalogue.h"
#include "station_link/server.h"
#include "store/config/settings.h"
#include "store/language/language_file.h"
#include "store/prompt/operator_prompt.h"
#include "ui/codes/code_widgets.h"
#include "ui/codes/code_windows.h"
#include "ui/customers/list_output.h"
#include "ui/money_edit.h"
#include "ui/packages/package_fields.h"
#include "ui/translate_window.h"

namespace {

const QString kSection = QStringLiteral("frmpacotes");
// Message keys handed to list_output for printing and saving the list.
const list_output::Messages kListMessages{"MsgBox20", "MsgBox21", "MsgBox22"};
// Name, start day, start time, end day, end time and price, with the price last.
constexpr int kColumns = 6;

// Each key comes from column 0's Qt::UserRole data, which list sets, in the order selectedItems
// gives.
std::vector<qint64> chosenKeys(const QTreeWidget* grid) {
  std::vector<qint64> keys;
  for (const QTreeWidgetItem* item : grid->selectedItems()) keys.push_back(item->data(0, Qt::UserRole).toLongLong());
  return keys;
}

}  // namespace

PackagesDialog::PackagesDialog(Server& server, QWidget* parent)
    : QDialog(parent), context_(codeContext(server)), days_(server.tariffs().names().days) {
  setObjectName(kSection);
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  layout->addLayout(form);
  txtnome_ = widgets::field(this, form, "lblnome", "txtnome");
  txtnome_->setMaxLength(50);
  cmbdia_inicio_ = package_fields::dayList(this, form, "lbldia_inicio", "cmbdia_inicio", days_);
  txthora_inicio_ = package_fields::timeField(this, form, "lblhora_inicio", "txthora_inicio");
  cmbdia_fim_ = package_fields::dayList(this, form, "lbldia_fim", "cmbdia_fim", days_);
  txthora_fim_ = package_fields::timeField(this, form, "lblhora_fim", "txthora_fim");
  txtvalor_ = widgets::moneyField(this, form, "lblvalor", "txtvalor", context_.regional, shownCurrency(context_.settings));
  tab_pacotes_ = widgets::grid(this, layout, "tab_pacotes", kColumns, 1);
  // Extended selection lets remove take several rows at once, while edit and showChosen need
  // exactly one.
  tab_pacotes_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  auto* buttons = new QHBoxLayout;
  layout->addLayout(buttons);
  OperatorPrompt& prompt = context_.prompt;
  widgets::button(this, buttons, "cmdadicionar", code_widgets::guarded(prompt, this, &PackagesDialog::add));
  cmdeditar_ = widgets::button(this, buttons, "cmdeditar", code_widgets::guarded(prompt, this, &PackagesDialog::edit));
  cmdremover_ = widgets::button(this, buttons, "cmdremover", code_widgets::guarded(prompt, this, &PackagesDialog::remove));
  // Print and save both take their text from listing, headed with the window's TituloForm text,
  // and write it to targets.
  cmdimprimir_ = widgets::button(this, buttons, "cmdimprimir", [this] {
    list_output::print(this, context_.prompt, tab_pacotes_, listing(), context_.settings.shop(), targets, kListMessages);
  });
  cmdsalvar_ = widgets::button(this, buttons, "cmdsalvar", [this] {
    list_output::save(this, context_.prompt, tab_pacotes_, listing(), targets, kListMessages);
  });
  widgets::button(this, buttons, "cmdsair", &QDialog::accept);
  // On a change of selection the form is filled first, and then the buttons are updated.
  connect(tab_pacotes_, &QTreeWidget::itemSelectionChanged, this, [this] {
    showChosen();
    refresh();
  });
  Traduzir_Janela(this, context_.language, context_.regional);
  list();
}

void PackagesDialog::list() {
  tab_pacotes_->clear();
  for (const packages::PackageRow& r : packages::packageRows(context_.db)) {
    const packages::Period& p = r.period;
    auto* item = new QTreeWidgetItem(tab_pacotes_, {p.name, p.startDay, p.startTime, p.endDay, p.endTime, r.valor});
    item->setData(0, Qt::UserRole, r.codigo);
    // kColumns - 1 is column 5, the price, which is aligned right.
    item->setTextAlignment(kColumns - 1, Qt::AlignRight | Qt::AlignVCenter);
  }
  widgets::fitColumns(tab_pacotes_);
  refresh();
}

void PackagesDialog::showChosen() {
  const QList<QTreeWidgetItem*> chosen = tab_pacotes_->selectedItems();
  // With no row or several rows selected, the form keeps what it showed, so add can start from the
  // last chosen row.
  if (chosen.size() != 1) return;
  const QTreeWidgetItem* item = chosen.front();
  txtnome_->setText(item->text(0));
  // A day that is not in the list leaves the combo box on its previous day.
  cmbdia_inicio_->setCurrentText(item->text(1));
  // The stored times go through timeOf, so an unreadable one shows as 00:00.
  txthora_inicio_->setTime(package_fields::timeOf(item->text(2)));
  cmbdia_fim_->setCurrentText(item->text(3));
  txthora_fim_->setTime(package_fields::timeOf(item->text(4)));
  txtvalor_->setText(item->text(5));
}

void PackagesDialog::refresh() {
  const qsizetype chosen = tab_pacotes_->selectedItems().size();
  cmdeditar_->setEnabled(chosen == 1);
  cmdremover_->setEnabled(chosen > 0);
  const bool listed = tab_pacotes_->topLevelItemCount() > 0;
  cmdimprimir_->setEnabled(listed);
  cmdsalvar_->setEnabled(listed);
}

namespace {
packages::PackageInput inputOf(const QLineEdit* name, const QComboBox* startDay, const QTimeEdit* startTime,
                               const QComboBox* endDay, const QTimeEdit* endTime, const QLineEdit* price) {
  // Times are written zero-padded, so 9:05 becomes "09:05", which timeOf parses back.
  const QString hhmm = QStringLiteral("hh:mm");
  return {name->text(), startDay->currentText(), startTime->time().toString(hhmm), endDay->currentText(),
          endTime->time().toString(hhmm), price->text()};
}
}  // namespace

void PackagesDialog::add() {
  if (packages::addPackage(context_, days_, inputOf(txtnome_, cmbdia_inicio_, txthora_inicio_, cmbdia_fim_, txthora_fim_, txtvalor_)))
    list();
}

void PackagesDialog::edit() {
  const std::vector<qint64> keys = chosenKeys(tab_pacotes_);
  // The button is enabled only for one row, but the count is checked again here, and MsgBox13
  // warns otherwise.
  if (keys.size() != 1) {
    context_.prompt.tell(PromptMessage(kSection, QStringLiteral("MsgBox13")).withIcon(PromptIcon::Warning));
    return;
  }
  if (packages::editPackage(context_, days_, keys.front(),
                            inputOf(txtnome_, cmbdia_inicio_, txthora_inicio_, cmbdia_fim_, txthora_fim_, txtvalor_)))
    list();
}

void PackagesDialog::remove() {
  // All selected keys go in one call, and the list is rebuilt once, only on success.
  if (packages::removePackages(context_, chosenKeys(tab_pacotes_))) list();
}

QStringList PackagesDialog::listing() const {
  return list_output::lines(tab_pacotes_, context_.language.text(kSection, QStringLiteral("TituloForm")), context_.clock,
                            context_.regional);
}
