/*
 * Keeps the waiting queue in the table Lista_Espera, where Codigo is the position. The free
 * functions read, append, reorder, remove and take the head, and each change that moves positions
 * runs inside a Transaction. Reads skip negative positions, which move uses as a spare slot.
 * WaitingList adds the operator's questions and messages on top of these functions, along with the
 * [Lista Espera] Ativar setting that append-style operations switch on.
 */
#include "sessions/waiting_list.h"

#include "store/config/settings.h"
#include "store/database/database.h"
#include "store/prompt/operator_prompt.h"

namespace waiting_list {
namespace {

const QString kDash = QStringLiteral("-");

// A blank text or "-" counts as not given.
bool given(const QString& s) { return !s.trimmed().isEmpty() && s != kDash; }

Entry entryOf(const Row& r) {
  Entry e;
  e.position = r.value(QStringLiteral("Codigo")).toInt();
  e.name = r.text(QStringLiteral("Nome"));
  e.nick = r.text(QStringLiteral("Nick"));
  e.code = r.text(QStringLiteral("Codigo_Acesso"));
  return e;
}

}  // namespace

QList<Entry> entries(Database& db) {
  QList<Entry> list;
  // Negative positions, such as the -1 slot used while swapping, are left out.
  for (const Row& r : db.query(QStringLiteral("Select * from Lista_Espera Where Codigo >= 0 Order By Codigo")))
    list << entryOf(r);
  return list;
}

int count(Database& db) {
  return db.scalar(QStringLiteral("Select Count(*) From Lista_Espera Where Codigo >= 0")).toInt();
}

std::optional<Entry> head(Database& db) {
  // The head is exactly position 1, so a queue with gaps and no 1 has no head; takeHeadIf
  // renumbers first for that reason.
  const auto rows = db.query(QStringLiteral("Select * From Lista_Espera Where Codigo=1"));
  if (rows.empty()) return std::nullopt;
  return entryOf(rows.front());
}

std::optional<int> positionOf(Database& db, const QString& name, const QString& code) {
  std::vector<Row> rows;
  // The code is tried first, and the name only when the code finds nothing. For example, a name
  // with code "-" runs only the name query.
  if (given(code)) rows = db.query(QStringLiteral("Select Codigo From Lista_Espera Where Codigo_Acesso=?"), {code});
  if (rows.empty() && given(name)) rows = db.query(QStringLiteral("Select Codigo From Lista_Espera Where Nome=?"), {name});
  if (rows.empty()) return std::nullopt;
  return rows.front().value(QStringLiteral("Codigo")).toInt();
}

int append(Database& db, const Entry& e) {
  Transaction tx(db);
  // On an empty table, Max gives NULL, which converts to 0, so the first entry gets position 1.
  const int position = db.scalar(QStringLiteral("Select Max(Codigo) From Lista_Espera")).toInt() + 1;
  db.exec(QStringLiteral("Insert into Lista_Espera (Codigo,Nome,Nick,Codigo_Acesso) values (?,?,?,?)"),
          {position, e.isCode() ? kDash : e.name, e.isCode() ? kDash : e.nick, e.isCode() ? e.code : kDash});
  tx.commit();
  return position;
}

void renumber(Database& db) {
  Transaction tx(db);
  int expected = 1;
  for (const Row& r : db.query(QStringLiteral("Select Codigo From Lista_Espera Where Codigo >= 0 Order By Codigo"))) {
    const int current = r.value(QStringLiteral("Codigo")).toInt();
    // For example, positions 1, 3, 4 become 1, 2, 3. Ascending order means no update lands on a
    // position that a later row still holds.
    if (current != expected)
      db.exec(QStringLiteral("UPDATE Lista_Espera Set Codigo=? Where Codigo=?"), {expected, current});
    ++expected;
  }
  tx.commit();
}

bool move(Database& db, int p, bool up) {
  const int other = up ? p - 1 : p + 1;
  Transaction tx(db);
  const int n = count(db);
  // The count is read inside the transaction, and both positions must lie within 1..n, so the ends
  // of the list refuse to move outward.
  if (p < 1 || p > n || other < 1 || other > n) return false;
  // The swap parks p at -1 so that two rows never share a position. For example, moving 3 up gives
  // 3→-1, then 2→3, then -1→2.
  db.exec(QStringLiteral("UPDATE Lista_Espera Set Codigo=-1 Where Codigo=?"), {p});
  db.exec(QStringLiteral("UPDATE Lista_Espera Set Codigo=? Where Codigo=?"), {p, other});
  db.exec(QStringLiteral("UPDATE Lista_Espera Set Codigo=? Where Codigo=-1"), {other});
  tx.commit();
  return true;
}

bool remove(Database& db, int p) {
  Transaction tx(db);
  const int removed = db.exec(QStringLiteral("DELETE from Lista_Espera Where Codigo=?"), {p});
  // Positions close up only when a row was actually deleted.
  if (removed > 0) renumber(db);
  tx.commit();
  return removed > 0;
}

// Rows at position 0 survive the clear.
void clear(Database& db) { db.exec(QStringLiteral("DELETE from Lista_Espera Where Codigo <> 0")); }

bool takeHeadIf(Database& db, const QString& name, const QString& code) {
  Transaction tx(db);
  renumber(db);  // a queue left with gaps by an older program still has its head at 1
  const auto first = head(db);
  if (!first) {
    tx.commit();
    // An empty queue lets any customer or code start.
    return true;
  }
  auto matches = [](const QString& listed, const QString& reported) {
    // A listed "-" matches nothing, so a customer head is matched only by name and a code head
    // only by code, ignoring case.
    return given(listed) && listed.compare(reported, Qt::CaseInsensitive) == 0;
  };
  if (!matches(first->name, name) && !matches(first->code, code)) {
    tx.commit();
    return false;
  }
  db.exec(QStringLiteral("DELETE from Lista_Espera Where Codigo=1"));
  // After the head leaves, the next entry becomes position 1.
  renumber(db);
  tx.commit();
  return true;
}

}  // namespace waiting_list

