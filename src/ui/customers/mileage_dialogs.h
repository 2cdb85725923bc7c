#pragma once

#include <QDialog>

#include "charging/access_codes/code_context.h"
#include "charging/mileage/mileage.h"
#include "ui/cash/report_output.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTreeWidget;

// frmmilhagem: the discount tiers and the bonus tiers of each customer group, and the period
// over which time accumulates ([Milhagem] Sistema).
class MileageDialog : public QDialog {
  Q_OBJECT

 public:
  explicit MileageDialog(CodeContext context, QWidget* parent = nullptr);
  ReportTargets targets;
  QStringList listing() const;

 private:
  void reload();
  void fillFromSelection();
  qint64 chosen(const QTreeWidget* grid) const;  // -1 unless exactly one row is chosen
  void saveDiscount(bool add);
  void saveBonus(bool add);

  CodeContext context_;
  QTreeWidget* tab_milhagem_;
  QLineEdit* txtmilhagem_;
  QLineEdit* txtdesconto_;
  QLineEdit* txttempo_;
  QLineEdit* txtvalidade_;
  QComboBox* cmbgrupo_;
  QTreeWidget* tab_bonus_;
  QLineEdit* txtbonus_;
  QLineEdit* txtcreditos_;
  QLineEdit* txttempo_bonus_;
  QComboBox* cmbgrupo_bonus_;
};

// frmgratifica_milhagem: a customer's accumulated time, used time and bonus, and the granting
// of the bonus to the customer's code.
class MileageBonusDialog : public QDialog {
  Q_OBJECT

 public:
  explicit MileageBonusDialog(CodeContext context, QWidget* parent = nullptr);

 private:
  void cmdcalcular_Click();
  void cmddebitar_Click();
  // The chosen period, or empty after telling why it is invalid.
  std::optional<mileage::Period> period() const;

  CodeContext context_;
  QComboBox* cmbcliente_;
  QRadioButton* opttodos_;
  QRadioButton* optdata_;
  QRadioButton* optdata_pag_;
  QLineEdit* txtdata_;
  QLineEdit* txtdata2_;
  QLabel* accumulated_;
  QLabel* used_;
  QLabel* bonus_;
};

// frmclimilhagem: customers with their accumulated and available time.
class MileageCustomersDialog : public QDialog {
  Q_OBJECT

 public:
  explicit MileageCustomersDialog(CodeContext context, QWidget* parent = nullptr);
  ReportTargets targets;
  QStringList listing() const;

 private:
  CodeContext context_;
  QTreeWidget* tab_clientes_;
};
