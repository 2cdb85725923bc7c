/*
 * Applies one chunk sent by a station to the terminal and connection tables. Tratar_Mensagem runs
 * the row handlers in a fixed order (file transfer, tariffs, notices, session, report, chat), then
 * the pause and initial-credit elements. Anything outside the two tables is handed to
 * DispatchEffects. Each element is read through refusingControls, so a value holding a control
 * character counts as absent. The order matters: sessionRows stores Tipo_Codigo and Codigo before
 * reportRows decides whether the terminal is prepaid. pingAnswer stands apart from this sequence,
 * and naoPagos_ is the only running state besides the settings.
 */
#include "station_link/dispatcher.h"

#include <QFileInfo>

#include "sessions/grid_texts.h"
#include "sessions/terminal_table.h"
#include "station_link/connection_flags.h"
#include "station_link/wire/cp1252.h"
#include "station_link/wire/elements.h"
#include "store/config/clock.h"
#include "store/prompt/operator_prompt.h"

using wire::nonBlank;

namespace {

// An element of a report; one whose value holds a control character is refused, as if it were
// not there, so that no line break or NUL reaches a record or a terminal file.
std::optional<QByteArray> refusingControls(std::optional<QByteArray> v) {
  if (v && wire::hasControl(*v)) return std::nullopt;
  return v;
}

std::optional<QByteArray> element(const wire::ElementIndex& chunk, QByteArrayView tag) {
  return refusingControls(chunk.element(tag));
}

// An element inside another one's content.
std::optional<QByteArray> element(const QByteArray& content, QByteArrayView tag) {
  return refusingControls(wire::element(content, tag));
}

const QString kSection = QStringLiteral("frmprincipal_adm");

QString text(const QByteArray& bytes) { return cp1252::decode(bytes); }

// A name that came from a station may only name a file directly in the shop folder.
bool plainName(const QByteArray& part) {
  // Refuses both slash kinds, "..", and ":" (a drive prefix): "Seg" passes, but "../Seg" and "C:x"
  // do not.
  return !part.contains('/') && !part.contains('\\') && !part.contains("..") && !part.contains(':');
}

}  // namespace

Dispatcher::Dispatcher(TerminalTable& terminals, ConnectionTable& connections, DispatchEffects& effects,
                       const Clock& clock)
    : terminals_(terminals), connections_(connections), effects_(effects), clock_(clock) {}

void Dispatcher::Tratar_Mensagem(const wire::ElementIndex& chunk, int socket, int terminal) {
  if (!terminals_.valid(terminal)) return;
  fileRows(chunk, socket, terminal);
  tariffRows(chunk, socket, terminal);
  noticeRows(chunk, socket, terminal);
  sessionRows(chunk, terminal);
  reportRows(chunk, terminal);
  chatRow(chunk, terminal);
  if (const auto v = element(chunk, "paus"); v && nonBlank(*v) && terminals_.valid(terminal))
    terminals_.record(terminal).Pausado = *v == "Sim" ? 255 : 0;
  if (const auto v = element(chunk, "CredIni"); v && terminals_.valid(terminal))
    effects_.gravarCreditos(terminal + 1, text(*v));
}

// Rows <pacote_arq> .. <log_manut>: file-transfer confirmations and the maintenance mark.
void Dispatcher::fileRows(const wire::ElementIndex& chunk, int s, int t) {
  ConnectionFlags& f = connections_.at(s);
  // These flags use 255 for true, and they are only ever set here, never cleared.
  if (const auto v = element(chunk, "pacote_arq"); v && *v == "ok") f.Pacote_Confirmado = 255;
  if (const auto v = element(chunk, "arq_aberto"); v && *v == "ok") f.Arquivo_Aberto_Estacao = 255;
  // Unlike the two rows above, this comparison upper-cases first, so "ok", "Ok" and "OK" all
  // count.
  if (const auto v = element(chunk, "arq_finalizado"); v && v->toUpper() == "OK") f.Arquivo_Finalizado = 255;
  // The mere presence of error_file, even empty, counts. The received file is closed only while a
  // reception is running and the terminal holds a file number other than -1.
  if (element(chunk, "error_file")) {
    f.Estado_Arquivo = QStringLiteral("Error_File");
    if (f.Recebendo_Arquivo == 255 && terminals_.valid(t) && terminals_.link(t).Arquivo_Recebido != -1)
      effects_.closeReceivedFile(terminals_.link(t).Arquivo_Recebido);
    f.Recebendo_Arquivo = 0;
    f.Enviando_Arquivo = 0;
    f.Arquivo_Finalizado = 255;
  }
  // The maintenance mark is logged only when the trimmed value is "1" and an operator is logged
  // in.
  if (const auto v = element(chunk, "log_manut"); v && wire::trimmed(*v) == "1" && terminals_.valid(t)) {
    const QString who = effects_.operatorName();
    if (!who.isEmpty())
      effects_.registrarAtividade(who + settings_.logMaintenance + terminals_.record(t).Identificacao);
  }
}

