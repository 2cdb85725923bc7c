#pragma once

#include <QDialog>

class DateFilterFields;
class ListingActions;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QTreeWidget;
class Server;

// frmmonitor_impressao (Pesquisar): the recorded print jobs by month or period, customer, access
// code, terminal, paid or not, with or without customer; the number of jobs and pages; delete
// (with their charges), print, save, open in the editor, export; chkdesativar switches the
// monitor off ([Monitor Impressao] Desativar).
class MonitorHistoryDialog : public QDialog {
  Q_OBJECT

 public:
  MonitorHistoryDialog(Server& server, QWidget* parent = nullptr);
  ListingActions* actions() const { return actions_; }

  void Pesquisar();

 private:
  void remove();

  Server& server_;
  DateFilterFields* dates_;
  QLineEdit* txtcliente_;
  QLineEdit* txtcodigo_;
  QLineEdit* txtorigem_;
  QComboBox* cmbpagamento_;
  QComboBox* cmbcom_cliente_;
  QCheckBox* chkdesativar_;
  QTreeWidget* tab_impressao_;
  QLabel* trabalhos_;
  QLabel* paginas_;
  ListingActions* actions_;
};
