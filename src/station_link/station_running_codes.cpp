/*
 * Answers the access codes' questions from the station link's terminal table and carries a credit
 * change to a station. Lookups scan the table in order; sendCreditChange sets Resposta_Credito to
 * 1, sends, then polls the flag every 10 ms on a timer owned by the link until the dispatcher sets
 * it to 2 or the reply limit passes.
 */
#include "station_link/station_running_codes.h"

#include <QElapsedTimer>
#include <QTimer>

#include "charging/access_codes/online_credit.h"
#include "station_link/station_link.h"

namespace {
constexpr int kPollMs = 10;
}  // namespace

// Matches any record case-insensitively, whatever the state of its link or session.
bool StationRunningCodes::Codigo_OnLine_Lista(const QString& code) const {
  const TerminalTable& table = link_.terminals();
  for (int t = 0; t < table.count(); ++t)
    if (table.record(t).Codigo.compare(code, Qt::CaseInsensitive) == 0) return true;
  return false;
}

std::optional<int> StationRunningCodes::terminalRunning(const QString& code) const {
  const TerminalTable& table = link_.terminals();
  for (int t = 0; t < table.count(); ++t) {
    const TerminalRecord& r = table.record(t);
    // The first terminal in table order whose link is up, session runs and pause is 0 wins.
    if (r.Codigo.toUpper() == code.toUpper() && r.linkIsUp(table.texts()) && r.sessionRuns(table.texts()) &&
        r.Pausado == 0)
      return t;
  }
  return std::nullopt;
}

QString StationRunningCodes::terminalFile(int terminal) const {
  if (!link_.terminals().valid(terminal)) return {};
  return link_.terminalFiles().fileOf(link_.terminals().record(terminal).Identificacao);
}

void StationRunningCodes::sendCreditChange(int terminal, const QByteArray& message, std::function<void(bool)> done) {
  TerminalTable& table = link_.terminals();
  // A terminal with no connection index gets done(false) at once, and nothing is sent.
  if (!table.valid(terminal) || table.record(terminal).Indice_Conexao < 0) return done(false);
  table.record(terminal).Resposta_Credito = 1;
  link_.mensagem_terminal(terminal, message);
  auto* poll = new QTimer(&link_);
  auto elapsed = std::make_shared<QElapsedTimer>();
  elapsed->start();
  QObject::connect(poll, &QTimer::timeout, poll, [link = &link_, poll, elapsed, terminal, done = std::move(done)] {
    TerminalTable& t = link->terminals();
    // After a reload the index may be gone, so the poll ends without touching a record.
    if (!t.valid(terminal)) return poll->deleteLater();  // the terminals were reloaded meanwhile
    TerminalRecord& r = t.record(terminal);
    if (r.Resposta_Credito == 2) {
      r.Resposta_Credito = 0;
      poll->deleteLater();
      return done(true);
    }
    // Past the limit the flag returns to 0 and the poll stops.
    if (elapsed->elapsed() > codes::kCreditReplyLimitMs) {
      r.Resposta_Credito = 0;
      poll->deleteLater();
    }
  });
  poll->start(kPollMs);
}
