#pragma once

#include <QDialog>
#include <optional>

#include "reports/browse/browse_query.h"
#include "reports/report_export.h"
#include "ui/cash/report_output.h"
#include "ui/reports/period_controls.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QTreeWidget;
class Server;

// A browsing window over one record table (frmconsulta_conexoes, frmconsulta_codigos,
// frmconsulta_vendas_codigos, frmconsulta_vendas_produtos): period and text
// filters, the row count and amount total, print, save and export.
class BrowseWindow : public QDialog {
  Q_OBJECT

 public:
  BrowseWindow(Server& server, BrowseKind kind, QWidget* parent = nullptr);

  // Shows the rows of one day (the print monitor opens the sales of the day this way).
  void showDay(const QDate& day);
  ReportTargets& targets() { return targets_; }
  const std::optional<ReportTable>& table() const { return table_; }

 public Q_SLOTS:
  void search();
  void print();
  void saveText();
  void exportSpreadsheet();

 private:
  ReportHeading heading() const;

  Server& server_;
  const BrowseSource& source_;
  ReportTargets targets_;
  std::optional<ReportTable> table_;
  std::optional<PeriodControls> period_;
  QComboBox* cmbcampo_;
  QLineEdit* txtfiltro_;
  QTreeWidget* tab_consulta_;
  QLabel *registros_, *valor_;
};
