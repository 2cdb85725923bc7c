#pragma once

#include <QObject>

#include "charging/access_codes/code_context.h"

class QCheckBox;
class QComboBox;
class QFormLayout;
class QLineEdit;
class QWidget;

// The discount of a sale window: chkdesconto, the amount txtvalor_desconto and the reason list
// txtmotivo (only fixed reasons for an operator without permission 52). A fixed reason fills in
// its discount when it is chosen and when the sale's amount changes.
class DiscountFields : public QObject {
  Q_OBJECT

 public:
  DiscountFields(const CodeContext& context, QWidget* parent, QFormLayout* form, QLineEdit* amount);

  bool ticked() const;
  QString discount() const;
  qint64 reason() const;  // 0 when none is chosen
  void reload();

 private:
  void fillFixed();

  CodeContext context_;
  QLineEdit* amount_;
  QCheckBox* chkdesconto_;
  QLineEdit* txtvalor_desconto_;
  QComboBox* txtmotivo_;
};
