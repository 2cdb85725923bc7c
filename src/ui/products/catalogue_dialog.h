#pragma once

#include <QDialog>

class ListingActions;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class Server;

// frmcadastro_produtos (Buscar_Produto): the product list and the form to add, change and
// remove products, put all of them in or out of the stations' menu, print and save the list.
class CatalogueDialog : public QDialog {
  Q_OBJECT

 public:
  CatalogueDialog(Server& server, QWidget* parent = nullptr);
  ListingActions* actions() const { return actions_; }

 private:
  void Buscar_Produto();
  void showSelected();
  void clearForm();
  void add();
  void change();
  void remove();
  void setMenu(bool offered);

  Server& server_;
  QTreeWidget* tab_produtos_;
  QLineEdit* txtdescricao_;
  QLineEdit* txtquantidade_;
  QLineEdit* txtestoque_min_;
  QLineEdit* txtvalor_unitario_;
  QLineEdit* txtfornecedor_;
  QLineEdit* txtcod_;
  QLineEdit* txtcod_barra_;
  QComboBox* cmbcategoria_;
  QCheckBox* chkservico_;
  QCheckBox* chkcardapio_;
  QPushButton* cmdalterar_;
  QPushButton* cmdexcluir_;
  ListingActions* actions_;
};
