#pragma once

#include <QDateTime>
#include <QString>
#include <functional>

#include "reports/report_table.h"

class Language;

// The heading printed above a report: which report, which period, when it was issued.
struct ReportHeading {
  QString reportName;
  QString period;  // empty: every date
  QDateTime issued;
};

namespace report_export {

// The report as fixed-pitch text: the heading (DispositivoSaida3 to DispositivoSaida9, the date
// and time of issue joined by " às "), the grid with aligned columns, the total line. The same
// text is saved as .txt and printed in Courier New.
QString text(const ReportTable& table, const ReportHeading& heading, const Language& language);

// Writes text() to `path`, adding ".txt" when the name has no extension. False when the file
// cannot be written.
bool saveText(const ReportTable& table, const ReportHeading& heading, const Language& language, QString path);

// Writes the heading and the grid to a new .xlsx workbook; `progress` is told the share of
// rows written (0-100). False when the workbook cannot be written.
bool saveSpreadsheet(const ReportTable& table, const ReportHeading& heading, const Language& language,
                     const QString& path, const std::function<void(int percent)>& progress = {});

}  // namespace report_export
