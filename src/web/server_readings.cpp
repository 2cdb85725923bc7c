/*
 * Adapts the running server core to the read-only ShopReadings interface the web page uses. The
 * constructor subscribes to the core's waiting-count and terminal-change signals, and
 * terminalChanged keeps per-terminal flags and a started-session count that terminals() and
 * sessionsStarted() later read. terminals() copies each grid row's cells, masks access codes when
 * the settings ask for it and maps the row colour to a page state. cashRegister() caches the
 * register's takings together with a RegisterStamp and sums them again only when that stamp has
 * changed.
 */
#include "web/server_readings.h"

#include "sessions/finished_connections.h"
#include "sessions/session_clock.h"
#include "sessions/terminal_grid_model.h"
#include "station_link/data_requests/data_requests.h"
#include "station_link/server.h"
#include "station_link/station_link.h"
#include "station_link/station_sessions.h"
#include "store/cash/cash_register.h"
#include "store/database/database.h"
#include "store/money.h"
#include "store/operators/operator_files.h"
#include "store/operators/operator_session.h"

namespace {

// Several colours collapse into one page state: SpecialScreen1 and SpecialScreen2 both give
// SpecialScreen, and Idle, Reset and any value outside the switch give Idle.
ShopReadings::Terminal::State stateOf(RowColour colour) {
  using State = ShopReadings::Terminal::State;
  switch (colour) {
    case RowColour::LinkDown: return State::Down;
    case RowColour::Busy: return State::Busy;
    case RowColour::CriticalCredit: return State::CriticalCredit;
    case RowColour::SpecialScreen1:
    case RowColour::SpecialScreen2: return State::SpecialScreen;
    case RowColour::Idle:
    case RowColour::Reset: break;
  }
  return State::Idle;
}

// What a hidden access code shows: nothing of the code, not even its length.
const QString kMaskedCode = QStringLiteral("******");

// The tables the register's state and takings are read from.
constexpr const char* kRegisterTables[] = {"Registro_Caixa", "Log", "Venda_Produtos", "Venda_Codigos"};

}  // namespace

// waiting_ changes only through the signal, so until the clock first reports a count,
// waitingCount() answers 0.
ServerReadings::ServerReadings(Server& server, QObject* parent) : QObject(parent), server_(server) {
  connect(&server_.sessions().sessionClock(), &SessionClock::waitingCountChanged, this,
          [this](int count) { waiting_ = count; });
  connect(&server_.stationLink(), &StationLink::terminalChanged, this, &ServerReadings::terminalChanged);
}

// Keeps, for each terminal, whether a session ran at its last change, and counts each start from
// these transitions.
void ServerReadings::terminalChanged(int t) {
  const TerminalTable& table = server_.stationLink().terminals();
  // An index outside the table is ignored, so seen_ is never grown for it.
  if (!table.valid(t)) return;
  // seen_ grows lazily to the table's count and never shrinks; entries start with running and
  // lostLink false.
  if (seen_.size() < size_t(table.count())) seen_.resize(size_t(table.count()));
  const TerminalRecord& r = table.record(t);
  Seen& seen = seen_[size_t(t)];
  const bool runs = r.sessionRuns(table.texts());
  const bool up = r.linkIsUp(table.texts());
  // A start is counted only on the step from not running to running. Three change signals in a row
  // for the same running session therefore add one, not three.
  if (runs && !seen.running) ++started_;
  // An idle station switched off is the shop's normal night; a session cut off is an alert.
  if (!up && seen.running) seen.lostLink = true;
  // A lost link stays flagged across later changes, even after the session stops running, until a
  // change reports the link up again.
  if (up) seen.lostLink = false;
  seen.running = runs;
}

