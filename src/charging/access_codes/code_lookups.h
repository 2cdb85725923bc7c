#pragma once

#include <QString>
#include <vector>

class Database;

// The look-ups on one code that the main window offers to the rest of the program. The code is
// compared as stored (12 characters).
namespace codes {

QString Retornar_Tipo_Codigo(Database& db, const QString& code);    // "E", "I" or "" when none
QString Retornar_Status_Codigo(Database& db, const QString& code);  // "S", "N" or "" when none
bool Codigo_Existente(Database& db, const QString& code);

struct Situacao {
  bool existe = false;
  bool vendido = false;
  bool vinculado = false;
};
Situacao Retornar_Situacao_Codigo(Database& db, const QString& code);

// The customer the code is linked to ("" when none).
QString linkedCustomer(Database& db, const QString& code);

// One row of Codigo_Acesso.
struct CodeRecord {
  QString codigo;
  QString status;
  QString valorDisponivel;
  QString dataCriacao;
  QString url;
  QString tipo;
  bool vendido = false;
  bool vinculado = false;
};
// Every real code (not the reserved "0"), in code order.
std::vector<CodeRecord> allCodes(Database& db);
// The code's row; `existe` false when there is none.
bool findCode(Database& db, const QString& code, CodeRecord* out);
// The highest code stored (last of the codes in order), "" for none.
QString highestCode(Database& db);

}  // namespace codes
