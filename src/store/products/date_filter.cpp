/*
 * Builds the SQL fragment for a DateFilter. Each kind pushes its bound values onto `params` in the
 * order of its placeholders, then returns a clause that starts with " AND" so it can follow an
 * existing WHERE.
 */
#include "store/products/date_filter.h"

#include "store/cash/stored_text.h"

QString DateFilter::condition(const QString& field, const RegionalFormat& regional, Params& params) const {
  auto date = [&](const QDate& d) { params.push_back(stored::date(d, regional)); };
  switch (kind) {
    case Kind::Any:
      return {};
    case Kind::Month:
      // Month binds the month padded to two digits, then "/" and the year, so month 3 gives "03/"
      // followed by the year. The column is formatted with the regional month pattern so the two
      // compare as text.
      params.push_back(QStringLiteral("%1/%2").arg(from.month(), 2, 10, QChar(u'0')).arg(from.year()));
      return QStringLiteral(" AND format(%1,'%2')=?").arg(field, RegionalFormat::monthPattern());
    case Kind::Period:
      date(from);
      date(to);
      return QStringLiteral(" AND (cdate(%1) >= cdate(?) AND cdate(%1) <= cdate(?))").arg(field);
    case Kind::Day:
      date(from);
      return QStringLiteral(" AND cdate(%1) = cdate(?)").arg(field);
    case Kind::Before:
      date(from);
      return QStringLiteral(" AND cdate(%1) < cdate(?)").arg(field);
    case Kind::After:
      date(from);
      return QStringLiteral(" AND cdate(%1) > cdate(?)").arg(field);
  }
  return {};
}
