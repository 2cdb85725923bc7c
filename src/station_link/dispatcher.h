#pragma once

#include "store/sound/sound_player.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

#include "station_link/wire/elements.h"
#include "store/config/regional.h"
#include "store/prompt/operator_prompt.h"

class Clock;
class ConnectionTable;
class TerminalTable;

// A chat message for the message window frmmsg_mail.
struct ChatNotice {
  int terminal = -1;
  QString name, nick, code;
  bool cardRequest = false;
  QString line;  // "(hh:mm:ss) - TERMINAL: text" + CR LF
};

// A notice for the operator from a terminal: the station's own text (<msgbox>, <msgboxaviso>)
// or a message of the server's (<msgboxdados>, <executar>Nao). It is shown without blocking
// the link, one per terminal at most.
struct StationNotice {
  int terminal = -1;
  QString text;                          // the station's text, when `message` is empty
  std::optional<PromptMessage> message;  // the server's message, titled by its title key
};

// What the remote-administration window learns from a station.
struct RemoteAdminUpdate {
  int terminal = -1;
  bool hasPrograms = false;
  QStringList programs;
  bool hasMaxVolume = false, hasMinVolume = false;
  int maxVolume = 0, minVolume = 0;
  bool programNotStarted = false;  // <executar>Nao</executar>
};

// What the dispatcher does outside the terminal table. The server implements it; the defaults
// are the behaviour while the owner of an effect is not there (tariff files, blocked hours,
// session control), and they change nothing.
class DispatchEffects {
 public:
  virtual ~DispatchEffects() = default;
  virtual void reply(int terminal, const QByteArray& message) = 0;  // Enviar_Seguro
  virtual void playSound(Sound sound) = 0;  // the sound player applies the [Som] switches
  virtual void stationNotice(const StationNotice& notice) = 0;
  virtual void chatMessage(const ChatNotice& notice) = 0;
  virtual void remoteAdmin(const RemoteAdminUpdate&) {}
  // The logged-in operator ("" for none) and Registrar_Atividade.
  virtual QString operatorName() { return {}; }
  virtual void registrarAtividade(const QString&) {}
  virtual int tarifaAtualizada(int /*terminal*/, const QString& /*file*/, const QByteArray& /*sizeS*/,
                               const QByteArray& /*sizeD*/) { return 1; }
  virtual bool enviarArquivoTarifa(int /*terminal*/, int /*socket*/, const QString& /*file*/) { return false; }
  virtual void closeReceivedFile(int /*fileNumber*/) {}
  virtual QString blockedHours(const QString& /*terminalId*/) { return {}; }
  virtual void desconectar(int /*terminal*/) {}
  virtual void gravarCreditos(int /*terminalNumber*/, const QString& /*credit*/) {}
  virtual void retirarClienteLiberado(const QString& /*name*/, const QString& /*code*/) {}
  virtual void writeTerminalInfo(int /*terminal*/, const QString& /*key*/, const QString& /*value*/) {}
};

// The settings the dispatcher consults (cached [Som] keys, [Msg Seg Plano], shop conventions).
struct DispatchSettings {
  bool messagesInBackground = false;       // [Msg Seg Plano] Ativo = "1"
  bool blockConnection = false;            // chkbloquear_conexão
  QString shopFolder;                      // where tariff files are looked for
  // Activity-log texts: String90 (maintenance mark), String92/String93 (around a chat message).
  QString logMaintenance, logChatBefore, logChatAfter;
  RegionalFormat regional;
};

// Tratar_Mensagem: everything a station reports, element by element in a fixed order, each
// found by its first occurrence in the chunk.
class Dispatcher {
 public:
  Dispatcher(TerminalTable& terminals, ConnectionTable& connections, DispatchEffects& effects, const Clock& clock);

  void setSettings(const DispatchSettings& s) { settings_ = s; }
  const DispatchSettings& settings() const { return settings_; }
  // The server-wide count of unpaid reports (row <naopag>).
  double naoPagos() const { return naoPagos_; }

  // The ping answer (step 4 of the reception of a chunk).
  void pingAnswer(const wire::ElementIndex& chunk, int socket, int terminal);

  // `terminal` is the connection's tag value: -1 when the connection is bound to no terminal,
  // and then nothing at all happens.
  void Tratar_Mensagem(const wire::ElementIndex& chunk, int socket, int terminal);

 private:
  QString tariffFile(const QByteArray& service, const QByteArray& day) const;
  void fileRows(const wire::ElementIndex& chunk, int s, int t);
  void tariffRows(const wire::ElementIndex& chunk, int s, int t);
  void noticeRows(const wire::ElementIndex& chunk, int s, int t);
  void sessionRows(const wire::ElementIndex& chunk, int t);
  void reportRows(const wire::ElementIndex& chunk, int t);
  void chatRow(const wire::ElementIndex& chunk, int t);

  TerminalTable& terminals_;
  ConnectionTable& connections_;
  DispatchEffects& effects_;
  const Clock& clock_;
  DispatchSettings settings_;
  double naoPagos_ = 0;
};
