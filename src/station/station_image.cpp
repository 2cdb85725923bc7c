/*
 * Handles the station's share of the station image. Each chunk first passes through takePacket,
 * which holds back a <conteudo_arq> packet of an incoming file until its closing tag arrives and
 * hands the content to reception_. The rest of the chunk is then checked, in turn, for answers to
 * an outgoing file, a dropped reception, a request to send a file, a delete, an incoming file
 * announcement and a reload order. sending_ holds at most one outgoing FileSending. Folder keys
 * map to folders below folder_ through folderOf, which creates the subfolder when needed.
 */
#include "station/station_image.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <utility>

#include "station/station_client.h"
#include "station_link/file_transfer/file_sending.h"
#include "station_link/file_transfer/transfer_messages.h"
#include "station_link/image/image_items.h"
#include "station_link/wire/cp1252.h"
#include "station_link/wire/elements.h"
#include "store/config/ini_file.h"

namespace {

// A missing element gives empty text; the value passes through wire::trimmed before decoding.
QString field(const QByteArray& chunk, const char* tag) {
  return cp1252::decode(wire::trimmed(wire::element(chunk, tag).value_or(QByteArray())));
}

const QByteArray kOpen = "<conteudo_arq>";
const QByteArray kClose = "</conteudo_arq>";

}  // namespace

StationImageFiles::StationImageFiles(StationClient& client, QString folder, Print print,
                                     std::function<bool()> busyElsewhere, QObject* parent)
    : QObject(parent), client_(client), folder_(std::move(folder)), print_(std::move(print)),
      busyElsewhere_(std::move(busyElsewhere)) {
  connect(&client_, &StationClient::chunkReceived, this, &StationImageFiles::onChunk);
}

StationImageFiles::~StationImageFiles() = default;

QString StationImageFiles::folderOf(const QString& root, const QString& key) {
  QString sub;
  // An empty key and Dir_Aplicativo both mean the root itself. Dir_TelaPausa becomes TelaPausa
  // when image::isPictureFolder accepts it. Any other key gives an empty string, which the callers
  // here treat as an unknown folder.
  if (key.isEmpty() || key == QStringLiteral("Dir_Aplicativo")) return root;
  if (key == QStringLiteral("Dir_Languages")) sub = QStringLiteral("Languages");
  else if (key == QStringLiteral("Dir_Sistema")) sub = QStringLiteral("Sistema");
  else if (key.startsWith(QStringLiteral("Dir_")) && image::isPictureFolder(key.mid(4))) sub = key.mid(4);
  else return {};
  // The subfolder is created before its path is returned, so files can be written there at once.
  QDir(root).mkpath(sub);
  return QDir(root).filePath(sub);
}

std::optional<QByteArray> StationImageFiles::takePacket(const QByteArray& chunk) {
  // While no reception is running the chunk passes through whole.
  if (!reception_.active()) return chunk;
  pending_ += chunk;
  const qsizetype open = pending_.indexOf(kOpen);
  // No packet start is buffered, so everything gathered so far is returned as ordinary messages
  // and the buffer is emptied.
  if (open < 0) return std::exchange(pending_, QByteArray());
  const qsizetype close = pending_.indexOf(kClose, open);
  // A packet has started but not ended, so buffering continues and nothing is returned. The orders
  // in this read wait with it.
  if (close < 0) return std::nullopt;
  const QByteArray content = pending_.mid(open + kOpen.size(), close - open - kOpen.size());
  // Text before the opening tag and after the closing tag is kept: "<a/>" + packet + "<b/>"
  // returns "<a/><b/>".
  const QByteArray rest = pending_.left(open) + pending_.mid(close + kClose.size());
  pending_.clear();
  const FileReception::Step step = reception_.content(content);
  if (!step.reply.isEmpty()) client_.send(step.reply);
  if (step.outcome == FileReception::Outcome::Finished)
    print_(QStringLiteral("image file stored: %1/%2").arg(reception_.folderKey(), QFileInfo(reception_.path()).fileName()));
  if (step.outcome == FileReception::Outcome::Refused) print_(QStringLiteral("image file refused: ") + step.why);
  return rest;
}

