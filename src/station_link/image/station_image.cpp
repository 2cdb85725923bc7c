#include "station_link/image/station_image.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include "charging/tariffs/tariff_names.h"
#include "station_link/file_transfer/file_transfers.h"
#include "station_link/server.h"
#include "station_link/station_link.h"
#include "store/config/ini_file.h"
#include "store/config/shop_folder.h"
#include "store/language/language_file.h"
#include "store/prompt/operator_prompt.h"

namespace {
const QString kSection = QStringLiteral("frmimagem");
const QString kImageFolder = QStringLiteral("Dir_Imagem");
}  // namespace

StationImage::StationImage(Server& server, QObject* parent)
    : QObject(parent), server_(server), startLimit_(new QTimer(this)) {
  startLimit_->setSingleShot(true);
  connect(startLimit_, &QTimer::timeout, this, &StationImage::onStartLimit);
  StationLink& link = server_.stationLink();
  FileTransfers& transfers = link.fileTransfers();
  connect(&transfers, &FileTransfers::progress, this, &StationImage::onProgress);
  connect(&transfers, &FileTransfers::fileReceived, this,
          [this](int s, const QString& path, const QString&) { onReceived(s, path); });
  connect(&transfers, &FileTransfers::receptionFailed, this, &StationImage::onReceptionFailed);
  connect(&transfers, &FileTransfers::sendFinished, this, &StationImage::onSendFinished);
  connect(&link, &StationLink::terminalChanged, this, &StationImage::onTerminalChanged);
}

StationImage::~StationImage() = default;

QString StationImage::folder() const { return server_.stationLink().fileTransfers().folderOf(kImageFolder); }

// The terminal table's own texts, not copies: a change of language changes both together.
QString StationImage::allTerminalsText() const { return server_.stationLink().terminals().texts().allTerminals; }

bool StationImage::linkUp(int t) const {
  const TerminalTable& table = server_.stationLink().terminals();
  return table.valid(t) && table.record(t).Estado_Link == table.texts().linkUp;
}

bool StationImage::inUse(int t) const {
  const TerminalTable& table = server_.stationLink().terminals();
  return table.valid(t) && table.record(t).Status_Texto == table.texts().sessionRunning;
}

QString StationImage::name(int t) const {
  const TerminalTable& table = server_.stationLink().terminals();
  return table.valid(t) ? table.record(t).Identificacao : QString();
}

int StationImage::socketOf(int t) const {
  StationLink& link = server_.stationLink();
  if (!link.terminals().valid(t)) return -1;
  const int s = link.terminals().record(t).Indice_Conexao;
  SocketPool& pool = link.pool();
  return s >= 0 && s <= pool.SocketUBound() && pool.State(s) == SocketPool::Connected ? s : -1;
}

QString StationImage::text(const QString& key) const { return server_.language().text(kSection, key); }

void StationImage::later(int ms, void (StationImage::*step)()) { QTimer::singleShot(ms, this, step); }

void StationImage::refuse(const QString& key) {
  server_.prompt().tell(PromptMessage(kSection, key).withTitle(QStringLiteral("MsgBox1_4")).withIcon(PromptIcon::Warning));
}

void StationImage::refuseLinkDown(int t) {
  // The terminal's name follows the text.
  server_.prompt().tell(PromptMessage(kSection, QStringLiteral("MsgBox5"))
                            .thenText(name(t))
                            .withTitle(QStringLiteral("MsgBox1_4"))
                            .withIcon(PromptIcon::Warning));
}

bool StationImage::apply(int origin, int destination, const image::Choice& choice) {
  if (running()) return false;
  if (origin != kNoTerminal && origin == destination) return refuse(QStringLiteral("MsgBox3")), false;
  if (!choice.anyFiles()) return refuse(QStringLiteral("MsgBox4")), false;
  if (origin == kNoTerminal) return refuse(QStringLiteral("MsgBox8")), false;
  if (!linkUp(origin)) return refuseLinkDown(origin), false;
  // A single destination is checked before anything is collected: a refusal then costs nothing.
  if (destination == kNoTerminal) return refuse(QStringLiteral("MsgBox9")), false;
  if (destination != kAllTerminals && !linkUp(destination)) return refuseLinkDown(destination), false;

  const TariffNames names = TariffNames::fromLanguage(server_.language(), true);
  items_ = image::items(choice, server_.language().fileName(), names.days);
  plan_.clear();
  origin_ = origin;
  toAll_ = destination == kAllTerminals;
  destinations_.clear();
  if (toAll_) {
    for (int t = 0; t < server_.stationLink().terminals().count(); ++t)
      if (t != origin && !name(t).isEmpty()) destinations_.push_back(t);
  } else {
    destinations_.push_back(destination);
  }
  prepareFolder();
  phase_ = Phase::Collecting;
  index_ = 0;
  collectNext();
  return true;
}

void StationImage::prepareFolder() {
  QDir dir(folder());
  for (const QString& f : dir.entryList(QDir::Files | QDir::Hidden)) dir.remove(f);
}