void Dispatcher::pingAnswer(const wire::ElementIndex& chunk, int s, int t) {
  // If the answer comes while no ping is pending, nothing changes. A chunk without it clears
  // Pronto every time.
  const bool answered = chunk.hasPair("p");
  if (answered && connections_.at(s).Ping_Pendente == 255) {
    connections_.at(s).Tentativas_Ping = 0;
    connections_.at(s).Ping_Pendente = 0;
    if (terminals_.valid(t)) {
      terminals_.link(t).Contador_Ping = 0;
      terminals_.record(t).Pronto = 255;
    }
  } else if (!answered && terminals_.valid(t)) {
    terminals_.record(t).Pronto = 0;
  }
}

QString Dispatcher::tariffFile(const QByteArray& service, const QByteArray& day) const {
  if (!plainName(service) || !plainName(day)) return {};
  // For service "A" and day "Seg", this looks for shopFolder + "/T_A_Seg.dat". A missing file
  // gives an empty string, so the caller can try the other day.
  const QString path = settings_.shopFolder + QStringLiteral("/T_") + text(service) + u'_' + text(day) + QStringLiteral(".dat");
  return QFileInfo::exists(path) ? path : QString();
}

// Rows <inftarifa> and <Arq_Tarifa>: is the station's tariff file current, and send it.
void Dispatcher::tariffRows(const wire::ElementIndex& chunk, int s, int t) {
  if (const auto req = element(chunk, "inftarifa")) {
    const QByteArray service = element(*req, "Serv_T").value_or(QByteArray());
    // The answer stays 1 when the service is blank or no file exists. The inftarifa reply is sent
    // whenever the request is present.
    int answer = 1;
    if (nonBlank(service)) {
      const QByteArray dayT = element(*req, "Dia_T").value_or(QByteArray());
      const QByteArray dayS = element(*req, "Dia_S").value_or(QByteArray());
      const QByteArray sizeS = element(*req, "Tam_S").value_or(QByteArray());
      const QByteArray sizeD = element(*req, "Tam_D").value_or(QByteArray());
      QString file = tariffFile(service, dayT);
      // The Dia_T file is preferred, and the Dia_S file is the fallback.
      if (file.isEmpty()) file = tariffFile(service, dayS);
      if (!file.isEmpty()) answer = effects_.tarifaAtualizada(t, file, sizeS, sizeD);
    }
    effects_.reply(t, wire::wrap("inftarifa", QByteArray::number(answer)));
  }
  if (const auto req = element(chunk, "Arq_Tarifa")) {
    const QByteArray service = element(*req, "Serv_T").value_or(QByteArray());
    bool sent = false;
    if (nonBlank(service)) {
      QString file = tariffFile(service, element(*req, "Dia_T").value_or(QByteArray()));
      if (file.isEmpty()) file = tariffFile(service, element(*req, "Dia_S").value_or(QByteArray()));
      if (!file.isEmpty()) sent = effects_.enviarArquivoTarifa(t, s, file);
    }
    // A missing service, a missing file or a failed send all answer error_file.
    if (!sent) effects_.reply(t, "<error_file></error_file>");
  }
}

