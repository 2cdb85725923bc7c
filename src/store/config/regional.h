#pragma once

#include <QChar>
#include <QString>

// The regional conventions stored texts follow: money is written with `decimal` and `grouping`,
// dates as day/month/year in the order `dayFirst` gives.
struct RegionalFormat {
  QChar decimal = u',';
  QChar grouping = u'.';
  bool dayFirst = true;

  // "dd/mm/yyyy" or "mm/dd/yyyy": the full date pattern ([FormatoData] Completo).
  QString fullDatePattern() const { return dayFirst ? QStringLiteral("dd/mm/yyyy") : QStringLiteral("mm/dd/yyyy"); }
  // The pattern that selects one month in queries.
  static QString monthPattern() { return QStringLiteral("mm/yyyy"); }
  // The pattern dates are shown in.
  QString displayPattern() const { return dayFirst ? QStringLiteral("dd-mm-yyyy") : QStringLiteral("mm-dd-yyyy"); }
};

// What the regional watch found changed since the stored data was last written. The database
// rewrites its money and date columns from it, once, in one transaction.
struct RegionalChange {
  bool decimalChanged = false;
  QChar oldDecimal, newDecimal;
  bool groupingChanged = false;
  QChar oldGrouping, newGrouping;
  bool dateOrderChanged = false;  // day and month swap places in every stored date

  bool any() const { return decimalChanged || groupingChanged || dateOrderChanged; }
};
