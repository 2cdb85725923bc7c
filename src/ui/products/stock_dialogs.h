#pragma once

#include <QDialog>
#include <vector>

#include "store/products/stock.h"

class DateFilterFields;
class ListingActions;
class QComboBox;
class QLabel;
class QLineEdit;
class QTreeWidget;
class Server;

// frmrepor_estoque: a delivery of a product that is not a service, picked from the list or by
// its bar code.
class RestockDialog : public QDialog {
  Q_OBJECT

 public:
  RestockDialog(Server& server, QWidget* parent = nullptr);

 private:
  void confirm();
  void findBarCode();

  Server& server_;
  QComboBox* cmbproduto_;
  QLineEdit* txtcodigo_barra_;
  QLineEdit* txtquantidade_;
  QLineEdit* txtnf_;
  QLineEdit* txtfornecedor_;
  QLineEdit* txtvalor_unitario_;
};

// frmconsulta_estoque: the history of deliveries by month, period, description or supplier,
// with the totals of quantity and cost; rows can be deleted (the stock stays).
class StockHistoryDialog : public QDialog {
  Q_OBJECT

 public:
  StockHistoryDialog(Server& server, QWidget* parent = nullptr);
  ListingActions* actions() const { return actions_; }

  void search();

 private:
  void remove();

  Server& server_;
  DateFilterFields* dates_;
  QLineEdit* txtdescricao_;
  QLineEdit* txtfornecedor_;
  QTreeWidget* tab_estoque_;
  QLabel* lbltotal_quantidade_;
  QLabel* lbltotal_custo_;
  ListingActions* actions_;
  std::vector<products::StockEntry> rows_;
};

// frmprodutos_falta: products that are not services, below their minimum stock.
class ShortProductsDialog : public QDialog {
  Q_OBJECT

 public:
  ShortProductsDialog(Server& server, QWidget* parent = nullptr);
  ListingActions* actions() const { return actions_; }

 private:
  ListingActions* actions_;
};
