#pragma once

#include <QByteArray>
#include <QSet>
#include <QString>
#include <functional>

#include "station_link/data_requests/request_text.h"

class Database;
class TerminalTable;

// What ValidarCodigo asks of the parts of the server that own each check. A hook left empty
// answers as the shop runs without that part: register open, no maintenance, no blocked age
// or hours, no automatic transfer, not restricted to authorised customers.
struct ValidationHooks {
  std::function<bool()> registerOpen;        // "Caixa" when false
  std::function<bool()> maintenanceRunning;  // "Backup" when true: a backup or maintenance runs
  std::function<bool()> authorisedOnly;      // [Bloquear Conexão]: only Lista_Autorizados may log in
  // The customer's open debt is above the group's limit ("DebitoBloq"). Empty: the built-in
  // reading of Log and Venda_Produtos (openDebtAboveLimit) until the payments take it over.
  std::function<bool(const QString& name)> debtAboveLimit;
  // The customer's age is blocked at this hour ("IdadeBloq"); `hoursReleased` is <bloqid>.
  std::function<bool(const QString& name, bool hoursReleased)> ageBlocked;
  // The code runs on terminal `from`: true when its use moves to `to` ("AUTOTRANS"); the
  // transfer itself follows the answer.
  std::function<bool(const QString& code, int from, int to)> automaticTransfer;
};

// ValidarCodigo: may this code start a use on this terminal? The checks run in a fixed order
// and the first that applies gives the answer.
class CodeValidation {
 public:
  struct Input {
    QString code;
    int terminal = -1;
    bool debtReleased = false;   // <LibDeb> "1"
    bool hoursReleased = false;  // <bloqid> "True" / "Verdadeiro"
  };
  struct Outcome {
    QByteArray word;  // "Caixa", "Backup", "InUse", "Null", "DebitoBloq", "ListaBloq", "Stop",
                      // "IdadeBloq", "AUTOTRANS"; empty for the positive answer
    data_request::CustomerData customer;
    int transferFrom = -1;  // AUTOTRANS: where the use runs now
    bool positive() const { return word.isEmpty(); }
  };

  // The hooks are read at each validation (kept by reference: the owner may set them later).
  CodeValidation(Database& db, const TerminalTable& terminals, const ValidationHooks& hooks);

  Outcome decide(const Input& in);
  // The codes whose validation is under way (a hook may let events run meanwhile).
  const QSet<QString>& underValidation() const { return underValidation_; }

 private:
  Outcome checks(const Input& in);
  int runningElsewhere(const QString& code, int terminal) const;

  Database& db_;
  const TerminalTable& terminals_;
  const ValidationHooks& hooks_;
  QSet<QString> underValidation_;
};

// The built-in debt check: unpaid post-paid uses that ended (valor_total less Desconto) plus
// products bought on credit (Valor_Total less Desconto), above the largest limit of the customer's group in
// Grupos_Bloqueados (99999999 when the group has none).
bool openDebtAboveLimit(Database& db, const QString& name, const QString& group);
