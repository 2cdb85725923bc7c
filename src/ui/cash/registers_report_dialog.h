#pragma once

#include <QDialog>
#include <vector>

#include "store/cash/registers_report.h"
#include "ui/cash/cash_context.h"
#include "ui/cash/report_output.h"

class QLineEdit;
struct PromptMessage;
class QRadioButton;
class QTreeWidget;

// frmrelatorio_caixa: the registers by year, month, period or operator, the sums of their
// totals, a register's own totals, and the closing of a register left open.
class RegistersReportDialog : public QDialog {
  Q_OBJECT

 public:
  RegistersReportDialog(CashContext context, QWidget* parent = nullptr);

  ReportTargets& targets() { return targets_; }
  const std::vector<RegisterRow>& rows() const { return rows_; }
  // The view of one register (opened by a double click).
  void showRegister(qint64 id);

 private:
  bool filter(RegisterFilter* out);
  void search();
  qint64 selected() const;
  void closeSelected();
  QStringList lines() const;
  void print();
  void saveText();
  void exportSheet();
  void tell(PromptMessage message);

  CashContext context_;
  RegistersReport report_;
  ReportTargets targets_;
  std::vector<RegisterRow> rows_;
  std::vector<std::pair<QString, double>> sums_;
  QRadioButton *opttodos_, *optano_, *optmes_, *optperiodo_, *optoperador_;
  QLineEdit* txtvalor_;
  QLineEdit* txtdata_i_;
  QLineEdit* txtdata_f_;
  QTreeWidget* tab_caixas_;
  QTreeWidget* tab_totais_;
};
