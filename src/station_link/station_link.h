#pragma once

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>

#include "sessions/terminal_files.h"
#include "sessions/terminal_grid_model.h"
#include "sessions/terminal_table.h"
#include "station_link/connection_flags.h"
#include "station_link/dispatcher.h"
#include "station_link/file_transfer/file_transfers.h"
#include "station_link/info_log.h"
#include "station_link/open_log_rows.h"
#include "station_link/socket_pool.h"
#include "station_link/wire/messages.h"

class Clock;
class Database;
class Language;
class OperatorPrompt;
class ShopFolder;

// The station link as the main window held it: the socket pool wskServidores, the terminal
// table with its per-terminal and per-connection arrays, the grid model of tab_rede, the
// greeting, the reception of chunks, the guarded send and the closing of links.
class StationLink : public QObject, private DispatchEffects {
  Q_OBJECT

 public:
  StationLink(const ShopFolder& shop, const Clock& clock, OperatorPrompt& prompt, QObject* parent = nullptr);
  ~StationLink() override;

  // The language and database in use; set by the server's start-up before the steps below.
  void attach(const Language& language, Database& database);

  // Start-up step 1 (the link's share): cached settings from config.ini and the shop's regional
  // conventions.
  void loadSettings(const RegionalFormat& regional);
  // Start-up step 4: the information log switch.
  void readLogSwitch();
  // Start-up step 8: Server.inf for the stations' installer.
  void writeServerInf();
  // Loads the terminals from Computadores and listens. May run again: rebuilds from scratch.
  void Iniciar_Servidor();
  // Whether Iniciar_Servidor opens the listening port (off for one-shot commands).
  void setListeningWanted(bool wanted) { listeningWanted_ = wanted; }

  void Enviar_Seguro(int terminal, const QByteArray& message);
  void mensagem_terminal(int terminal, const QByteArray& body);
  void Fechar_Conexao(int terminal);
  // Every connected station drops its tariff files (and fetches them again when it needs them).
  void EnviarDeletarTarifas();
  void Restaurar_Comunicacao_Terminal(int terminal);
  // The operator's restore-communication command: every link closed, terminals reloaded,
  // listening again; MsgBox60 tells the operator.
  void restoreCommunication();
  // After a change of language: every registered station is greeted again, so that it takes
  // the new language file name (and the conventions of the moment) from <idioma>.
  void announceLanguage();
  // Shutdown: every station connection closed in order; `done` runs once the close
  // notifications were handled, at most about one second later.
  void Fechar_Sockets(std::function<void()> done);

  // How often changed sessions are written to their terminal files (the session clock's pace).
  void setFileSaveInterval(int ms);
  // Writes the terminal files of the sessions changed since the last save.
  void saveTerminalFiles();
  // The timer's round: the same, kFilesPerPass files per event of the loop, the batches spread
  // over half the period.
  void startFileRound();
  void saveSomeTerminalFiles();

  // The operator closed the notice of `terminal`: the next one may be shown.
  void stationNoticeClosed(int terminal) { openNotices_.remove(terminal); }

  // Where the sounds of station events go (the server's sound player).
  void setSoundOutput(std::function<void(Sound)> output) { soundOutput_ = std::move(output); }

  // The sessions' share of what stations report: a nick without a name disconnects the
  // terminal (Desconectar), <CredIni> stores the starting credit (Gravar_Creditos).
  void setSessionEffects(std::function<void(int terminal)> disconnect,
                         std::function<void(int terminalNumber, const QString& credit)> startingCredit) {
    disconnect_ = std::move(disconnect);
    startingCredit_ = std::move(startingCredit);
  }

  // The blocked-hours block of a customer, the answer to a station's <PHIDBloq>.
  void setBlockedHours(std::function<QString(const QString& customer)> block) { blockedHours_ = std::move(block); }

  // Who is logged in and Registrar_Atividade, set by the operators' module.
  void setActivityLog(std::function<QString()> operatorName, std::function<void(const QString&)> write);

  SocketPool& pool() { return pool_; }
  TerminalTable& terminals() { return terminals_; }
  ConnectionTable& connections() { return connections_; }
  TerminalGridModel& grid() { return grid_; }
  TerminalFiles& terminalFiles() { return files_; }
  // The key of the access code's newest open Log row; "" when it has none (OpenLogRows).
  QString newestOpenLogRow(const QString& code) { return openRows_ ? openRows_->newestOf(code) : QString(); }
  Dispatcher& dispatcher() { return dispatcher_; }
  FileTransfers& fileTransfers() { return transfers_; }
  const InfoLog& infoLog() const { return log_; }
  const wire::ShopConventions& conventions() const { return conventions_; }
  const RegionalFormat& regional() const { return regional_; }
  // Num_Terminais as the pool bounds it (0 .. 255).
  int terminalCount() const { return terminalCount_; }
  // The terminal a connection serves (its tag), -1 for none.
  int terminalOf(int socket) const;

