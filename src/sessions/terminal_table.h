#pragma once

#include <vector>

#include "sessions/terminal_record.h"

// The per-terminal values the station link keeps beside each record.
struct TerminalLinkData {
  int Arquivo_Recebido = -1;  // file number of a file being received from the station, -1 none
  int Contador_Ping = 0;
  QString Texto;              // the per-terminal text of the link
  int Valor = 0;
};

// What the main window shows and enables for the terminal the operator picked (Info_terminal).
struct TerminalInfo {
  int terminal = -1;          // -1: no terminal (unknown name, or the all-terminals entry)
  QString lastMessage;        // Ultima_Msg, "-" when empty
  bool connectEnabled = false;     // cmdconecta_codigo and the service list: no session runs
  bool sessionButtonsEnabled = false;  // cmddesconectar, cmdpausar, cmdreconectar: a session runs
  bool showResume = false;    // the pause button shows imgcontinuar (paused) instead of imgpausar
  bool messagesEnabled = false;    // send message, notify by sound, schedule message: the link is up
};

// The terminals by state, as the status line counts them.
struct TerminalCounts {
  int running = 0;  // link up and a session runs
  int idle = 0;     // link up, no session
  int down = 0;     // no link
};

// The terminal table: one record per terminal, in the order of `Codigo`, with its parallel
// per-terminal array; rebuilt from scratch by the station link's start-up.
class TerminalTable {
 public:
  explicit TerminalTable(StateTexts texts = {}) : texts_(std::move(texts)) {}

  const StateTexts& texts() const { return texts_; }
  void setTexts(StateTexts texts) { texts_ = std::move(texts); }
  // After a change of language: the records' states (session, link, special screens) are said
  // in the new texts at once, not only when each station reports again.
  void changeTexts(StateTexts texts);

  void clear();
  // Appends a terminal at load: link down, no session. Returns its index.
  int add(const QString& name, const QString& ip, int listeningPort);

  int count() const { return int(records_.size()); }
  bool valid(int t) const { return t >= 0 && t < count(); }
  TerminalRecord& record(int t) { return records_.at(size_t(t)); }
  const TerminalRecord& record(int t) const { return records_.at(size_t(t)); }
  TerminalLinkData& link(int t) { return links_.at(size_t(t)); }

  // The record whose name equals `name` ignoring case; -1 when none (String3 selects none).
  int indexOfName(const QString& name) const;

  TerminalInfo Info_terminal(const QString& name) const;
  TerminalCounts counts() const;

  // The record reset to idle with its link down, as after a closed connection.
  void resetLink(int t);

 private:
  StateTexts texts_;
  std::vector<TerminalRecord> records_;
  std::vector<TerminalLinkData> links_;
};
