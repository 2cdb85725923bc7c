/*
 * Keeps the station's tariff files current. Once the server's greeting names a language and date
 * pattern, a TariffFolder is built; sync() queues every non-empty service, and askNext() sends one
 * inftarifa query at a time with the local sizes of today's weekday and dated files. onChunk
 * answers for the front service: "1" means current; otherwise it asks for Arq_Tarifa and drives
 * the FileReception until the file is stored, refused or missing. Every outcome goes through
 * done(), which pops the front and asks the next. A single-shot timer skips a step that gets no
 * answer, and an empty queue emits synced and runs the pending callback once.
 */
#include "station/station_tariffs.h"

#include <QDir>
#include <QFileInfo>
#include <QTimer>
#include <utility>

#include "station/station_client.h"
#include "station_link/file_transfer/transfer_messages.h"
#include "station_link/wire/cp1252.h"
#include "station_link/wire/elements.h"
#include "charging/pricing/time_text.h"
#include "store/language/language_file.h"

namespace {

QByteArray e(const char* tag, const QString& value) { return wire::wrap(tag, cp1252::encode(value)); }

}  // namespace

StationTariffs::StationTariffs(StationClient& client, QString folder, QString languages, Print print, QObject* parent)
    : QObject(parent), client_(client), dir_(std::move(folder)), languages_(std::move(languages)),
      print_(std::move(print)), timer_(new QTimer(this)) {
  // Creates the folder before any file is stored in it or sized.
  QDir().mkpath(dir_);
  timer_->setSingleShot(true);
  timer_->setInterval(transfer::kStepTimeoutMs);
  // A step with no answer cancels the reception and skips the front service, so one silence does
  // not stall the rest.
  connect(timer_, &QTimer::timeout, this, [this] {
    reception_.cancel();
    done(QStringLiteral("tariff check timed out: ") + pending_.front());
  });
  connect(&client_, &StationClient::greetingReceived, this, &StationTariffs::onGreeting);
  connect(&client_, &StationClient::chunkReceived, this, &StationTariffs::onChunk);
}

void StationTariffs::onGreeting() {
  const GreetingInfo& g = client_.greeting();
  // Rebuilt on each greeting, from that greeting's language and whether its date pattern puts the
  // day before the month.
  folder_.emplace(dir_, TariffNames::fromLanguage(Language(languages_, g.language),
                                                  time_text::dayBeforeMonth(g.datePattern)));
}

qint64 StationTariffs::sizeOf(const QString& fileName) const {
  const QFileInfo info(folder_->path(fileName));
  // A missing file counts as size 0.
  return info.exists() ? info.size() : 0;
}

void StationTariffs::sync(std::function<void()> then) {
  // A null callback keeps one already waiting, so a resync triggered by the server does not lose a
  // pending login.
  if (then) then_ = std::move(then);
  if (!folder_) {
    // Before the greeting there is no folder: the callback runs at once, and exchange clears it so
    // it runs only once.
    if (auto t = std::exchange(then_, nullptr)) t();
    return;
  }
  reception_.cancel();
  pending_.clear();
  for (const QString& service : folder_->names().services)
    if (!service.isEmpty()) pending_.push_back(service);
  askNext();
}

void StationTariffs::askNext() {
  fetching_ = false;
  if (pending_.empty()) {
    timer_->stop();
    print_(QStringLiteral("tariffs current"));
    Q_EMIT synced();
    // Clearing the callback before calling it keeps it to one run even if it starts another sync.
    if (auto t = std::exchange(then_, nullptr)) t();
    return;
  }
  const QString& service = pending_.front();
  const QDate today = QDate::currentDate();
  const TariffNames& n = folder_->names();
  const QString day = n.days[size_t(TariffNames::dayIndex(today))];
  client_.send(wire::wrap("inftarifa", e("Serv_T", service) + e("Dia_T", n.dateText(today)) + e("Dia_S", day) +
                                           e("Tam_S", QString::number(sizeOf(TariffNames::weekdayFile(service, day)))) +
                                           e("Tam_D", QString::number(sizeOf(n.dateFile(service, today))))));
  timer_->start();
}

void StationTariffs::done(const QString& line) {
  print_(line);
  // Pops the finished service before asking for the next one.
  if (!pending_.empty()) pending_.pop_front();
  askNext();
}

void StationTariffs::drop() {
  reception_.cancel();
  // Removes only files matching T_*.dat in the station's folder.
  for (const QString& f : QDir(dir_).entryList({QStringLiteral("T_*.dat")}, QDir::Files)) QFile::remove(dir_ + u'/' + f);
  print_(QStringLiteral("tariffs dropped"));
}

void StationTariffs::onChunk(const QByteArray& chunk) {
  if (wire::element(chunk, "deletartarifas")) {
    drop();
    // Fetches again with no new callback, keeping any one already waiting.
    sync();
    return;
  }
  // Chunks that arrive outside a sync, or before the greeting, are ignored.
  if (pending_.empty() || !folder_) return;
  const QString service = pending_.front();
  if (!fetching_) {
    const auto answer = wire::element(chunk, "inftarifa");
    if (!answer) return;
    if (wire::trimmed(*answer) == "1") {
      done(QStringLiteral("tariff current: ") + service);
      return;
    }
    fetching_ = true;
    const QDate today = QDate::currentDate();
    const TariffNames& n = folder_->names();
    client_.send(wire::wrap("Arq_Tarifa", e("Serv_T", service) + e("Dia_T", n.dateText(today)) +
                                              e("Dia_S", n.days[size_t(TariffNames::dayIndex(today))])));
    timer_->start();
    return;
  }
  FileReception::Step step;
  if (wire::hasPair(chunk, "enviar_arquivo")) {
    step = reception_.announce(chunk, [this](const QString&) { return dir_; }, dir_);
  } else if (const auto content = wire::element(chunk, "conteudo_arq"); content && reception_.active()) {
    step = reception_.content(*content);
  } else if (wire::element(chunk, "error_file")) {
    reception_.cancel();
    done(QStringLiteral("tariff file missing: ") + service);
    return;
  }
  if (!step.reply.isEmpty()) client_.send(step.reply);
  if (step.outcome == FileReception::Outcome::Refused) {
    done(QStringLiteral("tariff file refused: ") + step.why);
  } else if (step.outcome == FileReception::Outcome::Finished) {
    done(QStringLiteral("tariff file stored: ") + QFileInfo(reception_.path()).fileName());
  } else if (step.outcome != FileReception::Outcome::Ignored) {
    timer_->start();
  }
}
