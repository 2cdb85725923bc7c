#pragma once

#include <QLineEdit>
#include <QValidator>
#include <optional>

#include "store/config/regional.h"

class QFormLayout;
class QLabel;
class Settings;

// The symbol money is shown with, as everywhere in the server: [Moeda] Simbolo, or the built-in
// default when it is unset.
QString shownCurrency(const Settings& settings);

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

// A money field: right-aligned, at most 12 characters, with the validator above and the shop's
// currency symbol shown inside it, on the left (the symbol is not part of the text).
class MoneyEdit : public QLineEdit {
  Q_OBJECT

 public:
  MoneyEdit(const RegionalFormat& regional, const QString& currency, QWidget* parent);

  // The amount typed, read as the operations read it; empty when it is not one amount.
  std::optional<double> amount() const;
  QString currency() const;
  // Another symbol beside the amount ("%" where the field holds a percentage).
  void setCurrency(const QString& symbol);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  QRect symbolArea() const;

  RegionalFormat regional_;
  QLabel* symbol_;
};

namespace widgets {
// A labelled money field of a form, named `name`.
MoneyEdit* moneyField(QWidget* parent, QFormLayout* form, const char* labelName, const char* name,
                      const RegionalFormat& regional, const QString& currency);
}  // namespace widgets
