#pragma once

#include <QDialog>

#include "charging/access_codes/code_context.h"
#include "charging/access_codes/code_sales.h"

class DiscountFields;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTreeWidget;

// frmvenda_codigos: selling a new expiring or post-paid code, or recharging one, to a walk-in
// or a registered customer, with a discount and a receipt.
class SaleDialog : public QDialog {
  Q_OBJECT

 public:
  explicit SaleDialog(CodeContext context, QWidget* parent = nullptr);
  // Receipts go into this PDF instead of the default printer (tests).
  QString receiptPdf;

 private:
  codes::Buyer buyer() const;
  codes::SaleKind kind() const;
  void refresh();
  void finish();
  void applyRestrictions();

  CodeContext context_;
  QRadioButton* optavulsa_;
  QRadioButton* optcliente_;
  QComboBox* cmbcliente_;
  QRadioButton* optcodigo_expiravel_;
  QRadioButton* optcodigopos_pago_;
  QRadioButton* optrecarregamento_;
  QTreeWidget* lista_;
  QLineEdit* txtvalor_;
  DiscountFields* discount_;
  QCheckBox* chkrecibo_;
  QPushButton* cmdfinalizar_;
};

// frmretirar_creditos: taking credit back from a sold code.
class WithdrawalDialog : public QDialog {
  Q_OBJECT

 public:
  explicit WithdrawalDialog(CodeContext context, QWidget* parent = nullptr);
  QString receiptPdf;

 private:
  void refresh();
  void finish();

  CodeContext context_;
  QRadioButton* optavulsa_;
  QRadioButton* optcliente_;
  QComboBox* cmbcliente_;
  QTreeWidget* lista_;
  QLineEdit* txtvalor_;
  QCheckBox* chkrecibo_;
  QPushButton* cmdfinalizar_;
};
