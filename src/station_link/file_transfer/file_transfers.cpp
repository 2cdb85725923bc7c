/*
 * Runs the file transfers of every socket. Chunks routed here by socket reach a Link, made on
 * first use, that holds one FileReception and a queue of FileSending machines, of which only the
 * front one runs. Each step restarts a single-shot timer, whose timeout writes an error or drops
 * the reception. Progress is mirrored into the connection flags and, when the socket's tag names a
 * valid terminal, into the terminal table. Tariff sends record the version received in
 * TariffRecords, which is flushed in batches.
 */
#include "station_link/file_transfer/file_transfers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTimer>

#include "charging/tariffs/tariff_file.h"
#include "charging/tariffs/tariff_records.h"
#include "sessions/terminal_table.h"
#include "station_link/connection_flags.h"
#include "station_link/file_transfer/transfer_messages.h"
#include "station_link/info_log.h"
#include "station_link/socket_pool.h"
#include "station_link/wire/elements.h"
#include "store/config/shop_folder.h"

namespace {
constexpr int kRecordsFlushMs = 200;
}  // namespace

FileTransfers::FileTransfers(const ShopFolder& shop, SocketPool& pool, ConnectionTable& connections,
                             TerminalTable& terminals, const InfoLog& log, QObject* parent)
    : QObject(parent),
      shop_(shop),
      pool_(pool),
      connections_(connections),
      terminals_(terminals),
      log_(log),
      records_(shop.root(), true),
      recordsFlush_(new QTimer(this)) {
  // Records of files sent are written together, a moment after the first one.
  recordsFlush_->setSingleShot(true);
  recordsFlush_->setInterval(kRecordsFlushMs);
  // Records made within kRecordsFlushMs of the first one are written by a single flush.
  connect(recordsFlush_, &QTimer::timeout, this, [this] { records_.flush(); });
}

// Records still waiting for the timer are written before the object goes.
FileTransfers::~FileTransfers() { records_.flush(); }

QString FileTransfers::folderOf(const QString& key) const {
  if (key.isEmpty() || key == QStringLiteral("Dir_Aplicativo")) return shop_.root();
  QString sub;
  if (key == QStringLiteral("Dir_Imagem")) sub = QStringLiteral("Imagem");
  // Not the shop's system/ folder: it holds the operators' files and activity logs.
  else if (key == QStringLiteral("Dir_Sistema")) sub = QStringLiteral("Sistema");
  else if (key == QStringLiteral("Dir_Windows")) sub = QStringLiteral("Windows");
  else return {};
  // A missing subfolder is created before its path is returned.
  QDir(shop_.root()).mkpath(sub);
  return shop_.file(sub);
}

FileTransfers::Link& FileTransfers::link(int s) {
  // Made on first use and kept for the socket afterwards, even after the link ends; both timers
  // are children of this object.
  auto& l = links_[s];
  if (!l) {
    l = std::make_unique<Link>();
    l->sendTimer = new QTimer(this);
    l->receiveTimer = new QTimer(this);
    for (QTimer* t : {l->sendTimer, l->receiveTimer}) t->setSingleShot(true);
    // A send with no answer: the station is told to drop the file, and the next queued send
    // starts.
    connect(l->sendTimer, &QTimer::timeout, this, [this, s] {
      log_.line(log_.time() + QStringLiteral(" - %1 - Envio de arquivo sem resposta").arg(s));
      write(s, transfer::kError);  // the station drops what it has
      endSend(s, false);
    });
    connect(l->receiveTimer, &QTimer::timeout, this, [this, s] {
      log_.line(log_.time() + QStringLiteral(" - %1 - Recepção de arquivo sem resposta").arg(s));
      endReception(s);
      Q_EMIT receptionFailed(s);
    });
  }
  return *l;
}

bool FileTransfers::serversOwnFile(const transfer::Announcement& a) const {
  // Only the shop folder itself holds them; a name that lands there may not replace them.
  const QString folder = folderOf(a.folder);
  // A key that resolves to an existing folder other than the shop folder is allowed. An unknown
  // key or a missing folder is checked too, because FileReception falls back to the shop folder
  // then.
  if (!folder.isEmpty() && folder != shop_.root() && QFileInfo(folder).isDir()) return false;
  static const QRegularExpression own(
      QStringLiteral("^(config\\.ini|server\\.inf|inftarifa\\.ini|inf\\.rcb|log_adm\\.dat|t_.*\\.dat|.*\\.db(-wal|-shm|-journal)?)$"),
      QRegularExpression::CaseInsensitiveOption);
  // The name is trimmed before matching, so trailing spaces do not hide a name such as config.ini.
  return own.match(a.name.trimmed()).hasMatch();
}

bool FileTransfers::sending(int s) const {
  const auto it = links_.find(s);
  return it != links_.end() && !it->second->sends.empty();
}

bool FileTransfers::receiving(int s) const {
  const auto it = links_.find(s);
  return it != links_.end() && it->second->reception.active();
}

