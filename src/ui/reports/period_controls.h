#pragma once

#include <QString>

#include "reports/report_request.h"

class QGroupBox;
class QLineEdit;
class QRadioButton;
class QWidget;
class Server;

// The period group (fraperiodo) shared by the history and browsing windows: all dates, a range
// txtdata–txtdata2, a month txtmes; it opens on this month.
struct PeriodControls {
  QGroupBox* group;
  QRadioButton *opttodas_datas, *optdata, *optmes_ano;
  QLineEdit *txtdata, *txtdata2, *txtmes;

  static PeriodControls build(QWidget* parent, const Server& server);
  // Fills the period fields of a request.
  void fill(ReportRequest& request) const;
  // The period as the heading of a report shows it; empty for all dates.
  QString text(const QString& rangeJoint) const;
};
