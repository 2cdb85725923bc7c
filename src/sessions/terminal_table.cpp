/*
 * Keeps the terminal records and their link data in two parallel vectors, so that index t means
 * the same terminal in both. add and clear change the two vectors together. The record fields for
 * session, link and special screen hold texts taken from texts_, so lookups, the info for the main
 * window and the counts compare against texts_, and changeTexts translates the stored texts when
 * the language changes.
 */
#include "sessions/terminal_table.h"

#include <initializer_list>
#include <utility>

void TerminalTable::clear() {
  records_.clear();
  links_.clear();
}

int TerminalTable::add(const QString& name, const QString& ip, int listeningPort) {
  TerminalRecord r;
  r.Identificacao = name;
  r.IP = ip;
  // Both port fields start with the same listening port.
  r.Porta_Servidor = r.Porta_Link = listeningPort;
  r.Status_Texto = texts_.noSession;
  r.Estado_Link = texts_.linkDown;
  records_.push_back(r);
  // links_ grows with records_, so link(t) exists for every record.
  links_.emplace_back();
  return count() - 1;
}

void TerminalTable::changeTexts(StateTexts next) {
  // Each field is said again by the text that meant its state before.
  using Pair = std::pair<const QString*, const QString*>;
  // The first pair whose old text matches wins. A field that matches no old state text is left as
  // it is.
  auto follow = [](QString& field, std::initializer_list<Pair> pairs) {
    for (const auto& [before, after] : pairs)
      if (field == *before) {
        field = *after;
        return;
      }
  };
  for (TerminalRecord& r : records_) {
    follow(r.Status_Texto, {{&texts_.sessionRunning, &next.sessionRunning}, {&texts_.noSession, &next.noSession}});
    follow(r.Estado_Link, {{&texts_.linkUp, &next.linkUp}, {&texts_.linkDown, &next.linkDown}});
    follow(r.Programa, {{&texts_.specialScreen1, &next.specialScreen1}, {&texts_.specialScreen2, &next.specialScreen2}});
  }
  // texts_ is replaced only after the records are translated, because follow compares against the
  // old texts.
  texts_ = std::move(next);
}

int TerminalTable::indexOfName(const QString& name) const {
  // The all-terminals entry selects nothing only when its text is non-empty, so an empty text
  // blocks no lookup.
  if (name.compare(texts_.allTerminals, Qt::CaseInsensitive) == 0 && !texts_.allTerminals.isEmpty()) return -1;
  for (int t = 0; t < count(); ++t)
    if (records_[size_t(t)].Identificacao.compare(name, Qt::CaseInsensitive) == 0) return t;
  return -1;
}

void TerminalTable::resetLink(int t) {
  if (!valid(t)) return;
  TerminalRecord& r = record(t);
  r.resetIdle();
  r.Status_Texto = texts_.noSession;
  r.Estado_Link = texts_.linkDown;
  // Any file being received from the station is dropped with the link.
  link(t).Arquivo_Recebido = -1;
}

TerminalInfo TerminalTable::Info_terminal(const QString& name) const {
  TerminalInfo info;
  info.terminal = indexOfName(name);
  if (info.terminal < 0) return info;
  const TerminalRecord& r = record(info.terminal);
  const bool running = r.sessionRuns(texts_);
  info.lastMessage = r.Ultima_Msg.isEmpty() ? QStringLiteral("-") : r.Ultima_Msg;
  // The connect controls and the session buttons are always enabled in opposition.
  info.connectEnabled = !running;
  info.sessionButtonsEnabled = running;
  info.showResume = r.Pausado != 0;
  info.messagesEnabled = r.Online != 0;
  return info;
}

TerminalCounts TerminalTable::counts() const {
  TerminalCounts c;
  for (const TerminalRecord& r : records_) {
    // A record with its link down counts as down whatever its session state, so each record is
    // counted exactly once.
    if (!r.linkIsUp(texts_)) ++c.down;
    else if (r.sessionRuns(texts_)) ++c.running;
    else ++c.idle;
  }
  return c;
}
