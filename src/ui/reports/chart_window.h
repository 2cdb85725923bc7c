#pragma once

#include <QDialog>

#include "reports/report_request.h"
#include "ui/cash/report_output.h"

class QChartView;
class QComboBox;
class Server;

// The charts of use (frmgrafico), drawn with Qt Charts over the history window's period:
// sessions per terminal, sessions and revenue by weekday and hour, revenue per day of a month.
// Printable and savable as PNG.
class ChartWindow : public QDialog {
  Q_OBJECT

 public:
  enum class Kind { SessionsPerTerminal, SessionsByWeekdayHour, RevenueByWeekdayHour, RevenuePerDay };

  // `month` (year, month) is the one the revenue per day shows.
  ChartWindow(Server& server, const PeriodFilter& period, std::pair<int, int> month, QWidget* parent = nullptr);

  void showKind(Kind kind);
  ReportTargets& targets() { return targets_; }
  QChartView* view() const { return view_; }

 public Q_SLOTS:
  void savePng();
  void print();

 private:
  void draw();
  QString say(const QString& key) const;

  Server& server_;
  PeriodFilter period_;
  std::pair<int, int> month_;
  ReportTargets targets_;
  QComboBox* cmbgrafico_;
  QChartView* view_;
};
