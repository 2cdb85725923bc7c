#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "reports/report_format.h"
#include "reports/report_request.h"

// A ranked report: one aggregate over one record table, grouped, ordered by its measure.
struct RankedReport {
  QString table;
  QString base;            // the base condition of the WHERE clause
  QString dateColumn;      // the column the period filters; empty: the report is all-time
  QString conditions;      // the report's own conditions, after the period
  QStringList groupBy;     // the grouped columns, shown in order
  QString nickColumn;      // customers grouped by name alone: the nick shown beside it
  QString measure;         // the aggregate that ranks the rows
  report_format::Unit unit = report_format::Unit::Count;
  QString secondary;       // a money aggregate shown after the measure (product reports)
  bool customers = false;  // listed customers: the placeholder name is left out
  bool threshold = false;  // HAVING measure >= the accumulated-time threshold
  QStringList headerKeys;
};

// The definition of a ranked kind; empty for the average and weekly kinds.
std::optional<RankedReport> rankedReport(ReportKind kind);
