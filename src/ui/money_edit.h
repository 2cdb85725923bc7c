#pragma once

#include <QLineEdit>
#include <QValidator>

#include "store/config/regional.h"

class QFormLayout;

// What a money field lets the operator type: digits, blanks and the shop's decimal and grouping
// characters, nothing else (no sign, no letters). A text is complete when money::parseAmount
// reads it; the operations check it again, so a field filled by a program is refused the same.
class MoneyValidator : public QValidator {
 public:
  MoneyValidator(RegionalFormat regional, QObject* parent) : QValidator(parent), regional_(regional) {}
  State validate(QString& input, int& pos) const override;

 private:
  RegionalFormat regional_;
};

// A money field: right-aligned, at most 12 characters, with the validator above.
class MoneyEdit : public QLineEdit {
  Q_OBJECT

 public:
  MoneyEdit(const RegionalFormat& regional, QWidget* parent);
};

namespace widgets {
// A labelled money field of a form, named `name`.
MoneyEdit* moneyField(QWidget* parent, QFormLayout* form, const char* labelName, const char* name,
                      const RegionalFormat& regional);
}  // namespace widgets