// Rows <msgbox> .. <naopag>, <RecOnline>: notices, remote administration, station version.
void Dispatcher::noticeRows(const wire::ElementIndex& chunk, int s, int t) {
  const bool bound = terminals_.valid(t);
  const QString name = bound ? terminals_.record(t).Identificacao : QString();
  auto notice = [&](const QString& text, std::optional<PromptMessage> message = std::nullopt) {
    effects_.stationNotice(StationNotice{t, text, std::move(message)});
  };
  if (const auto v = element(chunk, "msgbox")) {
    // A plain msgbox also clears the screen-capture flag of this connection.
    connections_.at(s).Captura_Tela = 0;
    notice(text(*v));
  }
  if (const auto v = element(chunk, "msgboxaviso")) notice(text(*v));
  if (const auto v = element(chunk, "msgboxdados"); v && *v == "1")
    notice({}, PromptMessage(kSection, QStringLiteral("MsgBox70"))
                   .thenText(name)
                   .thenKey(QStringLiteral("MsgBox70_2"))
                   .withTitle(QStringLiteral("MsgBox1_5"))
                   .withIcon(PromptIcon::Warning));
  if (const auto v = element(chunk, "PHIDBloq")) {
    const QString hours = effects_.blockedHours(text(*v));
    // Blocked hours are sent only when the effect returns some text; the default returns none.
    if (!hours.isEmpty()) effects_.reply(t, cp1252::encode(hours));
  }
  if (const auto v = element(chunk, "HTerminal"); v && bound)
    effects_.writeTerminalInfo(t, QStringLiteral("Duração"), text(*v));
  RemoteAdminUpdate admin;
  admin.terminal = t;
  if (const auto v = element(chunk, "executar"); v && *v == "Nao") {
    notice({}, PromptMessage(kSection, QStringLiteral("MsgBox71")).withTitle(QStringLiteral("MsgBox1_5")));
    admin.programNotStarted = true;
  }
  if (const auto v = element(chunk, "lista_prog")) {
    admin.hasPrograms = true;
    QStringList items = text(*v).split(u';');
    // "a;b;" splits into a, b and "", so removing the last leaves a and b. An empty value splits
    // into one "" and leaves an empty list.
    items.removeLast();  // every item is ended by ";": what follows the last one is no item
    admin.programs = items;
  }
  if (const auto v = element(chunk, "Max_Vol")) {
    admin.hasMaxVolume = true;
    admin.maxVolume = wire::trimmed(*v).toInt();
  }
  if (const auto v = element(chunk, "Min_Vol")) {
    admin.hasMinVolume = true;
    admin.minVolume = wire::trimmed(*v).toInt();
  }
  // The remote-admin window is told only when at least one of the four parts arrived in this
  // chunk.
  if (admin.hasPrograms || admin.hasMaxVolume || admin.hasMinVolume || admin.programNotStarted) effects_.remoteAdmin(admin);
  if (const auto v = element(chunk, "rversao"); v && nonBlank(*v) && bound) terminals_.record(t).Versao_Estacao = text(*v);
  // "1" adds one and any other value, blank included, subtracts one, so the count can go below
  // zero.
  if (const auto v = element(chunk, "naopag")) naoPagos_ += wire::trimmed(*v) == "1" ? 1 : -1;
  if (const auto v = element(chunk, "RecOnline"); v && wire::trimmed(*v) == "1" && bound)
    terminals_.record(t).Resposta_Credito = 2;
}

// Rows <Cod> .. <pcri>: the session report's code, times and money.
void Dispatcher::sessionRows(const wire::ElementIndex& chunk, int t) {
  if (!terminals_.valid(t)) return;
  TerminalRecord& r = terminals_.record(t);
  auto store = [&chunk](const char* tag, QString& field) {
    // A blank value leaves the stored field as it was.
    if (const auto v = element(chunk, tag); v && nonBlank(*v)) field = text(*v);
  };
  store("Cod", r.Codigo);
  store("tcod", r.Tipo_Codigo);
  store("hini", r.Hora_Inicial);
  store("hdur", r.Duracao);
  // "0" means no active package, and any other non-blank value means one.
  if (const auto v = element(chunk, "tpact"); v && nonBlank(*v)) r.Pacote_Ativo = wire::trimmed(*v) == "0" ? 0 : 1;
}

