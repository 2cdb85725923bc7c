#pragma once

#include <QDialog>

#include "charging/access_codes/code_context.h"
#include "charging/packages/package_sale.h"

class DiscountFields;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class Server;

// frmvenda_pacotes: selling a package (cmbpacote, its start day cmbdia and time cmbhora) to a
// customer (optcliente, cmbcliente) or to a code not linked to one (optcodigo, cmbcodigo), paid
// now (optpago, with the amount handed over) or on account (optdebito, customers only), with a
// discount and a receipt.
class PackageSaleDialog : public QDialog {
  Q_OBJECT

 public:
  explicit PackageSaleDialog(Server& server, QWidget* parent = nullptr);
  QString receiptPdf;  // receipts go into this PDF instead of the default printer (tests)

 private:
  void fillDays();
  void fillTimes();
  void showPackage();
  void refresh();
  void finish();
  packages::PackageSaleInput input() const;

  Server& server_;
  CodeContext context_;
  QComboBox* cmbpacote_;
  QComboBox* cmbdia_;
  QComboBox* cmbhora_;
  QLineEdit* txtfim_;
  QRadioButton* optcliente_;
  QRadioButton* optcodigo_;
  QComboBox* cmbcliente_;
  QComboBox* cmbcodigo_;
  QRadioButton* optpago_;
  QRadioButton* optdebito_;
  QLineEdit* txtvalor_;
  DiscountFields* discount_;
  QLineEdit* txtvalor_pago_;
  QCheckBox* chkrecibo_;
  QPushButton* cmdfinalizar_;
};
