#pragma once

#include <QDialog>

#include "charging/access_codes/code_context.h"
#include "charging/packages/package_validity.h"
#include "ui/cash/report_output.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QTimeEdit;
class QTreeWidget;
class Server;

// frmpacotes: the packages on offer (tab_pacotes), each row a name, a start and an end (weekday
// and time) and a price; add, edit the chosen row, remove the chosen rows, print and save the list.
class PackagesDialog : public QDialog {
  Q_OBJECT

 public:
  explicit PackagesDialog(Server& server, QWidget* parent = nullptr);
  ReportTargets targets;  // where the list is printed and saved (tests)

 private:
  void list();
  void showChosen();
  void refresh();
  void add();
  void edit();
  void remove();
  QStringList listing() const;

  CodeContext context_;
  packages::DayNames days_;
  QLineEdit* txtnome_;
  QComboBox* cmbdia_inicio_;
  QTimeEdit* txthora_inicio_;
  QComboBox* cmbdia_fim_;
  QTimeEdit* txthora_fim_;
  QLineEdit* txtvalor_;
  QTreeWidget* tab_pacotes_;
  QPushButton* cmdeditar_;
  QPushButton* cmdremover_;
  QPushButton* cmdimprimir_;
  QPushButton* cmdsalvar_;
};
