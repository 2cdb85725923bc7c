#pragma once

#include <QDialog>

#include "charging/access_codes/code_context.h"
#include "charging/groups/customer_groups.h"
#include "ui/cash/report_output.h"

class QComboBox;
class QLineEdit;
class QRadioButton;
class QTreeWidget;

// frmtipodecliente: the customer groups and their discount; the default group is marked "x".
class CustomerGroupsDialog : public QDialog {
  Q_OBJECT

 public:
  explicit CustomerGroupsDialog(CodeContext context, QWidget* parent = nullptr);
  ReportTargets targets;  // where prints and files go (tests set them)
  QStringList listing() const;
  void reload();

 private:
  void fillFromSelection();
  std::vector<qint64> selected() const;

  CodeContext context_;
  QTreeWidget* tab_grupos_;
  QLineEdit* txtgrupo_;
  QLineEdit* txtdesconto_;
};

// frmcadastro_descontos: the discount reasons, with or without a fixed value.
class DiscountReasonsDialog : public QDialog {
  Q_OBJECT

 public:
  explicit DiscountReasonsDialog(CodeContext context, QWidget* parent = nullptr);
  ReportTargets targets;
  QStringList listing() const;
  void reload();

 private:
  void fillFromSelection();
  std::vector<qint64> selected() const;
  groups::ReasonInput input() const;

  CodeContext context_;
  QTreeWidget* tab_descontos_;
  QLineEdit* txtcodigo_;
  QLineEdit* txtmotivo_;
  QRadioButton* optnenhum_;
  QRadioButton* optrelativo_;
  QRadioButton* optabsoluto_;
  QLineEdit* txtvalor_;
};

// frmcligrupos: the customers of one group, printed or saved.
class CustomersByGroupDialog : public QDialog {
  Q_OBJECT

 public:
  explicit CustomersByGroupDialog(CodeContext context, const QString& group = {}, QWidget* parent = nullptr);
  ReportTargets targets;
  QStringList listing() const;
  void reload();

 private:

  CodeContext context_;
  QComboBox* cmbgrupo_;
  QTreeWidget* tab_clientes_;
};