using namespace waiting_list;

namespace {

const QString kMain = QStringLiteral("frmprincipal_adm");
const QString kDialog = QStringLiteral("frmfila");

PromptMessage question(const QString& section, const QString& key) {
  PromptMessage m(section, key);
  return m.withIcon(PromptIcon::Question);
}

}  // namespace

bool WaitingList::active() const {
  // Only the exact text "1" counts as active.
  return settings_.read(QStringLiteral("Lista Espera"), QStringLiteral("Ativar")) == QStringLiteral("1");
}

void WaitingList::switchOn(bool on) {
  settings_.write(QStringLiteral("Lista Espera"), QStringLiteral("Ativar"), on ? QStringLiteral("1") : QStringLiteral("0"));
}

std::optional<int> WaitingList::Adicionar_Cliente_Lista_Espera(const QString& code, const QString& name,
                                                               const QString& nick) {
  Entry e;
  e.name = given(name) ? name : kDash;
  // The nick is kept only for a customer entry that has a given nick.
  e.nick = given(name) && given(nick) ? nick : kDash;
  e.code = e.isCode() ? code : kDash;
  // A code entry with no code is refused without any message.
  if (e.isCode() && !given(code)) return std::nullopt;
  // An entry already queued is not added; the operator is told its current position.
  if (const auto p = positionOf(db_, e.name, e.code)) {
    prompt_.tell(PromptMessage(kMain, e.isCode() ? QStringLiteral("MsgBox30_3") : QStringLiteral("MsgBox31"))
                     .thenText(QString::number(*p) + u'.'));
    return std::nullopt;
  }
  // The confirmation shows either the code, or the name with the nick in parentheses.
  const bool yes = e.isCode()
                       ? prompt_.ask(question(kMain, QStringLiteral("MsgBox33")).thenKey(QStringLiteral("MsgBox33_2")).thenText(e.code))
                       : prompt_.ask(question(kMain, QStringLiteral("MsgBox32"))
                                         .thenKey(QStringLiteral("MsgBox32_2"))
                                         .thenText(e.name + QStringLiteral(" (") + e.nick + u')'));
  if (!yes) return std::nullopt;
  const int position = append(db_, e);
  // Adding an entry switches the list on.
  switchOn(true);
  prompt_.tell(PromptMessage(kMain, e.isCode() ? QStringLiteral("MsgBox35") : QStringLiteral("MsgBox34"))
                   .thenText(QString::number(position)));
  return position;
}

std::optional<int> WaitingList::Adicionar_Lista_Espera(const QString& code, const QString& name) {
  Entry e;
  e.name = given(name) ? name : kDash;
  e.code = e.isCode() ? code : kDash;
  if (e.isCode() && !given(code)) return std::nullopt;
  if (const auto p = positionOf(db_, e.name, e.code)) {
    prompt_.tell(PromptMessage(kDialog, QStringLiteral("MsgBox1")).thenKey(QStringLiteral("MsgBox1_3")).thenText(QString::number(*p)));
    return std::nullopt;
  }
  if (!e.isCode()) {
    const auto rows = db_.query(QStringLiteral("Select Nick From Clientes Where Nome=?"), {e.name});
    // The nick comes from the first matching customer; a missing row or an empty nick gives "-".
    e.nick = rows.empty() || rows.front().text(QStringLiteral("Nick")).isEmpty() ? kDash : rows.front().text(QStringLiteral("Nick"));
  }
  const int position = append(db_, e);
  switchOn(true);
  return position;
}

bool WaitingList::setActive(bool on) {
  if (on) {
    switchOn(true);
    return true;
  }
  if (count(db_) > 0) {
    // When the operator declines, the queue and the switch stay as they are, and true keeps the
    // box ticked.
    if (!prompt_.ask(question(kMain, QStringLiteral("MsgBox51")))) return true;
    clear(db_);
  }
  // An empty queue is switched off without a question.
  switchOn(false);
  return false;
}

bool WaitingList::clearAsked() {
  // Declining leaves the queue untouched and returns false.
  if (!prompt_.ask(question(kDialog, QStringLiteral("MsgBox4")))) return false;
  clear(db_);
  return true;
}
