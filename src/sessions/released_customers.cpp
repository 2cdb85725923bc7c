/*
 * Reads and edits the Lista_Autorizados table of customers and codes released in advance. The free
 * functions list entries newest first, delete by name or code, and prune entries whose customer or
 * code has a running session. ReleasedCustomers checks the operator's right, refuses duplicates,
 * asks before inserting, and switches the [Bloquear Conexão] Ativo setting. Blank text and "-"
 * count as absent throughout.
 */
#include "sessions/released_customers.h"

#include <QSet>

#include "sessions/terminal_table.h"
#include "store/config/settings.h"
#include "store/database/database.h"
#include "store/prompt/operator_prompt.h"

namespace released_customers {
namespace {

const QString kDash = QStringLiteral("-");

// The "-" stored in unused columns thus never matches a lookup or delete.
bool given(const QString& s) { return !s.trimmed().isEmpty() && s != kDash; }

}  // namespace

QString Entry::shown() const { return given(name) ? name : code; }

QList<Entry> entries(Database& db) {
  QList<Entry> list;
  for (const Row& r : db.query(QStringLiteral("Select * from Lista_Autorizados Order By Codigo Desc"))) {
    Entry e;
    e.name = r.text(QStringLiteral("Nome"));
    e.nick = r.text(QStringLiteral("Nick"));
    e.code = r.text(QStringLiteral("Codigo_Acesso"));
    list << e;
  }
  return list;
}

int remove(Database& db, const QString& name, const QString& code) {
  Transaction tx(db);
  int removed = 0;
  // An absent name or code skips its delete; the count is the rows deleted by either statement.
  if (given(name)) removed += db.exec(QStringLiteral("DELETE from Lista_Autorizados Where Nome=?"), {name});
  if (given(code)) removed += db.exec(QStringLiteral("DELETE from Lista_Autorizados Where Codigo_Acesso=?"), {code});
  tx.commit();
  return removed;
}

int removeRunning(Database& db, const TerminalTable& terminals) {
  // Run every tick: the short list is read once and only the terminals found in it are deleted,
  // so a room of busy terminals costs one query, not a transaction each.
  QSet<QString> names, codes;
  for (const Row& r : db.query(QStringLiteral("Select Nome, Codigo_Acesso From Lista_Autorizados"))) {
    names.insert(r.text(QStringLiteral("Nome")));
    codes.insert(r.text(QStringLiteral("Codigo_Acesso")));
  }
  // An empty list skips the terminal walk.
  if (names.isEmpty()) return 0;
  int removed = 0;
  for (int t = 0; t < terminals.count(); ++t) {
    const TerminalRecord& r = terminals.record(t);
    // Terminals without a running session are skipped; each match calls remove, which opens its
    // own transaction.
    if (!r.sessionRuns(terminals.texts())) continue;
    if ((given(r.Nome) && names.contains(r.Nome)) || (given(r.Codigo) && codes.contains(r.Codigo)))
      removed += remove(db, r.Nome, r.Codigo);
  }
  return removed;
}

}  // namespace released_customers

using namespace released_customers;

namespace {
const QString kMain = QStringLiteral("frmprincipal_adm");
const QString kSection = QStringLiteral("Bloquear Conexão");
}  // namespace

bool ReleasedCustomers::restricted() const { return settings_.read(kSection, QStringLiteral("Ativo")) == QStringLiteral("1"); }

bool ReleasedCustomers::Adicionar_Lista_Autorizado(const QString& code, const QString& name, const QString& nick) {
  // An unset hook allows the release; only a hook answering false refuses it.
  if (mayRelease_ && !mayRelease_()) {
    prompt_.tell(PromptMessage(kMain, QStringLiteral("MsgBox6_2")));
    return false;
  }
  // No name makes this a code entry, and then a code is required.
  const bool isCode = !given(name);
  if (isCode && !given(code)) return false;
  const bool listed =
      isCode ? db_.scalar(QStringLiteral("Select Count(*) From Lista_Autorizados Where Codigo_Acesso=?"), {code}).toInt() > 0
             : db_.scalar(QStringLiteral("Select Count(*) From Lista_Autorizados Where Nome=?"), {name}).toInt() > 0;
  if (listed) {
    prompt_.tell(PromptMessage(kMain, QStringLiteral("MsgBox7")));
    return false;
  }
  PromptMessage question = isCode ? PromptMessage(kMain, QStringLiteral("MsgBox9")).thenKey(QStringLiteral("MsgBox9_2")).thenText(code)
                                  : PromptMessage(kMain, QStringLiteral("MsgBox8"))
                                        .thenKey(QStringLiteral("MsgBox8_3"))
                                        .thenText(name + QStringLiteral(" (") + (given(nick) ? nick : kDash) + u')');
  if (!prompt_.ask(question.withIcon(PromptIcon::Question))) return false;
  Transaction tx(db_);
  const int key = db_.scalar(QStringLiteral("Select Max(Codigo) From Lista_Autorizados")).toInt() + 1;
  db_.exec(QStringLiteral("Insert into Lista_Autorizados (Codigo,Nome,Nick,Codigo_Acesso) values (?,?,?,?)"),
           {key, isCode ? kDash : name, isCode || !given(nick) ? kDash : nick, isCode ? code : kDash});
  tx.commit();
  return true;
}

bool ReleasedCustomers::setRestricted(bool on) {
  if (on) {
    settings_.write(kSection, QStringLiteral("Ativo"), QStringLiteral("1"));
    return true;
  }
  // Declining keeps the restriction, so true tells the box to stay ticked; confirming empties the
  // list except Codigo 0, then clears Ativo.
  if (!prompt_.ask(PromptMessage(kMain, QStringLiteral("MsgBox50")).withIcon(PromptIcon::Question))) return true;
  db_.exec(QStringLiteral("DELETE from Lista_Autorizados Where Codigo <> 0"));
  settings_.write(kSection, QStringLiteral("Ativo"), QStringLiteral("0"));
  return false;
}
