#pragma once

#include <QDialog>
#include <QHash>

#include "charging/access_codes/code_context.h"
#include "store/customers/customer_records.h"
#include "ui/cash/report_output.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QTreeWidget;

// frmcadastro_clientes: the customer register. The list with its search and order, the fields
// of the chosen customer, adding, editing, deleting, printing and saving the list, and a linked
// code for a new customer.
class CustomerRegisterDialog : public QDialog {
  Q_OBJECT

 public:
  explicit CustomerRegisterDialog(CodeContext context, QWidget* parent = nullptr);
  ReportTargets targets;
  QStringList listing() const;
  // What registers a code for a new customer once the operator agrees: the code sale window
  // (tests replace it).
  std::function<void(const QString& nome)> offerCode;

 private:
  void Listar();
  void EditarCliente();
  void Novo();
  void Adicionar();
  void Editar_Cliente();
  void Excluir();
  void showGroupDiscount();
  customers::Customer fields() const;

  CodeContext context_;
  QLineEdit* txtbusca_;
  QRadioButton* optnome_;
  QRadioButton* optnick_;
  QTreeWidget* tab_clientes_;
  QHash<QString, QLineEdit*> edits_;
  QPlainTextEdit* txtobs_;
  QPlainTextEdit* txtfiliacao_;
  QComboBox* cmbgrupo_;
  QLabel* groupDiscount_;
  QCheckBox* chkautorizado_;
  qint64 current_ = 0;
};
