#pragma once

#include <QDialog>
#include <memory>

#include "reports/chart_data.h"
#include "reports/report_request.h"
#include "ui/cash/report_output.h"

class Database;
class QChartView;
class QComboBox;
class Server;
namespace background_job {
struct Handle;
}

// The charts of use (frmgrafico), drawn with Qt Charts over the history window's period:
// sessions per terminal, sessions and revenue by weekday and hour, revenue per day of a month.
// Printable and savable as PNG. The figures are read on a worker thread with a connection of
// their own (all dates of a large shop take seconds); the chart is drawn when they arrive.
class ChartWindow : public QDialog {
  Q_OBJECT

 public:
  using Kind = chart_data::Kind;

  // `month` (year, month) is the one the revenue per day shows.
  ChartWindow(Server& server, const PeriodFilter& period, std::pair<int, int> month, QWidget* parent = nullptr);
  ~ChartWindow() override;

  void showKind(Kind kind);
  // True while the figures of the chart asked for are being read.
  bool drawing() const { return bool(connection_); }
  ReportTargets& targets() { return targets_; }
  QChartView* view() const { return view_; }

 public Q_SLOTS:
  void savePng();
  void print();

 Q_SIGNALS:
  void drawn();

 private:
  void draw();
  void render(Kind kind, const chart_data::Figures& figures);
  QString say(const QString& key) const;

  Server& server_;
  PeriodFilter period_;
  std::pair<int, int> month_;
  ReportTargets targets_;
  QComboBox* cmbgrafico_;
  QChartView* view_;
  std::shared_ptr<Database> connection_;  // of the figures being read
  bool redraw_ = false;                    // another chart was asked for meanwhile
};
