#pragma once

#include <QDialog>

class ListingActions;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class Server;

// frmcadastro_categoria: add, rename and remove product categories (the products and sales of
// a removed category move to the one chosen in cmbdestino), print and save the list.
class CategoryDialog : public QDialog {
  Q_OBJECT

 public:
  CategoryDialog(Server& server, QWidget* parent = nullptr);
  ListingActions* actions() const { return actions_; }

 private:
  void list();
  void add();
  void rename();
  void remove();
  void selectionChanged();

  Server& server_;
  QTreeWidget* tab_categorias_;
  QLineEdit* txtnome_;
  QComboBox* cmbdestino_;
  QPushButton* cmdalterar_;
  QPushButton* cmdexcluir_;
  ListingActions* actions_;
};
