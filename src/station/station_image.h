#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "station_link/file_transfer/file_reception.h"

class FileSending;
class StationClient;

// The station's side of the station image (docs/protocol.md, "Station image"): on
// "<Criar_Imagem>" it sends the named file of its folder to the server, on "<deletar>" it deletes
// a file or empties a picture folder, it takes the files the server sends into the folder their
// key names, and on "<atualizar_cliente>" it reloads its set-up. Its files live in its own
// folder: Languages/, Sistema/ and one folder per screen picture below it.
class StationImageFiles : public QObject {
  Q_OBJECT

 public:
  using Print = std::function<void(const QString&)>;
  // `busyElsewhere`: another part of the station takes the files the server sends now (the
  // tariff files while they are fetched).
  StationImageFiles(StationClient& client, QString folder, Print print, std::function<bool()> busyElsewhere,
                    QObject* parent = nullptr);
  ~StationImageFiles() override;

  // The folder of a key ("Dir_Aplicativo", "Dir_Sistema", "Dir_TelaPausa" …); "" for others.
  static QString folderOf(const QString& root, const QString& key);

 private:
  void onChunk(const QByteArray& chunk);
  // A packet may come in several reads: the content is taken once its end arrived. What is left
  // of the chunk (answers and orders) is returned; nothing while the packet is incomplete.
  std::optional<QByteArray> takePacket(const QByteArray& chunk);
  void continueSending(const QByteArray& chunk);
  void sendFile(const QByteArray& request);
  void deleteNamed(const QString& name);
  void receive(const QByteArray& chunk);
  void reload();

  StationClient& client_;
  QString folder_;
  Print print_;
  std::function<bool()> busyElsewhere_;
  std::unique_ptr<FileSending> sending_;
  FileReception reception_;
  QByteArray pending_;
};