// Rows <vala>/<cred> .. <rec>: money, critical credit, customer, state, program and service.
void Dispatcher::reportRows(const wire::ElementIndex& chunk, int t) {
  if (!terminals_.valid(t)) return;
  TerminalRecord& r = terminals_.record(t);
  const StateTexts& st = terminals_.texts();
  // The terminal is prepaid when its code type matches the prepaid text ignoring case and its code
  // is neither "-" nor empty.
  const bool prepaid = r.Tipo_Codigo.toUpper() == st.prepaidType.toUpper() && r.Codigo != QStringLiteral("-") &&
                       !r.Codigo.isEmpty();
  if (!prepaid) {
    // Without prepaid credit, only vala is used, and cred and pcri are ignored.
    if (const auto v = element(chunk, "vala")) r.Valor_Atual = grid_text::money(text(*v), settings_.regional);
  } else {
    r.Valor_Atual = QStringLiteral("-");
    // "-" is ignored. The raw decoded text is compared with the stored, already formatted credit
    // before it is reformatted.
    if (const auto v = element(chunk, "cred"); v && *v != "-" && text(*v) != r.Creditos)
      r.Creditos = grid_text::money(text(*v), settings_.regional);
    if (const auto v = element(chunk, "pcri")) {
      if (*v == "True" || *v == "Verdadeiro") {
        // The sound plays only on the change from 0 to 255, not on every repeated True.
        if (r.Credito_Critico == 0) effects_.playSound(Sound::CriticalCredit);
        r.Credito_Critico = 255;
      } else {
        r.Credito_Critico = 0;
      }
    }
  }
  auto store = [&chunk](const char* tag, QString& field) {
    if (const auto v = element(chunk, tag); v && nonBlank(*v)) field = text(*v);
  };
  store("Nome", r.Nome);
  if (const auto v = element(chunk, "Nick"); v && nonBlank(*v)) {
    r.Nick = text(*v);
    // This test reads Status_Texto before this chunk's stus row is applied, because stus is
    // handled further down.
    if ((r.Nome == QStringLiteral("-") || r.Nome.isEmpty()) && r.Status_Texto == st.sessionRunning &&
        r.Nick != QStringLiteral("-"))
      effects_.desconectar(t);
  }
  store("Gpr", r.Grupo);
  if (const auto v = element(chunk, "stus"); v && nonBlank(*v))
    r.Status_Texto = *v == "C" ? st.sessionRunning : st.noSession;
  store("prog", r.Programa);
  store("serv", r.Servico);
  if (const auto v = element(chunk, "rec")) {
    // "Rec" in any case marks the terminal online. Any other value matters only while the terminal
    // is online: it goes offline and, with blockConnection set, the released customer is removed.
    if (v->compare("Rec", Qt::CaseInsensitive) == 0) {
      r.Online = 255;
      effects_.playSound(Sound::Reconnection);
    } else if (r.Online == 255) {
      if (settings_.blockConnection) effects_.retirarClienteLiberado(r.Nome, r.Codigo);
      r.Online = 0;
    }
  }
}

// Row <msg>: the last chat message, the message window and the activity log.
void Dispatcher::chatRow(const wire::ElementIndex& chunk, int t) {
  const auto v = element(chunk, "msg");
  if (!v || !terminals_.valid(t)) return;
  TerminalRecord& r = terminals_.record(t);
  const QString message = text(*v);
  const QString time = clock_.timeOfDay().toString(QStringLiteral("hh:mm:ss"));
  // A blank message clears the last message, and no sound, window or log follows.
  if (!nonBlank(*v)) {
    r.Ultima_Msg.clear();
    return;
  }
  r.Ultima_Msg = QStringLiteral("(") + time + QStringLiteral("): ") + message;
  // The sound and the window need a non-empty status other than "-"; the activity log below is
  // written regardless.
  if (r.Status_Texto != QStringLiteral("-") && !r.Status_Texto.isEmpty()) {
    effects_.playSound(Sound::StationMessage);
    if (!settings_.messagesInBackground) {
      ChatNotice n;
      n.terminal = t;
      n.name = r.Nome;
      n.nick = r.Nick;
      n.code = r.Codigo;
      // The card request is set only by a "card" element equal to "1".
      n.cardRequest = element(chunk, "card").value_or(QByteArray()) == "1";
      n.line = QStringLiteral("(") + time + QStringLiteral(") - ") + r.Identificacao + QStringLiteral(": ") + message +
               QStringLiteral("\r\n");
      effects_.chatMessage(n);
    }
  }
  const QString who = effects_.operatorName();
  if (!who.isEmpty())
    effects_.registrarAtividade(who + settings_.logChatBefore + message + settings_.logChatAfter + r.Identificacao);
}
