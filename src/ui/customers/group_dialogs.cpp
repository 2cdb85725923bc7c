/*
 * Three list windows: customer groups, discount reasons, and the customers of one group. Each
 * dialog fills its QTreeWidget in reload(), and outputButtons gives it print, save and close
 * buttons that use its listing() and targets. Adding, editing and removing go through changing(),
 * which reloads the list after a change that succeeds and tells the operator of a DatabaseError.
 * In the first two windows each row keeps its code in column 0's UserRole, where selectedCodes
 * reads it. The groups window opens the customers-by-group window for the first selected group.
 */
#include "ui/customers/group_dialogs.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "store/config/settings.h"
#include "store/customers/customer_records.h"
#include "store/database/database.h"
#include "store/language/language_file.h"
#include "ui/codes/code_widgets.h"
#include "ui/customers/list_output.h"
#include "ui/money_edit.h"
#include "ui/translate_window.h"

namespace {

// These names are the windows' object names and also the language sections used for their prompts
// and titles.
const QString kGroups = QStringLiteral("frmtipodecliente");
const QString kReasons = QStringLiteral("frmcadastro_descontos");
const QString kByGroup = QStringLiteral("frmcligrupos");

// The codes kept in the first column's data of the selected rows.
std::vector<qint64> selectedCodes(const QTreeWidget* grid) {
  std::vector<qint64> out;
  for (const QTreeWidgetItem* item : grid->selectedItems()) out.push_back(item->data(0, Qt::UserRole).toLongLong());
  return out;
}

groups::GroupContext groupContext(const CodeContext& c) { return {c.db, c.prompt, c.regional}; }

// The print, save and close buttons of a list window.
template <class Dialog>
void outputButtons(Dialog* dialog, QBoxLayout* row, const CodeContext& context, QTreeWidget* grid) {
  widgets::button(dialog, row, "cmdimprimir", [dialog, context, grid] {
    list_output::print(dialog, context.prompt, grid, dialog->listing(), context.settings.shop(), dialog->targets);
  });
  widgets::button(dialog, row, "cmdsalvar", [dialog, context, grid] {
    list_output::save(dialog, context.prompt, grid, dialog->listing(), dialog->targets);
  });
  widgets::button(dialog, row, "cmdsair", &QDialog::reject);
}

// An action of a dialog that reloads its list once it changed something.
template <class Dialog>
auto changing(Dialog* dialog, const CodeContext& context, std::function<bool()> change) {
  // The list reloads only when the change returns true. A DatabaseError is shown to the operator
  // instead of escaping the click handler; other exceptions are not caught here.
  return [dialog, context, change] {
    try {
      if (change()) dialog->reload();
    } catch (const DatabaseError& e) {
      code_widgets::tellDatabaseFailure(context.prompt, e);
    }
  };
}

QString title(const CodeContext& context, const QString& section) {
  return context.language.text(section, QStringLiteral("TituloForm"));  // language-keys: dynamic
}

}  // namespace

CustomerGroupsDialog::CustomerGroupsDialog(CodeContext context, QWidget* parent) : QDialog(parent), context_(context) {
  setObjectName(kGroups);
  auto* layout = new QVBoxLayout(this);
  // The columns are the group name, its discount with "%" appended, and an "x" on the default
  // group.
  tab_grupos_ = widgets::grid(this, layout, "tab_grupos", 3, 1);
  tab_grupos_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  auto* form = new QFormLayout;
  layout->addLayout(form);
  txtgrupo_ = widgets::field(this, form, "lblgrupo", "txtgrupo");
  txtgrupo_->setMaxLength(30);
  txtdesconto_ = widgets::field(this, form, "lbldesconto", "txtdesconto");
  txtdesconto_->setMaxLength(3);
  auto* changes = new QHBoxLayout;
  layout->addLayout(changes);
  widgets::button(this, changes, "cmdadicionar", changing(this, context_, [this] {
    return groups::addGroup(groupContext(context_), txtgrupo_->text(), txtdesconto_->text());
  }));
  widgets::button(this, changes, "cmdeditar", changing(this, context_, [this] {
    const auto codes = selected();
    // Any selection other than exactly one row passes code 0 to editGroup.
    return groups::editGroup(groupContext(context_), codes.size() == 1 ? codes.front() : 0, txtgrupo_->text(),
                             txtdesconto_->text());
  }));
  widgets::button(this, changes, "cmdremover", changing(this, context_, [this] {
    return groups::removeGroups(groupContext(context_), selected());
  }));
  widgets::button(this, changes, "cmdclientes", [this] {
    const auto items = tab_grupos_->selectedItems();
    // Opens on the first selected group, or with an empty name when nothing is selected; in that
    // case the by-group window keeps its combo's first entry.
    CustomersByGroupDialog(context_, items.isEmpty() ? QString() : items.front()->text(0), this).exec();
  });
  auto* outputs = new QHBoxLayout;
  layout->addLayout(outputs);
  outputButtons(this, outputs, context_, tab_grupos_);
  connect(tab_grupos_, &QTreeWidget::itemSelectionChanged, this, &CustomerGroupsDialog::fillFromSelection);
  Traduzir_Janela(this, context_.language, context_.regional);
  reload();
}