std::vector<ShopReadings::Terminal> ServerReadings::terminals() const {
  const TerminalTable& table = server_.stationLink().terminals();
  TerminalGridModel& grid = server_.sessions().grid();
  const bool hide = server_.settings().hideAccessCodes();
  std::vector<Terminal> out;
  // The loop stops at the smaller of the table's count and the grid's row count, so a terminal the
  // grid has no row for yet is left out.
  for (int t = 0; t < table.count() && t < grid.rowCount(); ++t) {
    Terminal v;
    v.name = grid.cell(t, TerminalGridModel::Name);
    v.code = grid.cell(t, TerminalGridModel::Code);
    // An empty code or the placeholder "-" stays visible, so the page can still tell that no code
    // is in use.
    if (hide && !v.code.isEmpty() && v.code != QStringLiteral("-")) v.code = kMaskedCode;
    v.firstName = grid.cell(t, TerminalGridModel::FirstName);
    v.start = grid.cell(t, TerminalGridModel::Start);
    v.duration = grid.cell(t, TerminalGridModel::Duration);
    v.credit = grid.cell(t, TerminalGridModel::Credit);
    v.amount = grid.cell(t, TerminalGridModel::Amount);
    v.program = grid.cell(t, TerminalGridModel::Program);
    v.state = stateOf(TerminalGridModel::colourFor(table.record(t), table));
    // A terminal that has not signalled a change since the server started has no entry in seen_
    // and reports no lost link.
    v.lostLink = size_t(t) < seen_.size() && seen_[size_t(t)].lostLink;
    out.push_back(std::move(v));
  }
  return out;
}

ServerReadings::RegisterStamp ServerReadings::registerStamp() const {
  Database& db = server_.database();
  RegisterStamp stamp;
  stamp.current = server_.cash().current();
  // writes[i] pairs with kRegisterTables[i] by index; both hold four entries.
  for (size_t i = 0; i < stamp.writes.size(); ++i) stamp.writes[i] = db.rowWrites(kRegisterTables[i]);
  stamp.othersCommits = db.othersCommits();
  return stamp;
}

// The sums behind the takings read the register's rows through indexes, yet a page polled by
// many viewers would run them several times a second; they are read again only after a write.
ShopReadings::Register ServerReadings::cashRegister() const {
  const RegisterStamp stamp = registerStamp();
  // The cache is reused only when the register id, every table's write count and the other
  // connections' commit count all match the stored stamp.
  if (register_ && register_->first == stamp) return register_->second;
  CashRegister& cash = server_.cash();
  Register r;
  r.id = cash.current();
  // An id of zero or below means no register is current; the reading then stays closed with zero
  // takings.
  if (r.id > 0) {
    r.open = cash.Caixa_Aberto(r.id);
    const CashTotals takings = cash.takings(r.id);
    r.connections = takings.conexoesPagas;
    r.products = takings.produtosPagos;
    r.codes = takings.codigosPrePagos;
  }
  // The stamp taken before the sums is stored, including for the no-register case.
  register_.emplace(stamp, r);
  return r;
}

std::vector<ShopReadings::FinishedConnection> ServerReadings::finishedConnections() const {
  FinishedConnections& finished = server_.sessions().finished();
  std::vector<FinishedConnection> out;
  for (int row = 0; row < finished.rowCount(); ++row)
    out.push_back({finished.cell(row, FinishedConnections::Terminal), finished.cell(row, FinishedConnections::Identification)});
  return out;
}

QString ServerReadings::moneyText(double amount) const {
  // The currency symbol, one space, then the amount grouped with the shop's regional characters.
  return server_.settings().shownCurrencySymbol() + u' ' + money::formatGrouped(amount, server_.regional());
}

RoundTripHistogram ServerReadings::dataRequestRoundTrips() const { return server_.dataRequests().roundTrips(); }

std::optional<QByteArray> ServerReadings::administratorHash(const QString& name) const {
  const std::optional<OperatorFiles::Record> record = server_.operators().files().read(name);
  // An unknown name, a non-administrator and an empty hash all give nothing, so a caller cannot
  // tell these cases apart.
  if (!record || !record->administrator || record->hash.isEmpty()) return std::nullopt;
  return record->hash;
}

QString ServerReadings::text(const QString& section, const QString& key) const {
  return server_.language().text(section, key);  // language-keys: dynamic
}
