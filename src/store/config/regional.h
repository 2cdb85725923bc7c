#pragma once

#include <QChar>
#include <QString>
#include <optional>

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

// What a record says about the conventions stored texts are in (config.ini's [Digitos] and
// [FormatoData] keys, or the database's own record): each part only where it is known.
struct RecordedConventions {
  std::optional<QChar> decimal;
  std::optional<QChar> grouping;
  std::optional<bool> dayFirst;

  // Each part from this record, or from `other` where this one does not know it.
  RecordedConventions orElse(const RecordedConventions& other) const {
    return {decimal ? decimal : other.decimal, grouping ? grouping : other.grouping, dayFirst ? dayFirst : other.dayFirst};
  }
  bool complete() const { return decimal && grouping && dayFirst; }
};

// The rewrite that takes texts in `from` to `to`; a part `from` does not know is taken to be
// in `to` already (nothing to rewrite for it).
inline RegionalChange changeBetween(const RecordedConventions& from, const RegionalFormat& to) {
  RegionalChange c;
  if (from.decimal && *from.decimal != to.decimal) {
    c.decimalChanged = true;
    c.oldDecimal = *from.decimal;
    c.newDecimal = to.decimal;
  }
  if (from.grouping && *from.grouping != to.grouping) {
    c.groupingChanged = true;
    c.oldGrouping = *from.grouping;
    c.newGrouping = to.grouping;
  }
  c.dateOrderChanged = from.dayFirst && *from.dayFirst != to.dayFirst;
  return c;
}

// "dd/mm/yyyy" is day first, "mm/dd/yyyy" month first (any case); anything else says nothing.
inline std::optional<bool> dayFirstOfPattern(const QString& pattern) {
  if (pattern.compare(QStringLiteral("dd/mm/yyyy"), Qt::CaseInsensitive) == 0) return true;
  if (pattern.compare(QStringLiteral("mm/dd/yyyy"), Qt::CaseInsensitive) == 0) return false;
  return std::nullopt;
}