// Criar_Imagem: one item at a time; a picture's name is read from its INI file, collected
// before it.
void StationImage::collectNext() {
  while (index_ < items_.size()) {
    image::Item item = items_[index_];
    if (item.picture) {
      const QString value = ini::read(QDir(folder()).filePath(item.picture->iniFile), image::settingsSection(),
                                      item.picture->key);
      const std::optional<QString> file = image::pictureFileName(value);
      if (file && file->isEmpty()) {  // no picture of that kind: nothing asked, nothing deleted
        ++index_;
        continue;
      }
      if (!file) {
        Q_EMIT status(text(QStringLiteral("String7")) + value);
        plan_.push_back(Planned{item, false});
        ++index_;
        continue;
      }
      item.file = *file;
    }
    plan_.push_back(Planned{item, true});
    Q_EMIT status(text(QStringLiteral("String1")) + item.file);
    Q_EMIT progress(int(index_) + 1, int(items_.size()));
    collectSocket_ = socketOf(origin_);
    if (collectSocket_ < 0) {
      collected(false);
      continue;
    }
    server_.stationLink().connections().at(collectSocket_).Estado_Arquivo.clear();
    server_.stationLink().Enviar_Seguro(origin_, image::collectRequest(item));
    waitingFile_ = true;
    startLimit_->start(timing_.startLimitMs);
    return;
  }
  later(timing_.afterCollectMs, &StationImage::nextDestination);
}

// The current item arrived (or not); the next one goes once the transfer's last answer is out.
void StationImage::collected(bool ok) {
  const bool waited = waitingFile_;
  waitingFile_ = false;
  startLimit_->stop();
  if (!ok) Q_EMIT status(text(QStringLiteral("String8")) + plan_.back().item.file);
  ++index_;
  if (waited) later(0, &StationImage::collectNext);
}

void StationImage::onStartLimit() {
  if (!waitingFile_) return;
  // Once begun, the reception runs to its end (its own step limit bounds it).
  if (server_.stationLink().fileTransfers().receiving(collectSocket_)) return;
  collected(false);
}

void StationImage::onProgress(int s, int, bool sending) {
  if (!sending && waitingFile_ && s == collectSocket_) startLimit_->stop();
}

void StationImage::onReceived(int s, const QString& path) {
  if (!waitingFile_ || s != collectSocket_) return;
  // Only the file asked for, in the image folder itself, is part of the image.
  const QFileInfo file(path);
  if (QDir(file.absolutePath()) == QDir(folder()) && file.fileName() == plan_.back().item.file) {
    collected(true);
    return;
  }
  startLimit_->start(timing_.startLimitMs);  // something else arrived: the item is still awaited
}

void StationImage::onReceptionFailed(int s) {
  if (waitingFile_ && s == collectSocket_) collected(false);
}

void StationImage::onTerminalChanged(int t) {
  if (!waitingFile_ || t != origin_) return;
  // "<error_file>" from the origin, or its link gone: the item is left out at once.
  const bool error = server_.stationLink().connections().at(collectSocket_).Estado_Arquivo == QStringLiteral("Error_File");
  if (error || socketOf(origin_) != collectSocket_) collected(false);
}

// Enviar_Imagem for each destination in turn.
void StationImage::nextDestination() {
  phase_ = Phase::Distributing;
  while (!destinations_.empty()) {
    const int t = destinations_.front();
    destinations_.pop_front();
    const bool down = !linkUp(t) || socketOf(t) < 0;
    if (toAll_ && (down || inUse(t))) {
      Q_EMIT status(name(t) + text(down ? QStringLiteral("String4") : QStringLiteral("String5")));
      later(timing_.skipMs, &StationImage::nextDestination);
      return;
    }
    destination_ = t;
    destinationFailed_ = false;
    index_ = 0;
    sendNext();
    return;
  }
  finish();
}

void StationImage::sendNext() {
  StationLink& link = server_.stationLink();
  while (index_ < plan_.size()) {
    const Planned& p = plan_[index_];
    Q_EMIT status(text(QStringLiteral("String2")) + (p.named ? p.item.file : p.item.stationFolder) +
                  text(QStringLiteral("String3")) + name(destination_));
    Q_EMIT progress(int(index_) + 1, int(plan_.size()));
    const int s = socketOf(destination_);
    if (s < 0) {  // the destination went away: the rest of its items are skipped
      destinationEnded(false);
      return;
    }
    ConnectionFlags& f = link.connections().at(s);
    f.Estado_Arquivo.clear();
    f.Arquivo_Finalizado = f.Arquivo_Aberto_Estacao = f.Pacote_Confirmado = 0;
    link.pool().Send(s, p.item.deletion);
    const bool present = p.named && QFileInfo::exists(QDir(folder()).filePath(p.item.file));
    if (present && link.fileTransfers().Enviar_Arquivo(s, p.item.file, kImageFolder, p.item.file,
                                                       p.item.stationFolder, packetSize_)) {
      sendSocket_ = s;
      sending_ = p.item.file;
      return;
    }
    if (present) destinationFailed_ = true;
    ++index_;
  }
  link.Enviar_Seguro(destination_, image::kReload);
  destinationEnded(!destinationFailed_);
}

void StationImage::onSendFinished(int s, const QString& destName, bool ok) {
  if (phase_ != Phase::Distributing || sending_.isEmpty() || s != sendSocket_ || destName != sending_) return;
  sending_.clear();
  sendSocket_ = -1;
  if (!ok) {
    destinationFailed_ = true;
    // A link that dropped ends this destination; a file the station refused only that item.
    if (socketOf(destination_) < 0) {
      destinationEnded(false);
      return;
    }
  }
  ++index_;
  later(0, &StationImage::sendNext);
}

void StationImage::destinationEnded(bool ok) {
  const int t = destination_;
  destination_ = kNoTerminal;
  Q_EMIT status(ok ? text(QStringLiteral("MsgBox2")) + name(t) + u'!' : text(QStringLiteral("String6")) + name(t));
  Q_EMIT destinationDone(t, ok);
  later(toAll_ ? timing_.afterSendMs : 0, &StationImage::nextDestination);
}

void StationImage::finish() {
  phase_ = Phase::Idle;
  origin_ = kNoTerminal;
  Q_EMIT finished();
}
