#pragma once

#include <QList>
#include <QString>
#include <optional>

class Database;
class OperatorPrompt;
class Settings;

// The waiting list Lista_Espera: customers (name and nick, code "-") or codes (name and nick
// "-") in the order they are served, positions 1..n with 1 at the head. Every change that moves
// positions runs in one transaction, so the positions stay 1..n whatever fails.
namespace waiting_list {

struct Entry {
  int position = 0;
  QString name = QStringLiteral("-");
  QString nick = QStringLiteral("-");
  QString code = QStringLiteral("-");
  bool isCode() const { return name.isEmpty() || name == QStringLiteral("-"); }
};

QList<Entry> entries(Database& db);
int count(Database& db);  // Atualizar_Lista_Espera
std::optional<Entry> head(Database& db);  // Retornar_Primeiro_Fila_Espera / Tipo_Cliente_Espera
// The position of an entry with this code or this name ("-" matches nothing).
std::optional<int> positionOf(Database& db, const QString& name, const QString& code);
// Appends an entry at the end; its position.
int append(Database& db, const Entry& entry);
// Positions 1..n again, in order.
void renumber(Database& db);
// Swaps position p with its predecessor (up) or successor (down); false at either end.
bool move(Database& db, int position, bool up);
bool remove(Database& db, int position);
void clear(Database& db);
// A station reports that this customer or code starts (ListaEspera): true when it may go on,
// i.e. the queue is empty or the head is this customer or code; the head then leaves the queue.
bool takeHeadIf(Database& db, const QString& name, const QString& code);

}  // namespace waiting_list

// The operator's operations on the queue (messages of frmprincipal_adm and frmfila), and the
// [Lista Espera] Ativar switch that the check box chklista_espera mirrors.
class WaitingList {
 public:
  WaitingList(Database& db, const Settings& settings, OperatorPrompt& prompt)
      : db_(db), settings_(settings), prompt_(prompt) {}

  bool active() const;
  // Adicionar_Cliente_Lista_Espera: a code (name "-") or a customer (code "-") queued after the
  // operator confirms; the new position, empty when refused or declined. Switches the list on.
  std::optional<int> Adicionar_Cliente_Lista_Espera(const QString& code, const QString& name, const QString& nick);
  // frmfila's Adicionar_Lista_Espera: the nick comes from Clientes; refused when already queued.
  std::optional<int> Adicionar_Lista_Espera(const QString& code, const QString& name);
  // chklista_espera: ticking switches the list on; unticking a non-empty queue asks to clear it.
  // The state the box must show afterwards.
  bool setActive(bool on);
  // cmdlimpar_fila: clears the queue once the operator confirms.
  bool clearAsked();

 private:
  void switchOn(bool on);

  Database& db_;
  const Settings& settings_;
  OperatorPrompt& prompt_;
};
