#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <deque>
#include <functional>
#include <map>
#include <memory>

#include "charging/tariffs/tariff_names.h"
#include "charging/tariffs/tariff_records.h"
#include "station_link/file_transfer/file_reception.h"
#include "station_link/file_transfer/file_sending.h"
#include "station_link/file_transfer/transfer_messages.h"

class ConnectionTable;
class InfoLog;
class QTimer;
class ShopFolder;
class SocketPool;
class TerminalTable;

// The file transfers of every connection, each its own stop-and-wait state machine: sends to a
// station (Enviar_Arquivo, Enviar_Arquivo_Tarifa) go one after the other on a connection, and
// a reception (Receber_Arquivo) runs on each connection independently, so several stations may
// send and receive at once. Every step waits for the other side at most
// transfer::kStepTimeoutMs; a closed link ends the transfer at once.
class FileTransfers : public QObject {
  Q_OBJECT

 public:
  FileTransfers(const ShopFolder& shop, SocketPool& pool, ConnectionTable& connections, TerminalTable& terminals,
                const InfoLog& log, QObject* parent = nullptr);
  ~FileTransfers() override;

  void setTariffNames(const TariffNames& names) {
    names_ = names;
    records_.setDayFirst(names.dayFirst);
  }
  // Every station's copy of the tariff files becomes stale (InfTarifa.ini goes).
  void dropTariffRecords() { records_.drop(); }
  // How long a step waits for the other side (transfer::kStepTimeoutMs; tests shorten it).
  void setStepTimeout(int ms) { stepTimeoutMs_ = ms; }

  // The folder of a key: "" and "Dir_Aplicativo" the shop folder, "Dir_Imagem" its Imagem
  // folder, "Dir_Sistema" its Sistema folder, "Dir_Windows" its Windows folder; "" for others.
  QString folderOf(const QString& key) const;

  // Sends one file to the station on socket `s` (queued behind a transfer already running
  // there). A source folder that is no key is taken as a path the operator chose. False when the
  // file is missing or the link is not connected.
  bool Enviar_Arquivo(int s, const QString& fileName, const QString& sourceFolder, const QString& destName,
                      const QString& destFolder, int packetSize);
  // Sends the tariff file `masterPath` (in the shop folder) to terminal `t` on socket `s`; once
  // the station confirmed the end, InfTarifa.ini records the version it got. False when the
  // file is missing or holds no entry.
  bool Enviar_Arquivo_Tarifa(int t, int s, const QString& masterPath);
  // Whether terminal t's copy of `serverFile` is current (1) or must be fetched again (0).
  int Tarifa_Atualizada(int t, const QString& serverFile, const QByteArray& sizeS, const QByteArray& sizeD) const;

  // The reception path: the whole chunk with an announcement, or the content of a packet.
  void Receber_Arquivo(int s, const QByteArray& text);
  // Every chunk from socket s: confirmations of a send, and "<error_file>".
  void onChunk(int s, const QByteArray& chunk);
  void onLinkEnded(int s);
  // The reception whose file number (its socket) is `fileNumber` is dropped.
  void closeReceivedFile(int fileNumber);

  bool sending(int s) const;
  bool receiving(int s) const;

 Q_SIGNALS:
  void progress(int socket, int percent, bool sending);
  void sendFinished(int socket, const QString& destName, bool ok);
  void fileReceived(int socket, const QString& path, const QString& folderKey);
  void receptionFailed(int socket);

 private:
  struct Send {
    std::unique_ptr<FileSending> machine;
    std::function<void(bool)> done;
  };
  struct Link {
    std::deque<Send> sends;
    FileReception reception;
    QTimer* sendTimer = nullptr;
    QTimer* receiveTimer = nullptr;
  };
  Link& link(int s);
  // A station may not replace the server's database, settings or logs.
  bool serversOwnFile(const transfer::Announcement& a) const;
  void startNext(int s);
  void endSend(int s, bool ok, bool next = true);
  void endReception(int s);
  void write(int s, const QByteArray& bytes);
  void keepAlive(int s);
  bool queue(int s, const QString& destName, const QString& destFolder, QByteArray content, int packetSize,
             std::function<void(bool)> done);

  const ShopFolder& shop_;
  SocketPool& pool_;
  ConnectionTable& connections_;
  TerminalTable& terminals_;
  const InfoLog& log_;
  TariffNames names_;
  TariffRecords records_;
  QTimer* recordsFlush_;
  int stepTimeoutMs_ = transfer::kStepTimeoutMs;
  std::map<int, std::unique_ptr<Link>> links_;
};
