/*
 * Releases the head of the waiting list at the first terminal that SessionControl selects. A head
 * that is not a code is released under the first Codigo_Acesso linked to its name. The operator
 * must then confirm before the code is sent there with the given service. Every earlier exit
 * returns Refused.
 */
#include "sessions/waiting_list_head.h"

#include "sessions/session_link.h"
#include "sessions/terminal_grid_model.h"
#include "sessions/waiting_list.h"
#include "store/database/database.h"
#include "store/prompt/operator_prompt.h"

namespace {
const QString kMain = QStringLiteral("frmprincipal_adm");
}

SessionControl::Outcome serveWaitingHead(Database& db, SessionLink& link, SessionControl& control, OperatorPrompt& prompt,
                                         const QString& service) {
  const auto head = waiting_list::head(db);
  if (!head) return SessionControl::Outcome::Refused;
  QString code = head->code;
  if (!head->isCode()) {
    // The Order By makes the first row the one the code is taken from: a name linked to A2 and A1
    // is released under A1.
    const auto links = db.query(QStringLiteral("Select Codigo_Acesso from Links Where Nome=? Order By Codigo_Acesso"), {head->name});
    if (links.empty()) {
      prompt.tell(PromptMessage(kMain, QStringLiteral("MsgBox59_3")).thenText(head->name));
      return SessionControl::Outcome::Refused;
    }
    code = links.front().text(QStringLiteral("Codigo_Acesso"));
  }
  const int terminal = control.Selecionar_Primeiro_Micro_Disponivel();
  // A negative index means no terminal is free, so the operator is warned and nothing is sent.
  if (terminal < 0) {
    prompt.tell(PromptMessage(kMain, QStringLiteral("MsgBox59")).withIcon(PromptIcon::Warning));
    return SessionControl::Outcome::Refused;
  }
  const QString who = head->isCode() ? head->code : head->name;
  const QString where = link.grid().cell(terminal, TerminalGridModel::Name);
  if (!prompt.ask(PromptMessage(kMain, QStringLiteral("MsgBox58"))
                      .thenText(who + QStringLiteral(" (") + where + u')')
                      .withIcon(PromptIcon::Question)))
    return SessionControl::Outcome::Refused;
  return control.Enviar_Codigo({terminal, code, service});
}