void FileTransfers::write(int s, const QByteArray& bytes) {
  if (pool_.State(s) != SocketPool::Connected) return;
  connections_.at(s).Envio_Concluido = 0;
  pool_.Send(s, bytes);
}

// A transfer is no silence: the link supervision sees the station as alive.
void FileTransfers::keepAlive(int s) {
  connections_.at(s).Tentativas_Ping = 0;
  bool ok = false;
  // The socket's tag is read as a terminal index; when it is not a number or not a valid index,
  // only the connection flags are reset.
  const int t = pool_.TagValor(s).toInt(&ok);
  if (ok && terminals_.valid(t)) {
    terminals_.record(t).Pronto = 255;
    terminals_.link(t).Contador_Ping = 0;
  }
}

bool FileTransfers::queue(int s, const QString& destName, const QString& destFolder, QByteArray content,
                          int packetSize, std::function<void(bool)> done) {
  if (pool_.State(s) != SocketPool::Connected) return false;
  Link& l = link(s);
  l.sends.push_back(Send{std::make_unique<FileSending>(destName, destFolder, std::move(content), packetSize),
                         std::move(done)});
  // Only a send that finds the queue empty starts now; later ones wait for endSend() to start them
  // in turn.
  if (l.sends.size() == 1) startNext(s);
  return true;
}

void FileTransfers::startNext(int s) {
  Link& l = link(s);
  if (l.sends.empty()) return;
  ConnectionFlags& f = connections_.at(s);
  f.Enviando_Arquivo = 255;
  f.Arquivo_Aberto_Estacao = 0;
  f.Arquivo_Finalizado = 0;
  write(s, l.sends.front().machine->start());
  l.sendTimer->start(stepTimeoutMs_);
}

bool FileTransfers::Enviar_Arquivo(int s, const QString& fileName, const QString& sourceFolder, const QString& destName,
                                   const QString& destFolder, int packetSize) {
  QString folder = folderOf(sourceFolder);
  if (folder.isEmpty()) folder = sourceFolder;
  QFile file(QDir(folder).filePath(fileName));
  if (!file.open(QIODevice::ReadOnly)) return false;
  // Without a destination name, the file name part of the source is used; for example,
  // Imagem/a.bmp becomes a.bmp.
  const QString name = destName.isEmpty() ? QFileInfo(fileName).fileName() : destName;
  return queue(s, name, destFolder, file.readAll(), packetSize, nullptr);
}

bool FileTransfers::Enviar_Arquivo_Tarifa(int t, int s, const QString& masterPath) {
  const QFileInfo info(masterPath);
  if (!info.exists() || tariff_file::count(masterPath) < 1) return false;
  // The content is taken now: an edit while the file travels does not mix two versions, and
  // the version recorded is the one sent.
  QFile file(masterPath);
  if (!file.open(QIODevice::ReadOnly)) return false;
  const QDateTime version = info.lastModified();
  const QString name = info.fileName();
  return queue(s, name, QStringLiteral("Dir_Aplicativo"), file.readAll(), transfer::kTariffPacket,
               [this, t, name, version](bool ok) {
                 // Only a confirmed end records the version, under index t + 1; a failed or
                 // dropped send leaves the record as it was.
                 if (!ok) return;
                 records_.record(t + 1, name, version);
                 // A running flush timer is not restarted, so a burst of confirmations is written
                 // 200 ms after the first one.
                 if (!recordsFlush_->isActive()) recordsFlush_->start();
               });
}

int FileTransfers::Tarifa_Atualizada(int t, const QString& serverFile, const QByteArray& sizeS,
                                     const QByteArray& sizeD) const {
  // A date file is compared with the size of the station's date file, a weekday file with its
  // weekday file.
  static const QRegularExpression dated(QStringLiteral("_\\d\\d-\\d\\d-\\d{4}\\.dat$"));
  // For example, a name ending in _05-03-2024.dat is compared with sizeD, and any other name with
  // sizeS.
  const QByteArray reported = dated.match(serverFile).hasMatch() ? sizeD : sizeS;
  bool ok = false;
  const qint64 size = wire::trimmed(reported).toLongLong(&ok);
  // A reported size that is not a number counts as stale (0).
  if (!ok) return 0;
  return records_.current(t + 1, serverFile, size);
}

void FileTransfers::onChunk(int s, const QByteArray& chunk) {
  const auto it = links_.find(s);
  if (it == links_.end()) return;
  Link& l = *it->second;
  // An error ends a running reception, and the same chunk still goes on to the front send below,
  // which fails on it too.
  if (l.reception.active() && wire::element(chunk, "error_file")) {
    endReception(s);
    Q_EMIT receptionFailed(s);
  }
  if (l.sends.empty()) return;
  FileSending& m = *l.sends.front().machine;
  const FileSending::Step step = m.onChunk(chunk);
  // A chunk that moves nothing on neither refreshes the link nor restarts the step timer.
  if (!step.changed) return;
  keepAlive(s);
  if (!step.send.isEmpty()) write(s, step.send);
  Q_EMIT progress(s, m.percent(), true);
  // Done counts as success and Failed as failure; otherwise the timer waits for the next
  // confirmation.
  if (m.finished()) endSend(s, m.state() == FileSending::State::Done);
  else l.sendTimer->start(stepTimeoutMs_);
}

