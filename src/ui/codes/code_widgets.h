#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTreeWidget>
#include <vector>

#include "store/database/database.h"
#include "ui/cash/widget_builders.h"

class Database;
class DatabaseError;
class OperatorPrompt;
class QFormLayout;

// The controls the code windows share: named options, check boxes and lists, the customer list
// and the list of codes with their credit.
namespace code_widgets {

// A row of options that exclude one another (and no option of another row); the first is chosen.
std::vector<QRadioButton*> optionRow(QWidget* parent, QFormLayout* form, std::initializer_list<const char*> names);
QCheckBox* check(QWidget* parent, QLayout* layout, const char* name);
QComboBox* combo(QWidget* parent, QFormLayout* form, const char* labelName, const char* name);

// A code field: 12 characters, shown as "*" when [Codigo_Acesso] Ocultar is "1".
QLineEdit* codeField(QWidget* parent, QFormLayout* form, const char* labelName, const char* name, bool hide);

// The registered customers by name.
void fillCustomers(QComboBox* list, Database& db);

// A list of codes (code, credit) named `name`; a code's text is its item's data.
QTreeWidget* codeList(QWidget* parent, QLayout* layout, const char* name, const QStringList& headers);
QString selectedCode(QTreeWidget* list);

// A window's action that cannot leave its handler with an exception: a database failure (the
// file locked or unreadable) is told to the operator.
void tellDatabaseFailure(OperatorPrompt& prompt, const DatabaseError& error);
template <class Owner>
auto guarded(OperatorPrompt& prompt, Owner* owner, void (Owner::*action)()) {
  return [&prompt, owner, action] {
    try {
      (owner->*action)();
    } catch (const DatabaseError& e) {
      tellDatabaseFailure(prompt, e);
    }
  };
}

}  // namespace code_widgets
