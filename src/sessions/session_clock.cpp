#include "sessions/session_clock.h"

#include <QElapsedTimer>
#include <QHash>
#include <algorithm>
#include <ctime>

#include "sessions/released_customers.h"
#include "sessions/session_control.h"
#include "sessions/session_ends.h"
#include "sessions/session_link.h"
#include "sessions/session_pricing.h"
#include "store/config/clock.h"
#include "store/database/database.h"
#include "store/money.h"

SessionClock::SessionClock(Database& db, SessionLink& link, SessionControl& control, SessionEnds& ends,
                           const SessionPricing& pricing, const Clock& clock, QObject* parent)
    : QObject(parent), db_(db), link_(link), control_(control), ends_(ends), pricing_(pricing), clock_(clock) {
  timer_.setObjectName(QStringLiteral("temp_conexao"));
  timer_.setInterval(kDefaultIntervalMs);
  connect(&timer_, &QTimer::timeout, this, &SessionClock::tick);
}

namespace {
// The CPU time this thread has used, in microseconds: unlike the wall clock, not inflated when
// other programs take the processor from the server.
qint64 threadCpuUs() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return qint64(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}
}  // namespace

void SessionClock::tick() {
  QElapsedTimer cost;
  cost.start();
  const qint64 cpuStart = threadCpuUs();
  // The waiting list.
  try {
    const int waiting = db_.scalar(QStringLiteral("Select Count(*) From Lista_Espera")).toInt();
    if (waiting != waiting_) Q_EMIT waitingCountChanged(waiting_ = waiting);
    // Retirar_Cliente_Liberado: a released customer or code that now runs leaves the list.
    if (released_customers::removeRunning(db_, link_.terminals()) > 0) Q_EMIT releasedCustomersChanged();
  } catch (const DatabaseError&) {
  }
  noticeSpecialScreens();
  Atualizar_Tabela_Terminando();
  if (!transferRunning_ || !transferRunning_()) Desconectar_Codigos_Duplos();
  const TerminalCounts c = link_.terminals().counts();
  if (c.running != counts_.running || c.idle != counts_.idle || c.down != counts_.down) {
    counts_ = c;
    Q_EMIT countersChanged(c.running, c.idle, c.down);
  }
  // A fifteenth of the room a tick: every terminal's credit is written once every kSnapshotTicks,
  // and no tick carries the whole room's writes.
  ends_.snapshotCredits(snapshotShare_, kSnapshotTicks);
  snapshotShare_ = (snapshotShare_ + 1) % kSnapshotTicks;
  if (++housekeeping_ >= kHousekeepingTicks) {
    housekeeping_ = 0;
    control_.Liberar_Codigos_Presos();
  }
  constexpr size_t kKeptCosts = 10000;
  const TickCost spent{cost.nsecsElapsed() / 1000, threadCpuUs() - cpuStart};
  if (costs_.size() < kKeptCosts) costs_.push_back(spent);
  else costs_[nextCost_++ % kKeptCosts] = spent;
}

void SessionClock::Atualizar_Tabela_Terminando() {
  const TerminalTable& table = link_.terminals();
  const StateTexts& s = table.texts();
  const RegionalFormat& regional = link_.regional();
  struct Candidate {
    int terminal;
    double credit;
  };
  std::vector<Candidate> candidates;
  for (int t = 0; t < table.count(); ++t) {
    const TerminalRecord& r = table.record(t);
    if (!r.sessionRuns(s) || r.Tipo_Codigo.compare(s.prepaidType, Qt::CaseInsensitive) != 0 || r.Online ||
        r.Pacote_Ativo)
      continue;
    const auto credit = SessionEnds::creditValue(r.Creditos, regional.decimal, regional.grouping);
    if (credit) candidates.push_back({t, *credit});
  }
  std::stable_sort(candidates.begin(), candidates.end(),
                   [](const Candidate& a, const Candidate& b) { return a.credit < b.credit; });
  std::vector<TerminatingModel::Row> rows;
  const QDateTime now = clock_.now();
  for (const Candidate& c : candidates) {
    if (int(rows.size()) >= terminatingRows_) break;
    const TerminalRecord& r = table.record(c.terminal);
    // Asked only of the rows about to be shown, so a tick asks a few customers, not the room.
    if (special_ && special_(r.Nome)) continue;
    const auto seconds = pricing_.secondsFor(c.credit, r.Servico, r.Nome, now);
    const QString time = seconds ? QStringLiteral("%1:%2").arg(*seconds / 3600, 2, 10, QLatin1Char('0'))
                                       .arg((*seconds / 60) % 60, 2, 10, QLatin1Char('0'))
                                 : noForecast_;
    rows.push_back({QString::number(rows.size() + 1) + QStringLiteral("º"), r.Identificacao,
                    money::formatPattern(c.credit, QStringLiteral("##,##0.00"), regional), time});
  }
  terminating_.setRows(std::move(rows));
}

void SessionClock::noticeSpecialScreens() {
  const TerminalTable& table = link_.terminals();
  for (int t = 0; t < table.count(); ++t) {
    if (table.record(t).Programa != table.texts().specialScreen1) {
      onSpecialScreen_.remove(t);
    } else if (!onSpecialScreen_.contains(t)) {
      onSpecialScreen_.insert(t);
      if (specialScreenSound_) specialScreenSound_();
    }
  }
}

void SessionClock::Desconectar_Codigos_Duplos() {
  const TerminalTable& table = link_.terminals();
  const StateTexts& s = table.texts();
  // A room whose codes and running states are those of the last look, which found no code run
  // twice, has none now either: most ticks stop here.
  std::vector<std::pair<QString, bool>> room;
  room.reserve(size_t(table.count()));
  for (int t = 0; t < table.count(); ++t) room.emplace_back(table.record(t).Codigo, table.record(t).sessionRuns(s));
  if (room == roomWithoutDuplicates_) return;
  QHash<QString, int> first;  // code in upper case -> the busy terminal that runs it
  // Each code and its upper case, made once a tick.
  std::vector<std::pair<QString, QString>> upper(size_t(table.count()));
  for (int t = 0; t < table.count(); ++t) {
    const TerminalRecord& r = table.record(t);
    if (r.Codigo.isEmpty() || r.Codigo == QStringLiteral("-")) continue;
    upper[size_t(t)] = {r.Codigo, r.Codigo.toUpper()};
    if (r.sessionRuns(s) && !first.contains(upper[size_t(t)].second)) first.insert(upper[size_t(t)].second, t);
  }
  bool ended = false;
  for (int t = 0; t < table.count(); ++t) {
    const QString& code = table.record(t).Codigo;  // read again: an end of use may have changed it
    if (code.isEmpty() || code == QStringLiteral("-")) continue;
    const QString key = code == upper[size_t(t)].first ? upper[size_t(t)].second : code.toUpper();
    const auto busy = first.constFind(key);
    if (busy != first.constEnd() && *busy != t) {
      control_.Desconectar(t, 0);
      ended = true;
    }
  }
  // A use told to end is looked at again at the next tick, until its station has let it go.
  roomWithoutDuplicates_ = ended ? decltype(room){} : std::move(room);
}
