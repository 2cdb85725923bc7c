#pragma once

#include <QDialog>
#include <memory>
#include <optional>

#include "reports/report_export.h"
#include "reports/report_table.h"
#include "ui/cash/report_output.h"
#include "ui/reports/period_controls.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTreeWidget;
class Server;
class ReportRunner;
namespace background_job {
struct Handle;
}

// The history window (frmauxiliar_administrativo): the fifteen report kinds over a period, a
// ranked grid with its totals, print, text and spreadsheet output, and the actions on the listed
// customers. A report runs on its own connection in a worker thread: the window keeps
// answering, the progress bar moves and cmdcancelar_pesquisa stops it.
class HistoryWindow : public QDialog {
  Q_OBJECT

 public:
  explicit HistoryWindow(Server& server, QWidget* parent = nullptr);
  ~HistoryWindow() override;

  // Where print, save and export go (tests set paths; nothing is asked then).
  ReportTargets& targets() { return targets_; }
  bool searching() const { return searching_; }
  const std::optional<ReportTable>& table() const { return table_; }

 public Q_SLOTS:
  void search();
  void cancelSearch();
  void print();
  void saveText();
  void exportSpreadsheet();
  void labels();
  void mailList();
  void prizeDraw();
  void cards();
  void changeGroup();
  void charts();

 Q_SIGNALS:
  void searchFinished();
  void exportFinished();

 private:
  ReportRequest request() const;
  ReportHeading heading() const;
  void showResult(std::optional<ReportTable> table, const QString& error);
  void showHeaders();
  void setSearching(bool on);
  bool haveRows();
  QStringList selectedOrListedNames() const;
  void translate();

  Server& server_;
  ReportTargets targets_;
  std::optional<ReportTable> table_;
  bool searching_ = false;
  std::shared_ptr<ReportRunner> runner_;

  PeriodControls period_;
  QRadioButton *optregistros_, *optsem_limite_;
  QLineEdit *txtregistros_, *txttempo_acumulado_;
  std::vector<std::pair<QRadioButton*, ReportKind>> kinds_;
  QTreeWidget* tab_historico_;
  QProgressBar* progress_;
  QLabel *registros_, *valor_;
  QPushButton *cmdpesquisa_, *cmdcancelar_;
  std::vector<QPushButton*> outputs_, customerButtons_;
  QComboBox* cmbnovo_grupo_;
};