void FileTransfers::endSend(int s, bool ok, bool next) {
  Link& l = link(s);
  l.sendTimer->stop();
  if (l.sends.empty()) return;
  // The send is taken off the queue before its callback and signal run, so both see it gone from
  // the queue.
  Send done = std::move(l.sends.front());
  l.sends.pop_front();
  ConnectionFlags& f = connections_.at(s);
  f.Enviando_Arquivo = 0;
  f.Arquivo_Finalizado = 255;
  if (!ok) f.Estado_Arquivo = QStringLiteral("Error_File");
  if (done.done) done.done(ok);
  Q_EMIT sendFinished(s, done.machine->destName(), ok);
  // next is false only when called from onLinkEnded(), so a closed link starts nothing.
  if (next) startNext(s);
}

void FileTransfers::Receber_Arquivo(int s, const QByteArray& text) {
  Link& l = link(s);
  ConnectionFlags& f = connections_.at(s);
  bool ok = false;
  const int tag = pool_.TagValor(s).toInt(&ok);
  // t is -1 when the tag names no valid terminal, so the terminal table is left alone.
  const int t = ok && terminals_.valid(tag) ? tag : -1;
  FileReception::Step step;
  // Checked before announce(), so refusing an own file leaves a reception already running on this
  // socket untouched, whereas announce() would cancel it.
  if (wire::hasPair(text, "enviar_arquivo") && serversOwnFile(transfer::readAnnouncement(text))) {
    step = {FileReception::Outcome::Refused, transfer::kError,
            QStringLiteral("the server's own file: ") + transfer::readAnnouncement(text).name};
    log_.line(log_.time() + QStringLiteral(" - %1 - Arquivo recusado: ").arg(s) + step.why);
  } else if (wire::hasPair(text, "enviar_arquivo")) {
    step = l.reception.announce(text, [this](const QString& key) { return folderOf(key); }, shop_.root());
    if (step.outcome == FileReception::Outcome::Refused)
      log_.line(log_.time() + QStringLiteral(" - %1 - Arquivo recusado: ").arg(s) + step.why);
    if (step.outcome == FileReception::Outcome::Opened) {
      f.Recebendo_Arquivo = 255;
      f.Estado_Arquivo = QFileInfo(l.reception.path()).fileName();
      if (t >= 0) terminals_.link(t).Arquivo_Recebido = s;
      l.receiveTimer->start(stepTimeoutMs_);
    }
    // announce() itself commits a zero-size file, so no content follows and no timer starts.
    if (step.outcome == FileReception::Outcome::Finished)  // an empty file
      Q_EMIT fileReceived(s, l.reception.path(), l.reception.folderKey());
  } else {
    const QString key = l.reception.folderKey();
    const QString path = l.reception.path();
    // Text that is not an announcement is taken as packet content; with no open file or empty text
    // the step is Ignored.
    step = l.reception.content(text);
    if (step.outcome == FileReception::Outcome::Stored) {
      l.receiveTimer->start(stepTimeoutMs_);
      Q_EMIT progress(s, l.reception.percent(), false);
    } else if (step.outcome == FileReception::Outcome::Finished) {
      endReception(s);
      Q_EMIT progress(s, 100, false);
      Q_EMIT fileReceived(s, path, key);
    } else if (step.outcome == FileReception::Outcome::Refused) {
      endReception(s);
      Q_EMIT receptionFailed(s);
    }
  }
  // An ignored chunk neither counts as activity nor gets an answer.
  if (step.outcome != FileReception::Outcome::Ignored) keepAlive(s);
  if (!step.reply.isEmpty()) write(s, step.reply);
}

void FileTransfers::endReception(int s) {
  Link& l = link(s);
  l.receiveTimer->stop();
  l.reception.cancel();
  connections_.at(s).Recebendo_Arquivo = 0;
  bool ok = false;
  const int t = pool_.TagValor(s).toInt(&ok);
  // Arquivo_Recebido is cleared only while it still points at this socket, so another socket's
  // reception on the same terminal is kept.
  if (ok && terminals_.valid(t) && terminals_.link(t).Arquivo_Recebido == s) terminals_.link(t).Arquivo_Recebido = -1;
}

void FileTransfers::closeReceivedFile(int fileNumber) {
  if (receiving(fileNumber)) {
    endReception(fileNumber);
    Q_EMIT receptionFailed(fileNumber);
  }
}

void FileTransfers::onLinkEnded(int s) {
  const auto it = links_.find(s);
  if (it == links_.end()) return;
  if (it->second->reception.active()) {
    endReception(s);
    Q_EMIT receptionFailed(s);
  }
  while (!it->second->sends.empty()) endSend(s, false, false);
}
