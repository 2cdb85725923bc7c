/*
 * Builds the named controls that the code windows lay out in their forms, and reads back the code
 * selected in a code list. Each builder creates its widget under `parent`, gives it its object
 * name and adds it to the given layout. fillCustomers refills a combo from the Clientes table, and
 * tellDatabaseFailure is the message that guarded actions show when a database call throws.
 */
#include "ui/codes/code_widgets.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>

#include "store/database/database.h"
#include "store/prompt/operator_prompt.h"

namespace code_widgets {

std::vector<QRadioButton*> optionRow(QWidget* parent, QFormLayout* form, std::initializer_list<const char*> names) {
  auto* row = new QHBoxLayout;
  // The group makes only these options exclusive; `names` must hold at least one name, since the
  // first option is checked.
  auto* group = new QButtonGroup(parent);
  std::vector<QRadioButton*> options;
  for (const char* name : names) {
    auto* o = new QRadioButton(parent);
    o->setObjectName(QString::fromUtf8(name));
    group->addButton(o);
    row->addWidget(o);
    options.push_back(o);
  }
  options.front()->setChecked(true);
  form->addRow(row);
  return options;
}

QCheckBox* check(QWidget* parent, QLayout* layout, const char* name) {
  auto* c = new QCheckBox(parent);
  c->setObjectName(QString::fromUtf8(name));
  layout->addWidget(c);
  return c;
}

QComboBox* combo(QWidget* parent, QFormLayout* form, const char* labelName, const char* name) {
  auto* c = new QComboBox(parent);
  c->setObjectName(QString::fromUtf8(name));
  form->addRow(widgets::label(parent, labelName), c);
  return c;
}

QLineEdit* codeField(QWidget* parent, QFormLayout* form, const char* labelName, const char* name, bool hide) {
  QLineEdit* e = widgets::field(parent, form, labelName, name, hide ? QLineEdit::Password : QLineEdit::Normal);
  e->setMaxLength(12);
  return e;
}

void fillCustomers(QComboBox* list, Database& db) {
  // The chosen name is kept across the refill; if it is gone, findText gives -1 and the list is
  // left with no selection.
  const QString current = list->currentText();
  list->clear();
  db.forEach(QStringLiteral("Select Nome From Clientes Order By Nome"), {},
             [&](const Row& r) { list->addItem(r.text(QStringLiteral("Nome"))); });
  list->setCurrentIndex(list->findText(current));
}

QTreeWidget* codeList(QWidget* parent, QLayout* layout, const char* name, const QStringList& headers) {
  auto* l = new QTreeWidget(parent);
  l->setObjectName(QString::fromUtf8(name));
  l->setRootIsDecorated(false);
  l->setHeaderLabels(headers);
  layout->addWidget(l);
  return l;
}

QString selectedCode(QTreeWidget* list) {
  const auto items = list->selectedItems();
  // Only the first selected item counts, and its code comes from the user data of column 0, not
  // from the shown text; no selection gives an empty string.
  return items.isEmpty() ? QString() : items.front()->data(0, Qt::UserRole).toString();
}

void tellDatabaseFailure(OperatorPrompt& prompt, const DatabaseError& error) {
  prompt.tell(PromptMessage(QStringLiteral("frmprincipal_adm"), QStringLiteral("MsgBox30"))
                  .thenText(error.message())
                  .withIcon(PromptIcon::Critical));
}

}  // namespace code_widgets
