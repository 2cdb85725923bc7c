/*
 * Keeps each terminal's link alive on a timer. Every pass adds 5 to the terminal's ping counter,
 * which wraps at 60, and a connected terminal is examined only once the counter reaches 45, nine
 * passes from zero. Micro_Conectado and Micro_Pendente first settle the socket's state and reset a
 * dropped link's flags. Then an outstanding ping is counted toward a warning and a closed
 * connection, or a new ping goes out and the counter restarts, all in the terminal table and
 * connection flags held by StationLink.
 */
#include "station_link/supervision/link_supervision.h"

#include "station_link/station_link.h"
#include "station_link/wire/messages.h"

namespace {
constexpr int kCounterStep = 5;
constexpr int kCounterWrap = 60;
constexpr int kCounterDue = 45;
constexpr int kWarnAt = 2;
constexpr int kCloseAt = 3;
}  // namespace

LinkSupervision::LinkSupervision(StationLink& link, QObject* parent) : QObject(parent), link_(link) {
  timer_.setObjectName(QStringLiteral("Ping_Temp"));
  timer_.setInterval(kInitialIntervalMs);
  connect(&timer_, &QTimer::timeout, this, &LinkSupervision::Ping_Temp_Timer);
}

void LinkSupervision::setTiming(int intervalMs, int answerLimit) {
  if (intervalMs > 0) timer_.setInterval(intervalMs);
  answerLimit_ = std::clamp(answerLimit, 0, 255);
}

void LinkSupervision::Ping_Temp_Timer() {
  // Passes never nest: the sends inside one let other handlers run.
  const bool active = timer_.isActive();
  // The timer is restarted only when it was running, so a direct call leaves a stopped timer
  // stopped.
  timer_.stop();
  TerminalTable& table = link_.terminals();
  for (int t = 0; t < table.count(); ++t) {
    const TerminalRecord& r = table.record(t);
    if (r.Identificacao.isEmpty() || r.Porta_Link == 0) continue;
    supervise(t);
  }
  if (active) timer_.start();
}

void LinkSupervision::supervise(int t) {
  TerminalTable& table = link_.terminals();
  TerminalRecord& r = table.record(t);
  const int s = r.Indice_Conexao;
  int& counter = table.link(t).Contador_Ping;
  // The counter advances before the connection check, so a terminal that is down still counts and
  // wraps.
  counter += kCounterStep;
  if (counter >= kCounterWrap) counter = 0;
  if (!Micro_Conectado(t) || counter < kCounterDue) return;
  ConnectionFlags& f = link_.connections().at(s);
  const InfoLog& log = link_.infoLog();
  // Tries advance only while the counter stays due. After 45 come 50 and 55, giving tries 1, 2 and
  // 3, so the second ping goes at 50 and the link closes at 55. A file transfer in progress resets
  // tries to 0 instead.
  if (f.Ping_Pendente || f.Enviando_Arquivo || f.Recebendo_Arquivo) {
    if (f.Enviando_Arquivo || r.Pronto == 255 || f.Recebendo_Arquivo) {
      r.Pronto = 0;
      f.Tentativas_Ping = 0;
      return;
    }
    f.Tentativas_Ping += 1;
    if (f.Tentativas_Ping == kWarnAt) {
      log.line(log.time() + QStringLiteral(" Está quase perdendo o ping... ") + r.Identificacao);
      link_.Enviar_Seguro(t, wire::ping(answerLimit_));
    } else if (f.Tentativas_Ping >= kCloseAt) {
      f.Tentativas_Ping = 0;
      log.line(log.time() + QStringLiteral(" Perdeu o ping... ") + r.Identificacao);
      r.Pronto = 0;
      link_.Fechar_Conexao(t);
    }
    return;
  }
  // A Link_Visto other than 255 is only marked on this pass. The counter stays due (50 on the next
  // pass), so the ping goes one pass later.
  if (f.Link_Visto != 255) {
    f.Link_Visto = 255;
    return;
  }
  link_.Enviar_Seguro(t, wire::ping(answerLimit_));
  counter = 0;
  f.Ping_Pendente = 255;
  f.Tentativas_Ping = 0;
}

bool LinkSupervision::Micro_Conectado(int t) {
  TerminalTable& table = link_.terminals();
  TerminalRecord& r = table.record(t);
  SocketPool& pool = link_.pool();
  const int s = r.Indice_Conexao;
  // The index is checked here before connections().at(s) is reached below.
  if (s < 0 || s > pool.SocketUBound()) {
    r.Estado_Link = table.texts().linkDown;
    return false;
  }
  if (pool.State(s) == SocketPool::Connected) {
    r.Estado_Link = table.texts().linkUp;
    return true;
  }
  // A link still being set up counts as connected, and its status text is left alone. Any other
  // state has just been closed by Micro_Pendente, so the transfer flags are cleared and the record
  // reset with Pronto 255.
  if (Micro_Pendente(t)) return true;
  ConnectionFlags& f = link_.connections().at(s);
  f.Captura_Tela = f.Recebendo_Arquivo = f.Enviando_Arquivo = 0;
  f.Arquivo_Finalizado = 255;
  table.resetLink(t);
  r.Pronto = 255;
  return false;
}

bool LinkSupervision::Micro_Pendente(int t) {
  const int s = link_.terminals().record(t).Indice_Conexao;
  SocketPool& pool = link_.pool();
  if (s < 0 || s > pool.SocketUBound()) return false;
  const int state = pool.State(s);
  if (state == SocketPool::Listening || state == SocketPool::ConnectionPending || state == SocketPool::Connecting)
    return true;
  link_.Fechar_Conexao(t);
  return false;
}
