/*
 * Builds the session parts over one station link and gives them the SessionLink view of it. The
 * constructor creates them in member order, so each part is built after the parts it takes by
 * reference, and later ones are reached through lambdas. CurrentPricing lets control and the clock
 * keep one pricing object while setPricing swaps what is behind it. start must follow the link's
 * regional set-up; stop halts the timers and then waits for the credit snapshots.
 */
#include "station_link/station_sessions.h"

#include "sessions/credit_snapshot_writer.h"
#include "sessions/finished_connections.h"
#include "sessions/session_clock.h"
#include "sessions/session_control.h"
#include "sessions/session_ends.h"
#include "sessions/session_pricing.h"
#include "sessions/session_transfer.h"
#include "sessions/timed_credit_queue.h"
#include "station_link/station_link.h"
#include "station_link/supervision/link_supervision.h"
#include "station_link/wire/cp1252.h"
#include "station_link/wire/messages.h"
#include "store/config/settings_cache.h"
#include "store/database/database.h"
#include "store/language/language_file.h"

namespace {

constexpr int kSnapshotWaitMs = 5000;

// The prices in use, whichever the server was handed last.
class CurrentPricing final : public SessionPricing {
 public:
  // Keeps a reference to the owning pointer, not to the object, so each call reaches whatever
  // pricing_ holds at that moment.
  explicit CurrentPricing(const std::unique_ptr<SessionPricing>& current) : current_(current) {}
  std::optional<double> firstStepPrice(const QString& service, const QString& customer,
                                       const QDateTime& now) const override {
    return current_->firstStepPrice(service, customer, now);
  }
  std::optional<qint64> secondsFor(double credit, const QString& service, const QString& customer,
                                   const QDateTime& now) const override {
    return current_->secondsFor(credit, service, customer, now);
  }

 private:
  const std::unique_ptr<SessionPricing>& current_;
};

}  // namespace

StationSessions::StationSessions(StationLink& link, Services services, QObject* parent)
    : QObject(parent),
      link_(link),
      services_(services),
      pricing_(std::make_unique<NoTariffPricing>()),
      currentPricing_(std::make_unique<CurrentPricing>(pricing_)),
      finished_(std::make_unique<FinishedConnections>(services.shop, services.clock)),
      control_(std::make_unique<SessionControl>(services.db, *this, services.clock, services.prompt, services.permissions,
                                                services.activity, services.language, *currentPricing_)),
      ends_(std::make_unique<SessionEnds>(services.db, *this, *finished_)),
      transfer_(std::make_unique<SessionTransfer>(*this, *control_, services.clock, services.prompt)),
      clock_(std::make_unique<SessionClock>(services.db, *this, *control_, *ends_, *currentPricing_, services.clock)),
      supervision_(std::make_unique<LinkSupervision>(link)),
      timed_(std::make_unique<TimedCreditQueue>(services.clock)),
      snapshotWriter_(std::make_unique<CreditSnapshotWriter>(services.db.path())) {
  // transfer_ is created after ends_, so ends_ reads the source through this lambda when it needs
  // it.
  ends_->setTransferSource([this] { return transfer_->source(); });
  // Credit snapshots are written on a connection of their own off the event loop: a tick never
  // waits for the disk.
  ends_->setSnapshotWriter([this, &db = services.db](SessionEnds::Spends spends) {
    // The regional format is read from the database at each write, not once at set-up.
    snapshotWriter_->write(std::move(spends), db.regionalFormat());
  });
  clock_->setTransferRunning([this] { return transfer_->running(); });
  // The grid shows one code while the record holds another; ends_ settles the session that was
  // shown.
  connect(&link_, &StationLink::sessionCodeChanged, this,
          [this](int t, const QString& code, const QString& name, const QString& nick) { ends_->codeChanged(t, code, name, nick); });
  // Reports from stations are routed to control and ends; the destructor clears both so the link
  // never calls into destroyed parts.
  link_.setSessionEffects([this](int t) { control_->Desconectar(t, 0); },
                          [this](int number, const QString& credit) { ends_->Gravar_Creditos(number, credit); });
}

StationSessions::~StationSessions() { link_.setSessionEffects({}, {}); }

void StationSessions::setPricing(std::unique_ptr<SessionPricing> pricing) {
  // A null pricing is ignored and the one in use stays.
  if (pricing) pricing_ = std::move(pricing);
}

void StationSessions::start(const TimerSettings& timers) {
  // Regional conventions are set first, because deleting old logs and recovering finished
  // connections depend on them.
  finished_->setRegional(link_.regional());
  finished_->Deletar_Log_Antigos();
  finished_->Recuperar_Log_Finalizadas();
  clock_->setNoForecastText(services_.language.text(QStringLiteral("frmprincipal_adm"), QStringLiteral("String5")));
  // Intervals and ping timing are set before the timers start.
  clock_->setInterval(timers.sessionClockMs);
  supervision_->setTiming(timers.pingMs, timers.answerLimit);
  clock_->start();
  supervision_->start();
  timed_->start();
}

void StationSessions::stop() {
  // The timers stop first so that no tick queues a new snapshot while the writer is drained.
  clock_->stop();
  supervision_->stop();
  timed_->stop();
  // The last credit snapshots reach the database before the server stops.
  snapshotWriter_->waitForDone(kSnapshotWaitMs);
}

TerminalTable& StationSessions::terminals() { return link_.terminals(); }
TerminalGridModel& StationSessions::grid() { return link_.grid(); }
TerminalFiles& StationSessions::terminalFiles() { return link_.terminalFiles(); }
const RegionalFormat& StationSessions::regional() const { return link_.regional(); }

bool StationSessions::canSend(int t) const {
  TerminalTable& table = link_.terminals();
  if (!table.valid(t)) return false;
  const int s = table.record(t).Indice_Conexao;
  // Sending needs a connection index within the pool's bounds whose socket is Connected.
  return s >= 0 && s <= link_.pool().SocketUBound() && link_.pool().State(s) == SocketPool::Connected;
}

// Messages are encoded as CP1252 and go through the link's guarded send.
void StationSessions::send(int t, const QString& message) { link_.Enviar_Seguro(t, cp1252::encode(message)); }

// The wire header is built as bytes and decoded back to a QString for the session parts.
QString StationSessions::identityHeader() const { return cp1252::decode(wire::identityHeader(link_.conventions())); }
QString StationSessions::currency() const { return link_.conventions().currency; }
QString StationSessions::datePattern() const { return link_.conventions().datePattern; }

bool StationSessions::sendCompleted(int t) const {
  TerminalTable& table = link_.terminals();
  // A terminal without a connection counts as done, so callers do not wait on it.
  if (!table.valid(t) || table.record(t).Indice_Conexao < 0) return true;
  // Only an Envio_Concluido of 255 on the connection counts as a completed send.
  return link_.connections().at(table.record(t).Indice_Conexao).Envio_Concluido == 255;
}
