// The Atualizar/Deletar statement reader: whatever it accepts is issued with bound values only.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "station_link/data_requests/log_statements.h"
#include "station_link/wire/cp1252.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString text = cp1252::decode(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
  for (auto parse : {&log_statement::parseUpdate, &log_statement::parseDelete}) {
    QString why;
    const auto statement = parse(text, &why);
    if (!statement) continue;
    // The statement issued names only its own fields: no text of the station reaches it.
    const QString sql = statement->sql();
    if (sql.contains(u'\'') || sql.contains(u';') || int(statement->params().size()) != int(sql.count(u'?'))) std::abort();
  }
  return 0;
}
