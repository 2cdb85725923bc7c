#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "reports/report_request.h"
#include "reports/report_table.h"

class Database;

// The browsing windows over the record tables: connections, access codes, code sales, product
// sales and stock. Each lists the rows of a period (when the table is dated), filtered by the
// start of a text in one of its searchable fields, with the row count and the sum of its amount.
enum class BrowseKind { Conexoes, Codigos, VendasCodigos, VendasProdutos };

struct BrowseSource {
  const char* section;             // the window, also the language section
  const char* table;
  const char* dateColumn;          // "" when the table is not browsed by period
  std::vector<const char*> columns;
  std::vector<const char*> filters;  // searchable fields, offered in this order
  const char* amountColumn;        // summed into the total; "" for none
  const char* order;
};

const BrowseSource& browseSource(BrowseKind kind);

// The rows that match, newest first, at most `limit` shown (the count and the total cover them
// all). `filter` is an index into the source's filters; an empty text filters nothing.
ReportTable browse(Database& db, const BrowseSource& source, const PeriodFilter& period, int filter,
                   const QString& text, int limit = 20000);
