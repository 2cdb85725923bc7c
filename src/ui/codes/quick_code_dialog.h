#pragma once

#include <QDialog>

#include "charging/access_codes/code_context.h"
#include "charging/access_codes/code_text.h"
#include "ui/codes/new_code_dialogs.h"

class DiscountFields;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;

// frmcodigo_rapido: a new code created and sold in one step.
class QuickCodeDialog : public QDialog {
  Q_OBJECT

 public:
  explicit QuickCodeDialog(CodeContext context, QWidget* parent = nullptr);
  void setRandom(access_code::RandomDraw random) { random_ = std::move(random); }
  QString receiptPdf;
  // The code's label goes into this PDF instead of the default printer (tests).
  QString labelPdf;

 private:
  void finish();
  void printLabel(const QString& code, const QString& url);

  CodeContext context_;
  access_code::RandomDraw random_ = access_code::systemRandom();
  QLineEdit* txtcodigo_;
  std::unique_ptr<NewCodeTerms> terms_;
  QRadioButton* optavulsa_;
  QRadioButton* optcliente_;
  QComboBox* cmbcliente_;
  QLineEdit* txtvalor_venda_;
  DiscountFields* discount_;
  QCheckBox* chkrecibo_;
};
