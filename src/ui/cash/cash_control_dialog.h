#pragma once

#include <QDialog>
#include <vector>

#include "store/cash/cash_control.h"
#include "ui/cash/cash_context.h"
#include "ui/cash/report_output.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
struct PromptMessage;
class QRadioButton;
class QTreeWidget;

// frmcontrole_caixa: connections and sales of a day, month, year or period, on their date or
// their payment date, for a customer and a group, with their totals; printed, saved as text
// (with Relatorio_<from>_<to>.txt beside it), opened in the text editor or exported.
class CashControlDialog : public QDialog {
  Q_OBJECT

 public:
  CashControlDialog(CashContext context, QWidget* parent = nullptr);

  ReportTargets& targets() { return targets_; }
  const std::vector<CashControlRow>& rows() const { return rows_; }

 private:
  bool filter(CashControlFilter* out);
  void search();
  QString period() const;
  void print();
  bool saveTo(const QString& path);
  void saveText();
  void openInEditor();
  void exportSheet();
  void tell(PromptMessage message);

  CashContext context_;
  CashControlReport report_;
  ReportTargets targets_;
  CashControlFilter filter_;
  std::vector<CashControlRow> rows_;
  QRadioButton *optdia_, *optmes_, *optano_, *optperiodo_;
  QCheckBox* chkdata_pag_;
  QLineEdit *txtdata_i_, *txtdata_f_, *txtvalor_, *txtcliente_;
  QComboBox* cmbgrupo_;
  QTreeWidget* tab_controle_;
  QTreeWidget* tab_totais_;
};
