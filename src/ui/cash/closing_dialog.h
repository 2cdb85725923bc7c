#pragma once

#include <QDialog>
#include <QHash>

#include "store/cash/closing_report.h"
#include "ui/cash/cash_context.h"
#include "ui/cash/report_output.h"

class QLineEdit;
class QTreeWidget;

// frmfechamento (closing), frmtroca_turno (shift change, the same window) and the view of a
// stored register from the registers report. It shows the totals computed when it opened and
// closes the register with exactly those.
class ClosingDialog : public QDialog {
  Q_OBJECT

 public:
  enum class Mode { Close, ShiftChange, View };

  ClosingDialog(Mode mode, CashContext context, qint64 idCaixa, QWidget* parent = nullptr);

  ReportTargets& targets() { return targets_; }
  const ClosingReport& report() const { return report_; }

 private:
  void load();
  void confirm();
  void printReport();
  void printStock();
  void saveText();
  void exportSheet();
  void correct(bool openingAmount);
  bool totalsHidden() const;
  void tellSection(const char* key);

  Mode mode_;
  CashContext context_;
  qint64 idCaixa_;
  QString section_;
  ClosingReport report_;
  ReportTargets targets_;
  QHash<QString, QLineEdit*> values_;
  QLineEdit* txtobs_;
  QTreeWidget* tab_estoque_;
};
