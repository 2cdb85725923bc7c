#pragma once

#include <QBoxLayout>
#include <QLineEdit>
#include <functional>

#include "store/prompt/operator_prompt.h"
#include "ui/cash/widget_builders.h"
#include "ui/codes/code_widgets.h"

// The search of the customer lists: the field txtbusca and the button cmdbusca. A search that
// finds nobody tells the window's message `notFoundKey`, empties the field and lists everyone.
namespace customer_search {

// `list` fills the window's list from the field's text and returns how many it shows.
template <class Owner>
QLineEdit* searchRow(Owner* owner, QBoxLayout* layout, OperatorPrompt& prompt, const char* notFoundKey,
                     std::function<int()> list) {
  auto* row = new QHBoxLayout;
  layout->addLayout(row);
  auto* field = new QLineEdit(owner);
  field->setObjectName(QStringLiteral("txtbusca"));
  field->setMinimumWidth(140);
  row->addWidget(field);
  widgets::button(owner, row, "cmdbusca", [owner, field, &prompt, notFoundKey, list] {
    try {
      if (list() > 0) return;
      prompt.tell(PromptMessage(owner->objectName(), QString::fromLatin1(notFoundKey)));  // language-keys: dynamic
      field->clear();
      list();
    } catch (const DatabaseError& e) {
      code_widgets::tellDatabaseFailure(prompt, e);
    }
  });
  return field;
}

}  // namespace customer_search
