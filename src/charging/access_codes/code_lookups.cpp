/*
 * Read-only queries on Codigo_Acesso and Links. A code missing from the table gives "", false or
 * an empty result. Full rows are turned into CodeRecord by one shared mapping.
 */
#include "charging/access_codes/code_lookups.h"

#include "store/database/database.h"

namespace codes {

QString Retornar_Tipo_Codigo(Database& db, const QString& code) {
  return db.scalar(QStringLiteral("Select Tipo_Codigo From Codigo_Acesso Where Codigo_Acesso =?"), {code}).toString();
}

QString Retornar_Status_Codigo(Database& db, const QString& code) {
  return db.scalar(QStringLiteral("Select Status From Codigo_Acesso Where Codigo_Acesso =?"), {code}).toString();
}

bool Codigo_Existente(Database& db, const QString& code) {
  return !db.query(QStringLiteral("Select Codigo_Acesso from Codigo_Acesso Where Codigo_Acesso=?"), {code}).empty();
}

Situacao Retornar_Situacao_Codigo(Database& db, const QString& code) {
  const auto rows = db.query(QStringLiteral("Select Vendido,Vinculado from Codigo_Acesso Where Codigo_Acesso=?"), {code});
  // A missing code gives all three flags false, existe included.
  if (rows.empty()) return {};
  return {true, rows.front().flag(QStringLiteral("Vendido")), rows.front().flag(QStringLiteral("Vinculado"))};
}

QString linkedCustomer(Database& db, const QString& code) {
  // With several links, the one with the lowest Codigo key is named.
  return db.scalar(QStringLiteral("Select Nome from Links Where Codigo_Acesso=? Order By Codigo"), {code}).toString();
}

namespace {
// Copies one row's columns into a CodeRecord, for allCodes and findCode alike.
CodeRecord record(const Row& r) {
  return {r.text(QStringLiteral("Codigo_Acesso")), r.text(QStringLiteral("status")),
          r.text(QStringLiteral("Valor_Disponivel")), r.text(QStringLiteral("Data_Criacao")),
          r.text(QStringLiteral("URL")), r.text(QStringLiteral("Tipo_Codigo")), r.flag(QStringLiteral("Vendido")),
          r.flag(QStringLiteral("Vinculado"))};
}
}  // namespace

std::vector<CodeRecord> allCodes(Database& db) {
  std::vector<CodeRecord> out;
  // The reserved "0" code is left out here, but not by findCode or highestCode.
  db.forEach(QStringLiteral("Select * From Codigo_Acesso Where Codigo_Acesso <> '0' Order By Codigo_Acesso"), {},
             [&](const Row& r) { out.push_back(record(r)); });
  return out;
}

bool findCode(Database& db, const QString& code, CodeRecord* out) {
  const auto rows = db.query(QStringLiteral("Select * From Codigo_Acesso Where Codigo_Acesso=?"), {code});
  if (rows.empty()) return false;
  // `out` may be null to test existence only.
  if (out) *out = record(rows.front());
  return true;
}

QString highestCode(Database& db) {
  return db.scalar(QStringLiteral("Select Codigo_Acesso From Codigo_Acesso Order By Codigo_Acesso Desc Limit 1")).toString();
}

}  // namespace codes
