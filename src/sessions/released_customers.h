#pragma once

#include <QList>
#include <QString>
#include <functional>
#include <optional>

class Database;
class OperatorPrompt;
class Settings;
class TerminalTable;

// The released customers Lista_Autorizados: customers (name and nick, code "-") or codes (name
// and nick "-") the operator authorised in advance. While [Bloquear Conexão] Ativo is "1" only
// they may log in at a station; an entry leaves the list once its customer or code runs.
namespace released_customers {

struct Entry {
  QString name = QStringLiteral("-");
  QString nick = QStringLiteral("-");
  QString code = QStringLiteral("-");
  // The text of cmbclientes_liberados: the name, or the code of a code entry.
  QString shown() const;
};

// Listar_Autorizados: the newest first.
QList<Entry> entries(Database& db);
// Retirar_Cliente_Liberado: the entries of this customer or this code ("-" matches nothing).
int remove(Database& db, const QString& name, const QString& code);
// The entries whose customer or code runs on a terminal now; what was removed.
int removeRunning(Database& db, const TerminalTable& terminals);

}  // namespace released_customers

// The operator's operations on the list (messages of frmprincipal_adm).
class ReleasedCustomers {
 public:
  // `mayRelease`: the logged-in operator holds the right to release customers in advance.
  ReleasedCustomers(Database& db, const Settings& settings, OperatorPrompt& prompt, std::function<bool()> mayRelease)
      : db_(db), settings_(settings), prompt_(prompt), mayRelease_(std::move(mayRelease)) {}

  bool restricted() const;  // [Bloquear Conexão] Ativo, mirrored by chkbloquear_conexão
  // Adicionar_Lista_Autorizado: a code (name "-") or a customer; false when refused or declined.
  bool Adicionar_Lista_Autorizado(const QString& code, const QString& name, const QString& nick);
  // chkbloquear_conexão: ticking restricts the logins; unticking asks, then empties the list.
  // The state the box must show afterwards.
  bool setRestricted(bool on);

 private:
  Database& db_;
  const Settings& settings_;
  OperatorPrompt& prompt_;
  std::function<bool()> mayRelease_;
};
