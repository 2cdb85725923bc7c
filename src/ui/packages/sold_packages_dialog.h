#pragma once

#include <QDialog>

#include "charging/access_codes/code_context.h"

class QComboBox;
class QPushButton;
class QTreeWidget;
class Server;

// frmconsulta_pacotes: the packages sold (tab_vendidos), all of them or those of the package
// chosen in cmbpacote; the chosen rows or every row shown are removed.
class SoldPackagesDialog : public QDialog {
  Q_OBJECT

 public:
  explicit SoldPackagesDialog(Server& server, QWidget* parent = nullptr);

 private:
  void list();
  void refresh();
  void remove();
  void clear();

  CodeContext context_;
  QComboBox* cmbpacote_;
  QTreeWidget* tab_vendidos_;
  QPushButton* cmdremover_;
  QPushButton* cmdlimpar_;
};
