#pragma once

#include <QDialog>
#include <functional>

#include "charging/access_codes/code_context.h"
#include "store/customers/customer_records.h"
#include "ui/cash/report_output.h"

class QComboBox;
class QLineEdit;
class QRadioButton;
class QTreeWidget;

// frmconsulta_clientes: customers found by name or nick, e-mail, group, authorisation and age,
// and what can be done to the chosen ones at once: change their group, authorise them, delete
// them, print their labels or cards, gather their e-mails, draw a prize among them; the list is
// printed, saved or exported.
class CustomerQueryDialog : public QDialog {
  Q_OBJECT

 public:
  explicit CustomerQueryDialog(CodeContext context, QWidget* parent = nullptr);
  ReportTargets targets;
  QString cardsPdf;                   // tests print cards into this PDF
  std::function<double()> random;     // the prize draw's chance (tests fix it)
  QStringList listing() const;

 private:
  void Pesquisar();
  std::vector<customers::Customer> chosen();  // the selected rows, MsgBox1 when none
  QStringList chosenNames();
  void changeGroup();
  void setAuthorised(bool on);
  void deleteChosen();
  void labels();
  void cards();
  void mail();
  void draw();
  void exportSheet();

  CodeContext context_;
  QLineEdit* txtnome_;
  QRadioButton* optnick_;
  QLineEdit* txte_mail_;
  QComboBox* cmbgrupo_;
  QRadioButton* optautorizados_;
  QRadioButton* optnao_autorizados_;
  QLineEdit* txtidade_menor_;
  QLineEdit* txtidade_maior_;
  QTreeWidget* tab_clientes_;
  QComboBox* cmbnovo_grupo_;
  std::vector<customers::Customer> found_;
};