void CustomerGroupsDialog::reload() {
  tab_grupos_->clear();
  const QString preferred = context_.settings.defaultCustomerGroup();
  for (const groups::Group& g : groups::listGroups(context_.db)) {
    // The default group is matched by name. A discount of "10" is shown as "10%", and
    // fillFromSelection removes the sign again.
    auto* item = new QTreeWidgetItem(tab_grupos_, {g.grupo, g.desconto + u'%', g.grupo == preferred ? QStringLiteral("x") : QString()});
    item->setData(0, Qt::UserRole, g.codigo);
  }
  widgets::fitColumns(tab_grupos_);
}

void CustomerGroupsDialog::fillFromSelection() {
  const auto items = tab_grupos_->selectedItems();
  if (items.size() != 1) return;
  txtgrupo_->setText(items.front()->text(0));
  // chopped(1) removes the "%" that reload appended, so "10%" goes back into the field as "10".
  txtdesconto_->setText(items.front()->text(1).chopped(1));
}

std::vector<qint64> CustomerGroupsDialog::selected() const { return selectedCodes(tab_grupos_); }

QStringList CustomerGroupsDialog::listing() const {
  return list_output::lines(tab_grupos_, title(context_, kGroups), context_.clock, context_.regional);
}

DiscountReasonsDialog::DiscountReasonsDialog(CodeContext context, QWidget* parent) : QDialog(parent), context_(context) {
  setObjectName(kReasons);
  auto* layout = new QVBoxLayout(this);
  // The columns are code, reason, fixed yes/no, relative value, absolute value, and an "x" on the
  // default reason.
  tab_descontos_ = widgets::grid(this, layout, "tab_descontos", 6, 1);
  tab_descontos_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  auto* form = new QFormLayout;
  layout->addLayout(form);
  txtcodigo_ = widgets::field(this, form, "lblcodigo", "txtcodigo");
  txtmotivo_ = widgets::field(this, form, "lblmotivo", "txtmotivo");
  txtmotivo_->setMaxLength(30);
  auto* kinds = new QHBoxLayout;
  form->addRow(kinds);
  optnenhum_ = widgets::option(this, kinds, "optnenhum");
  optrelativo_ = widgets::option(this, kinds, "optrelativo");
  optabsoluto_ = widgets::option(this, kinds, "optabsoluto");
  optnenhum_->setChecked(true);
  // A percentage or an amount, as the option says: the field shows "%" or the currency.
  auto* value = widgets::moneyField(this, form, "lblvalor", "txtvalor", context_.regional, shownCurrency(context_.settings));
  txtvalor_ = value;
  // The currency is captured once so that it can be restored after the field has shown "%". Only
  // two options are connected: the three buttons share a parent and so exclude each other, and
  // checking optabsoluto_ unchecks one of the other two, which fires its toggled signal.
  auto enableValue = [this, value, currency = value->currency()] {
    txtvalor_->setEnabled(!optnenhum_->isChecked());
    value->setCurrency(optrelativo_->isChecked() ? QStringLiteral("%") : currency);
  };
  connect(optrelativo_, &QRadioButton::toggled, this, enableValue);
  connect(optnenhum_, &QRadioButton::toggled, this, enableValue);
  // Runs once so that the field's state and unit match the "none" option checked above.
  enableValue();
  auto* changes = new QHBoxLayout;
  layout->addLayout(changes);
  widgets::button(this, changes, "cmdadicionar", changing(this, context_, [this] {
    return groups::addReason(groupContext(context_), input());
  }));
  widgets::button(this, changes, "cmdeditar", changing(this, context_, [this] {
    const auto codes = selected();
    // As with groups, code 0 is passed unless exactly one row is selected.
    return groups::editReason(groupContext(context_), codes.size() == 1 ? codes.front() : 0, input());
  }));
  widgets::button(this, changes, "cmdremover", changing(this, context_, [this] {
    return groups::removeReasons(groupContext(context_), selected());
  }));
  auto* outputs = new QHBoxLayout;
  layout->addLayout(outputs);
  outputButtons(this, outputs, context_, tab_descontos_);
  connect(tab_descontos_, &QTreeWidget::itemSelectionChanged, this, &DiscountReasonsDialog::fillFromSelection);
  Traduzir_Janela(this, context_.language, context_.regional);
  reload();
}

