#include "ui/money_edit.h"

#include <QFormLayout>

#include "store/money.h"
#include "ui/cash/widget_builders.h"

QValidator::State MoneyValidator::validate(QString& input, int&) const {
  for (const QChar c : input)
    if (!(c >= u'0' && c <= u'9') && c != u' ' && c != regional_.decimal && c != regional_.grouping) return Invalid;
  return money::parseAmount(input, regional_) ? Acceptable : Intermediate;
}

MoneyEdit::MoneyEdit(const RegionalFormat& regional, QWidget* parent) : QLineEdit(parent) {
  setMaxLength(12);
  setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  setValidator(new MoneyValidator(regional, this));
}

namespace widgets {

MoneyEdit* moneyField(QWidget* parent, QFormLayout* form, const char* labelName, const char* name,
                      const RegionalFormat& regional) {
  auto* e = new MoneyEdit(regional, parent);
  e->setObjectName(QString::fromUtf8(name));
  form->addRow(label(parent, labelName), e);
  return e;
}

}  // namespace widgets