 Q_SIGNALS:
  // A notice to show without blocking; none comes for a terminal while its last one is open.
  void stationNoticeReceived(const StationNotice& notice);
  void chatMessageReceived(const ChatNotice& notice);
  void remoteAdminReceived(const RemoteAdminUpdate& update);
  void dataRequestReceived(int socket, const QByteArray& request);  // <reqspd> … </reqspd>
  void fileContentReceived(int socket, const QByteArray& content);  // Receber_Arquivo
  void screenCaptureInterrupted(int terminal);
  void terminalChanged(int terminal);
  // The grid showed `shownCode` for the terminal and its record now holds another code.
  void sessionCodeChanged(int terminal, const QString& shownCode, const QString& shownName, const QString& shownNick);
  void terminalsReloaded();

 private:
  void onNewConnection(int socket, bool* cancel);
  void onDataArrival(int socket, const QByteArray& chunk);
  // Emits every complete data request of what arrived (after the unfinished one kept from an
  // earlier read) and keeps an unfinished one; returns the rest, which the reports are read from.
  QByteArray takeDataRequests(int socket, const QByteArray& received);
  // A file packet larger than one read is put together first: nothing (the start kept) until
  // its end arrived, then the whole chunk.
  std::optional<QByteArray> wholePacket(int socket, const QByteArray& chunk);
  void onLinkEnded(int socket, const QString& logText);
  void refresh(int terminal);
  QString logPrefix(int socket) const;
  QByteArray greetingFor(int socket);

  // DispatchEffects
  void reply(int terminal, const QByteArray& message) override { Enviar_Seguro(terminal, message); }
  void playSound(Sound sound) override;
  void stationNotice(const StationNotice& notice) override;
  void chatMessage(const ChatNotice& notice) override { Q_EMIT chatMessageReceived(notice); }
  void remoteAdmin(const RemoteAdminUpdate& update) override { Q_EMIT remoteAdminReceived(update); }
  QString operatorName() override { return operatorName_ ? operatorName_() : QString(); }
  void registrarAtividade(const QString& text) override {
    if (writeActivity_) writeActivity_(text);
  }
  void writeTerminalInfo(int terminal, const QString& key, const QString& value) override;
  int tarifaAtualizada(int terminal, const QString& file, const QByteArray& sizeS, const QByteArray& sizeD) override {
    return transfers_.Tarifa_Atualizada(terminal, file, sizeS, sizeD);
  }
  bool enviarArquivoTarifa(int terminal, int socket, const QString& file) override {
    return transfers_.Enviar_Arquivo_Tarifa(terminal, socket, file);
  }
  void closeReceivedFile(int fileNumber) override { transfers_.closeReceivedFile(fileNumber); }
  QString blockedHours(const QString& terminalId) override;
  void retirarClienteLiberado(const QString& name, const QString& code) override;
  void desconectar(int terminal) override {
    if (disconnect_) disconnect_(terminal);
  }
  void gravarCreditos(int terminalNumber, const QString& credit) override {
    if (startingCredit_) startingCredit_(terminalNumber, credit);
  }

  const ShopFolder& shop_;
  const Clock& clock_;
  OperatorPrompt& prompt_;
  const Language* language_ = nullptr;
  Database* db_ = nullptr;
  std::unique_ptr<OpenLogRows> openRows_;
  InfoLog log_;
  SocketPool pool_;
  TerminalTable terminals_;
  ConnectionTable connections_;
  TerminalGridModel grid_;
  TerminalFiles files_;
  Dispatcher dispatcher_;
  FileTransfers transfers_;
  wire::ShopConventions conventions_;
  RegionalFormat regional_;
  std::function<void(Sound)> soundOutput_;
  std::function<QString(const QString&)> blockedHours_;
  static constexpr int kDefaultFileSaveMs = 2000;
  static constexpr int kFilesPerPass = 8;
  QTimer fileSaver_;  // the period: starts a round
  QTimer fileBatch_;  // the next batch of the round
  int fileBatchGapMs_ = 0;
  QSet<int> unsavedTerminals_;  // changed since the last round began
  QSet<int> roundTerminals_;    // the round's, still to write
  QSet<int> openNotices_;  // terminals whose notice is on the screen
  bool clockToStations_ = true;  // [NTP] Desativado is not "1"
  bool listeningWanted_ = true;
  int terminalCount_ = 0;
  std::function<QString()> operatorName_;
  std::function<void(const QString&)> writeActivity_;
  std::function<void(int)> disconnect_;
  std::function<void(int, const QString&)> startingCredit_;
};