groups::ReasonInput DiscountReasonsDialog::input() const {
  // The kind follows the checked option, and "none" is the fallback. The value text is passed as
  // typed; it is not parsed here.
  const groups::FixedKind kind = optrelativo_->isChecked()   ? groups::FixedKind::Relative
                                 : optabsoluto_->isChecked() ? groups::FixedKind::Absolute
                                                             : groups::FixedKind::None;
  return {txtcodigo_->text(), txtmotivo_->text(), kind, txtvalor_->text()};
}

void DiscountReasonsDialog::reload() {
  tab_descontos_->clear();
  const QString preferred = context_.settings.defaultDiscountReason();
  // String1 and String2 are the window's texts for a fixed and a non-fixed reason.
  const QString yes = context_.language.text(kReasons, QStringLiteral("String1"));
  const QString no = context_.language.text(kReasons, QStringLiteral("String2"));
  for (const groups::Reason& r : groups::listReasons(context_.db)) {
    auto* item = new QTreeWidgetItem(tab_descontos_, {QString::number(r.codigo), r.motivo, r.fixo ? yes : no, r.relativo,
                                                      r.absoluto, r.motivo == preferred ? QStringLiteral("x") : QString()});
    item->setData(0, Qt::UserRole, r.codigo);
  }
  widgets::fitColumns(tab_descontos_);
}

void DiscountReasonsDialog::fillFromSelection() {
  const auto items = tab_descontos_->selectedItems();
  if (items.size() != 1) return;
  const QTreeWidgetItem* item = items.front();
  txtcodigo_->setText(item->text(0));
  txtmotivo_->setText(item->text(1));
  // For example, a row with relative "5.00" and absolute "0.00" checks relative and puts "5.00" in
  // the field. A row with relative "0.00" and absolute "3,50" checks absolute and puts "3,50" in
  // the field. When both are zero, "none" is checked and the field is emptied.
  const bool relative = item->text(3) != u"0.00" && item->text(3) != u"0";
  const bool absolute = !relative && item->text(4) != u"0.00" && item->text(4) != u"0,00";
  (relative ? optrelativo_ : absolute ? optabsoluto_ : optnenhum_)->setChecked(true);
  txtvalor_->setText(relative ? item->text(3) : absolute ? item->text(4) : QString());
}

std::vector<qint64> DiscountReasonsDialog::selected() const { return selectedCodes(tab_descontos_); }

QStringList DiscountReasonsDialog::listing() const {
  return list_output::lines(tab_descontos_, title(context_, kReasons), context_.clock, context_.regional);
}

CustomersByGroupDialog::CustomersByGroupDialog(CodeContext context, const QString& group, QWidget* parent)
    : QDialog(parent), context_(context) {
  setObjectName(kByGroup);
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  layout->addLayout(form);
  cmbgrupo_ = code_widgets::combo(this, form, "lblgrupo", "cmbgrupo");
  cmbgrupo_->addItems(customers::groupNames(context_.db));
  // The group is preselected before currentIndexChanged is connected below, so no reload runs
  // before tab_clientes_ is created.
  if (!group.isEmpty()) cmbgrupo_->setCurrentText(group);
  tab_clientes_ = widgets::grid(this, layout, "tab_clientes", 3, 1);
  auto* outputs = new QHBoxLayout;
  layout->addLayout(outputs);
  outputButtons(this, outputs, context_, tab_clientes_);
  connect(cmbgrupo_, &QComboBox::currentIndexChanged, this, &CustomersByGroupDialog::reload);
  Traduzir_Janela(this, context_.language, context_.regional);
  reload();
}

void CustomersByGroupDialog::reload() {
  tab_clientes_->clear();
  // Customers are matched by group name and ordered by name. Their codes are not stored in
  // UserRole because this list has no actions that need them.
  context_.db.forEach(QStringLiteral("SELECT Codigo, Nome, Nick FROM Clientes WHERE Grupo = ? Order By Nome"),
                      {cmbgrupo_->currentText()}, [&](const Row& r) {
                        new QTreeWidgetItem(tab_clientes_, {r.text(QStringLiteral("Codigo")), r.text(QStringLiteral("Nome")),
                                                            r.text(QStringLiteral("Nick"))});
                      });
  widgets::fitColumns(tab_clientes_);
}

QStringList CustomersByGroupDialog::listing() const {
  // The title carries the group's name, for example "<title> - <group>", so a printed list shows
  // which group it covers.
  return list_output::lines(tab_clientes_, title(context_, kByGroup) + QStringLiteral(" - ") + cmbgrupo_->currentText(),
                            context_.clock, context_.regional);
}
