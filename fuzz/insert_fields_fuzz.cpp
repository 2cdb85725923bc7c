// The InserirLog field reader: the row a station asks for, with its fields and bound values.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "station_link/data_requests/log_statements.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray body(reinterpret_cast<const char*>(data), qsizetype(size));
  const auto insert = log_statement::parseInsert(body, 7, QStringLiteral("14/03/2026"), QStringLiteral("10:00:00"));
  if (!insert) return 0;
  const QString sql = log_statement::insertSql(*insert);
  if (sql.contains(u'\'') || int(log_statement::insertParams(*insert).size()) != int(sql.count(u'?'))) std::abort();
  for (const auto& field : insert->fields)
    for (QChar c : field.second.toString())
      if (c.unicode() < 32) std::abort();  // control characters never reach a row
  return 0;
}
