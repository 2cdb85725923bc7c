#pragma once

#include <QDialog>
#include <vector>

#include "store/products/product_sale.h"

class DiscountFields;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTreeWidget;
class Server;

// frmvenda: a sale of several products to a customer or a walk-in buyer, picked from the list
// or read by a bar-code scanner (or typed into txtcodigo_barra), paid now or on account.
class ProductSaleDialog : public QDialog {
  Q_OBJECT

 public:
  ProductSaleDialog(Server& server, QWidget* parent = nullptr);

  QString receiptPdf;  // tests print the receipt into this PDF

  // Adds `quantity` units of the product of bar code `code` (a scan, or Enter in the field).
  void addScanned(const QString& code);

 private:
  void addChosen();
  void addLine(const QString& descricao);
  void removeLine();
  void refresh();
  void finish();
  void showBought();

  Server& server_;
  SaleContext context_;
  std::vector<products::CartLine> cart_;
  QRadioButton* optavulsa_;
  QRadioButton* optcliente_;
  QComboBox* cmbcliente_;
  QComboBox* cmbproduto_;
  QLineEdit* txtquantidade_;
  QLineEdit* txtcodigo_barra_;
  QTreeWidget* tab_itens_;
  QLineEdit* txttotal_;
  QCheckBox* chkprazo_;
  QLineEdit* txtvalor_pago_;
  QLabel* lbltroco_valor_;
  DiscountFields* discount_;
  QCheckBox* chkrecibo_;
  QLabel* nick_;
  QPushButton* cmdprodutos_adquiridos_;
};
