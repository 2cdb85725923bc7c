#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "reports/report_request.h"

// A listed customer: the name the customer actions work on and the nick shown beside it.
struct ListedCustomer {
  QString name;
  QString nick;
};

// What a report shows: the grid (headers as language keys of the history window, cells as the
// shown texts), the total label's two figures and, for customer reports, the listed customers.
struct ReportTable {
  ReportKind kind = ReportKind::Terminais_Utilizados;
  QString section = QStringLiteral("frmauxiliar_administrativo");  // where the header keys are
  QStringList headerKeys;  // "tab_historico<n>"
  std::vector<QStringList> rows;
  QString countText = QStringLiteral("0");  // rows counted by the total query, "###,###,##0"
  QString totalText = QStringLiteral("0");  // the grand total of the measure, formatted like it
  bool customerActions = false;
  std::vector<ListedCustomer> customers;  // in grid order
};

// Whether the customer actions follow a report of this kind.
bool listsCustomers(ReportKind kind);
