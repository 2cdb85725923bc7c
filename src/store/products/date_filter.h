#pragma once

#include <QDate>
#include <QString>

#include "store/config/regional.h"
#include "store/database/database.h"

// The date conditions of the history lists (stock, products bought, printed jobs): a month, a
// period, one day, or before or after a day, on a stored date column.
struct DateFilter {
  enum class Kind { Any, Month, Period, Day, Before, After };
  Kind kind = Kind::Any;
  QDate from;      // Period start, Day, Before, After; Month: any day of the month
  QDate to;        // Period end

  // " AND …" on `field` with its bound values appended to `params`; "" for Any.
  QString condition(const QString& field, const RegionalFormat& regional, Params& params) const;
};