void StationImageFiles::onChunk(const QByteArray& chunk) {
  const std::optional<QByteArray> rest = takePacket(chunk);
  if (!rest) return;
  // In the order the server's messages can follow each other in one read.
  continueSending(*rest);
  // error_file cancels a reception only when one is running.
  if (wire::element(*rest, "error_file") && reception_.active()) {
    reception_.cancel();
    print_(QStringLiteral("image file dropped"));
  }
  if (wire::hasPair(*rest, "Criar_Imagem")) sendFile(*rest);
  if (wire::element(*rest, "deletar")) deleteNamed(field(*rest, "deletar"));
  // An announcement is left alone while busyElsewhere_ reports true, so the tariff fetch gets
  // those files instead.
  if (wire::hasPair(*rest, "enviar_arquivo") && !(busyElsewhere_ && busyElsewhere_())) receive(*rest);
  if (wire::hasPair(*rest, "atualizar_cliente")) reload();
}

void StationImageFiles::continueSending(const QByteArray& chunk) {
  if (!sending_) return;
  const FileSending::Step step = sending_->onChunk(chunk);
  if (!step.changed) return;
  if (sending_->state() == FileSending::State::Failed) {
    print_(QStringLiteral("image file failed: ") + sending_->destName());
    sending_.reset();
    return;
  }
  client_.send(step.send);
  if (sending_->state() == FileSending::State::Done) {
    print_(QStringLiteral("image file sent: %1 (%2 bytes)").arg(sending_->destName()).arg(sending_->size()));
    sending_.reset();
  }
}

void StationImageFiles::sendFile(const QByteArray& request) {
  const QString name = field(request, "Arq_Origem");
  const QString folder = folderOf(folder_, field(request, "Dir_Arq_Origem"));
  QFile file(QDir(folder).filePath(name));
  // Any failure sends the transfer error: a sending already running, an unknown folder key, a name
  // transfer::plainFileName rejects, or a file that cannot be opened.
  if (sending_ || folder.isEmpty() || !transfer::plainFileName(name) || !file.open(QIODevice::ReadOnly)) {
    client_.send(transfer::kError);
    print_(QStringLiteral("image file missing: ") + name);
    return;
  }
  sending_ = std::make_unique<FileSending>(field(request, "Arq_Destino"), field(request, "Dir_Arq_Dest"), file.readAll(),
                                           image::kPacketSize);
  client_.send(sending_->start());
  print_(QStringLiteral("image file asked: ") + name);
}

void StationImageFiles::deleteNamed(const QString& name) {
  if (image::isPictureFolder(name)) {
    QDir dir(folderOf(folder_, QStringLiteral("Dir_") + name));
    // Hidden files are removed too; subfolders are left in place.
    for (const QString& f : dir.entryList(QDir::Files | QDir::Hidden)) dir.remove(f);
    print_(QStringLiteral("picture folder emptied: ") + name);
    return;
  }
  if (!transfer::plainFileName(name)) return;
  // A plain name is removed from the root, Languages and Sistema alike; folderOf creates the last
  // two if they are missing.
  for (const char* key : {"Dir_Aplicativo", "Dir_Languages", "Dir_Sistema"})
    QFile::remove(QDir(folderOf(folder_, QString::fromLatin1(key))).filePath(name));
  print_(QStringLiteral("deleted: ") + name);
}

void StationImageFiles::receive(const QByteArray& chunk) {
  // A new announcement drops any bytes left buffered from an earlier packet.
  pending_.clear();
  const FileReception::Step step =
      reception_.announce(chunk, [this](const QString& key) { return folderOf(folder_, key); }, folder_);
  if (!step.reply.isEmpty()) client_.send(step.reply);
  if (step.outcome == FileReception::Outcome::Refused) print_(QStringLiteral("image file refused: ") + step.why);
  // Finished is checked here as well as in takePacket, since the reception may already end at its
  // announcement.
  if (step.outcome == FileReception::Outcome::Finished)
    print_(QStringLiteral("image file stored: %1/%2").arg(reception_.folderKey(), QFileInfo(reception_.path()).fileName()));
}

void StationImageFiles::reload() {
  // Only the Figura value of the image settings section is read back and printed.
  const QString config = QDir(folder_).filePath(QStringLiteral("config_c.ini"));
  print_(QStringLiteral("set-up reloaded: picture=") +
         ini::read(config, image::settingsSection(), QStringLiteral("Figura")));
}
