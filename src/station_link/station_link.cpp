/*
 * Ties the socket pool to the table of terminals. Iniciar_Servidor rebuilds the terminals from the
 * Computadores rows, and each accepted socket is then bound to a terminal through the pool's tag.
 * Received chunks lose their data requests first, file packets are held until they close, and what
 * is left goes to the dispatcher and the file transfers before the terminal's grid row is
 * refreshed. Refreshed rows whose watched cells changed are queued in unsavedTerminals_ and
 * written to terminal files in batches by two single-shot timers. Iniciar_Servidor reads the
 * database through the pointer that attach sets, so attach must be called before it.
 */
#include "station_link/station_link.h"

#include <array>
#include <utility>

#include <QHostAddress>
#include <QLocale>
#include <QDeadlineTimer>
#include <QTimer>

#include "sessions/released_customers.h"
#include "station_link/this_computer.h"
#include "station_link/wire/cp1252.h"
#include "station_link/wire/elements.h"
#include "store/config/clock.h"
#include "store/config/ini_file.h"
#include "store/config/shop_folder.h"
#include "store/database/database.h"
#include "store/language/language_file.h"
#include "store/prompt/operator_prompt.h"

namespace {

// Section name in the server .inf file, shared by writeServerInf and Iniciar_Servidor.
const QString kServidor = QStringLiteral("Servidor");
constexpr int kMaxTerminals = 255;  // the terminal count is an 8-bit number
// Upper bound on how long Fechar_Sockets polls for the sockets to finish closing before it moves
// on.
constexpr int kShutdownWaitMs = 1000;

// The server row's address, blanks removed, is a dotted IPv4 address.
bool isIPv4(QString address) {
  QHostAddress a;
  return a.setAddress(address.remove(u' ')) && a.protocol() == QAbstractSocket::IPv4Protocol;
}

}  // namespace

StationLink::StationLink(const ShopFolder& shop, const Clock& clock, OperatorPrompt& prompt, QObject* parent)
    : QObject(parent),
      shop_(shop),
      clock_(clock),
      prompt_(prompt),
      log_(shop.file(QStringLiteral("Log_ADM.dat")), clock),
      pool_(log_),
      files_(shop, clock, [this](const QString& code) { return newestOpenLogRow(code); }),
      dispatcher_(terminals_, connections_, *this, clock),
      transfers_(shop, pool_, connections_, terminals_, log_) {
  connect(this, &StationLink::fileContentReceived, &transfers_, &FileTransfers::Receber_Arquivo);
  // The pool emits terminalMapped inside acceptOne before it emits NewConnection, so
  // Indice_Conexao is already set when onNewConnection builds the greeting.
  connect(&pool_, &SocketPool::terminalMapped, this, [this](int t, int s) {
    if (terminals_.valid(t)) terminals_.record(t).Indice_Conexao = s;
  });
  connect(&pool_, &SocketPool::NewConnection, this, &StationLink::onNewConnection);
  connect(&pool_, &SocketPool::DataArrival, this, &StationLink::onDataArrival);
  // ConnectionClosed also comes from CloseClient and from Shutdown for every slot; the message
  // carries whatever LastError the pool holds at that moment.
  connect(&pool_, &SocketPool::ConnectionClosed, this,
          [this](int s) { onLinkEnded(s, logPrefix(s) + QStringLiteral(" - Conexão foi fechada: ") + pool_.LastError); });
  connect(&pool_, &SocketPool::WinsockError, this, [this](int s, int, const QString&, const QString& description) {
    onLinkEnded(s, logPrefix(s) + QStringLiteral(" - Erro de conexão: ") + description);
  });
  // The pool emits SendComplete once a socket's write queue is empty, which marks the connection's
  // send as finished.
  connect(&pool_, &SocketPool::SendComplete, this, [this](int s) { connections_.at(s).Envio_Concluido = 255; });
  // Running sessions reach their terminal files at the pace of the session clock, not at every
  // report: a room of stations reports every second and each file is written durably.
  fileSaver_.setSingleShot(true);
  fileSaver_.setInterval(kDefaultFileSaveMs);
  connect(&fileSaver_, &QTimer::timeout, this, &StationLink::startFileRound);
  fileBatch_.setSingleShot(true);
  // fileBatch_ carries a round on after its first batch, spaced by fileBatchGapMs_.
  connect(&fileBatch_, &QTimer::timeout, this, &StationLink::saveSomeTerminalFiles);
}

// A zero or negative interval falls back to the default instead of making the saver fire at once.
void StationLink::setFileSaveInterval(int ms) { fileSaver_.setInterval(ms > 0 ? ms : kDefaultFileSaveMs); }

// Writes every pending file synchronously and stops both timers, so no later batch runs against a
// set that is about to be emptied.
void StationLink::saveTerminalFiles() {
  fileSaver_.stop();
  fileBatch_.stop();
  roundTerminals_.unite(unsavedTerminals_);
  unsavedTerminals_.clear();
  for (int t : std::as_const(roundTerminals_))
    if (terminals_.valid(t)) files_.Criar_Log_Terminal(terminals_, grid_, t);
  roundTerminals_.clear();
}

void StationLink::startFileRound() {
  // A room of stations changes every pass: its files are written a few at a time, the batches
  // spread over half the period, so that a batch holds up only a few replies even when the
  // whole room reports in the same instant. What changes meanwhile waits for the next round.
  roundTerminals_.unite(unsavedTerminals_);
  unsavedTerminals_.clear();
  // Rounded-up division. With 10 files per pass, 23 terminals give (23 + 9) / 10 = 3 batches, and
  // a 3000 ms interval then gives a gap of 3000 / 2 / 3 = 500 ms.
  const int batches = int((roundTerminals_.size() + kFilesPerPass - 1) / kFilesPerPass);
  // A single batch needs no gap because saveSomeTerminalFiles never restarts the timer for it.
  fileBatchGapMs_ = batches > 1 ? fileSaver_.interval() / 2 / batches : 0;
  saveSomeTerminalFiles();
}

void StationLink::saveSomeTerminalFiles() {
  int written = 0;
  // Only successful writes count toward kFilesPerPass, so invalid terminals and failed writes do
  // not use up a batch.
  while (!roundTerminals_.isEmpty() && written < kFilesPerPass) {
    // Takes whichever element the set yields first; the order of terminals within a round is not
    // defined.
    const int t = *roundTerminals_.begin();
    roundTerminals_.erase(roundTerminals_.begin());
    if (terminals_.valid(t) && files_.Criar_Log_Terminal(terminals_, grid_, t)) ++written;
  }
  // Anything left waits for the gap and is then handled by the next call through fileBatch_.
  if (!roundTerminals_.isEmpty()) fileBatch_.start(fileBatchGapMs_);
}

// Cuts the pool's signals to this object first, so no handler runs while the members it uses are
// being destroyed.
StationLink::~StationLink() { pool_.disconnect(this); }

// Giving the pool the database makes Indice_Valido read terminal codes from the registry instead
// of working them out from addresses.
void StationLink::attach(const Language& language, Database& database) {
  language_ = &language;
  db_ = &database;
  openRows_ = std::make_unique<OpenLogRows>(database);
  pool_.setDatabase(&database);
  terminals_.setTexts(StateTexts::load(language));
  grid_.setCaptions(language);
}

void StationLink::setActivityLog(std::function<QString()> operatorName, std::function<void(const QString&)> write) {
  operatorName_ = std::move(operatorName);
  writeActivity_ = std::move(write);
}

void StationLink::loadSettings(const RegionalFormat& regional) {
  const QString cfg = shop_.configIni();
  // The separators and the date order the stations are told are the shop's, as the regional
  // watch recorded them.
  regional_ = regional;
  // Sets the decimal separator, grouping and date pattern that the greeting sends to the stations.
  conventions_.decimal = QString(regional.decimal);
  conventions_.grouping = QString(regional.grouping);
  conventions_.datePattern = regional.fullDatePattern();
  const QString currency = LerINI(cfg, QStringLiteral("Moeda"), QStringLiteral("Simbolo"));
  if (!currency.isEmpty()) conventions_.currency = currency;
  // The clock goes out in the greeting unless NTP Desativado is exactly "1".
  clockToStations_ = LerINI(cfg, QStringLiteral("NTP"), QStringLiteral("Desativado")) != QStringLiteral("1");

  DispatchSettings d;
  d.messagesInBackground = LerINI(cfg, QStringLiteral("Msg Seg Plano"), QStringLiteral("Ativo")) == QStringLiteral("1");
  d.blockConnection = LerINI(cfg, QStringLiteral("Bloquear Conexão"), QStringLiteral("Ativo")) == QStringLiteral("1");
  d.shopFolder = shop_.root();
  d.regional = regional_;
  if (language_) {
    const QString s = QStringLiteral("frmprincipal_adm");
    d.logMaintenance = language_->text(s, QStringLiteral("String90"));
    d.logChatBefore = language_->text(s, QStringLiteral("String92"));
    d.logChatAfter = language_->text(s, QStringLiteral("String93"));
  }
  dispatcher_.setSettings(d);
  files_.setRegional(regional_);
  // Tariff names need the language file, so without one they stay as they were.
  if (language_) transfers_.setTariffNames(TariffNames::fromLanguage(*language_, regional_.dayFirst));
}

void StationLink::readLogSwitch() {
  // Surrounding blanks are trimmed, so " 1" turns the log on; anything else, including an empty
  // value, turns it off.
  log_.setActive(LerINI(shop_.configIni(), QStringLiteral("Log_Info"), QStringLiteral("Ativo")).trimmed().toInt() == 1);
}

void StationLink::writeServerInf() {
  const QString address = this_computer::address();
  // Without a local address or a database nothing is written.
  if (address.isEmpty() || !db_) return;
  const QString inf = shop_.serverInf();
  std::vector<Row> rows;
  try {
    rows = db_->query(QStringLiteral("Select * from Computadores Where Adm=True Order By Identificação"));
  } catch (const DatabaseError&) {
  }
  // A failed query also leaves rows empty, which takes the local-computer branch with the default
  // port 2000.
  if (rows.empty()) {
    GravarINI(inf, kServidor, QStringLiteral("Identificação"), pool_.LocalHostName());
    GravarINI(inf, kServidor, QStringLiteral("IP"), address);
    GravarINI(inf, kServidor, QStringLiteral("Porta"), QStringLiteral("2000"));
  } else {
    // When an admin row exists, only the name and the IP are copied; the port entry is left as it
    // is.
    GravarINI(inf, kServidor, QStringLiteral("Identificação"), rows.front().text(QStringLiteral("Identificação")));
    GravarINI(inf, kServidor, QStringLiteral("IP"), rows.front().text(QStringLiteral("IP")));
  }
}

void StationLink::Iniciar_Servidor() {
  saveTerminalFiles();  // the indices change with the rebuild
  const QString inf = shop_.serverInf();
  const QString cfg = shop_.configIni();
  // 1. The port.
  int port = 2000;
  const QString porta = LerINI(inf, kServidor, QStringLiteral("Porta"));
  if (porta.isEmpty()) GravarINI(inf, kServidor, QStringLiteral("Porta"), QStringLiteral("2000"));
  else port = porta.trimmed().toInt();
  // 2. The terminal count when the table has none.
  int count = 100;
  const QString gerenciar = LerINI(cfg, QStringLiteral("Computadores"), QStringLiteral("Gerenciar"));
  if (gerenciar.isEmpty()) GravarINI(cfg, QStringLiteral("Computadores"), QStringLiteral("Gerenciar"), QStringLiteral("100"));
  else count = std::clamp(gerenciar.trimmed().toInt(), 0, kMaxTerminals);
  // 3. Everything emptied.
  terminals_.clear();
  connections_.clear();
  // Stays 0 unless a server row is found below, which keeps the port closed.
  pool_.LocalPort = 0;
  // 4. Terminals in the table?
  bool hasTerminals = false;
  try {
    const QVariant n = db_->scalar(QStringLiteral("Select Count(*) from Computadores Where Adm=False Order By Codigo"));
    if (!n.isNull() && n.toLongLong() > 0) {
      hasTerminals = true;
      // When the table has terminal rows, their count, capped at 255, overrides the configured
      // count.
      count = int(std::min<qint64>(n.toLongLong(), kMaxTerminals));
    }
  } catch (const DatabaseError&) {
  }
  // 5. The server row: base address, name base, listening wanted.
  bool listen = false;
  QString prefix, nameBase;
  int lastGroup = 0;
  try {
    const auto rows = db_->query(QStringLiteral("Select * from Computadores Where Adm=True Order By Identificação "));
    if (!rows.empty()) {
      const QString ip = rows.front().text(QStringLiteral("IP"));
      pool_.Ip_Base(ip);
      pool_.LocalPort = port;
      // The stations are reached over IPv4 only: a server row with any other address opens no port.
      listen = isIPv4(ip);
      for (int k = 1; k <= 4; ++k)
        if (ip.right(k).contains(u'.')) {
          lastGroup = ip.right(k - 1).toInt();
          prefix = ip.left(ip.size() - (k - 1)).toUpper().remove(u' ');
          break;
        }
      nameBase = rows.front().text(QStringLiteral("Identificação"));
    }
  } catch (const DatabaseError&) {
  }
  // 6. No server row: no terminals, no listening.
  if (prefix.isEmpty()) count = 0;
  else if (hasTerminals) {
    // 7. The terminals of the table, in the order of Codigo.
    try {
      db_->forEach(QStringLiteral("Select * from Computadores Where Adm=False Order By Codigo"), {}, [&](const Row& r) {
        // Takes rows in Codigo order until count is reached.
        if (terminals_.count() < count)
          terminals_.add(r.text(QStringLiteral("Identificação")), r.text(QStringLiteral("IP")), pool_.LocalPort);
      });
    } catch (const DatabaseError&) {
    }
  } else {
    // 8. Terminals created from the server row.
    try {
      Transaction tx(*db_);
      // Codigo 0 for the server row leaves codes 1..count to the terminals, and Indice_Valido maps
      // code c to index c − 1.
      db_->exec(QStringLiteral("UPDATE Computadores SET Codigo=0 WHERE Adm=True"));
      for (int i = 0; i < count; ++i) {
        const QString address = (prefix + QString::number(lastGroup + 1 + i)).toUpper();
        // The name base plus a three-digit number, upper-cased with blanks removed; for example
        // "Loja" and i = 0 give "LOJA001".
        const QString name = (nameBase + QStringLiteral("%1").arg(i + 1, 3, 10, QLatin1Char('0'))).toUpper().remove(u' ');
        db_->exec(QStringLiteral("Insert into Computadores (Codigo, Identificação,IP,Porta,Adm) values (?,?,?,?,False)"),
                  {i + 1, name, address, QStringLiteral("0")});
        terminals_.add(name, address, pool_.LocalPort);
      }
      tx.commit();
    } catch (const DatabaseError&) {
      terminals_.clear();  // the rows were rolled back: so are the terminals made for them
    }
  }
  // Without a server prefix the count is 0 even if terminals were added, so Indice_Valido binds
  // nothing.
  terminalCount_ = prefix.isEmpty() ? 0 : terminals_.count();
  pool_.setTerminalCount(terminalCount_);
  // 9.
  pool_.MaxClients = 2 * terminalCount_;
  // Connections still open are bound again by their address, so that no station stays
  // connected while invisible to the terminal table.
  for (int s = 1; s <= pool_.SocketUBound(); ++s) {
    if (pool_.State(s) != SocketPool::Connected) continue;
    // A tag of "-1" marks a connection that is bound to no terminal, so terminalOf ignores it.
    const int t = pool_.Indice_Valido(pool_.ipBase(), pool_.RemoteHostIP(s));
    pool_.setTag(s, QString::number(t));
    if (terminals_.valid(t)) {
      terminals_.record(t).Indice_Conexao = s;
      terminals_.record(t).Estado_Link = terminals_.texts().linkUp;
    }
  }
  grid_.Atualizar_Tabela(terminals_, regional_);
  files_.Criar_Pasta_Terminais();
  // 10.
  if (listen && listeningWanted_) pool_.StartListening();
  else pool_.StopListening();
  // Takes requests that are already waiting, so they are mapped against the rebuilt table.
  pool_.acceptPending();
  Q_EMIT terminalsReloaded();
}

int StationLink::terminalOf(int socket) const {
  bool ok = false;
  // An empty tag, "-1", or an index beyond the table all give -1.
  const int t = pool_.TagValor(socket).toInt(&ok);
  return ok && terminals_.valid(t) ? t : -1;
}

QString StationLink::logPrefix(int socket) const { return log_.time() + QStringLiteral(" - ") + QString::number(socket); }

// Compares four watched cells before and after refreshRow; only a change there queues the
// terminal's file. sessionCodeChanged carries the code, name and nick that were shown before the
// refresh.
void StationLink::refresh(int t) {
  if (!terminals_.valid(t)) return;
  // What a terminal file holds that a report changes.
  auto watched = [this, t] {
    using C = TerminalGridModel;
    return std::array{grid_.cell(t, C::Pause), grid_.cell(t, C::Duration), grid_.cell(t, C::Credit), grid_.cell(t, C::Amount)};
  };
  const auto before = watched();
  const QString shownCode = grid_.cell(t, TerminalGridModel::Code);
  const QString shownName = grid_.cell(t, TerminalGridModel::FirstName);
  const QString shownNick = grid_.cell(t, TerminalGridModel::Nick);
  grid_.refreshRow(terminals_, t, regional_);
  if (shownCode != terminals_.record(t).Codigo) Q_EMIT sessionCodeChanged(t, shownCode, shownName, shownNick);
  if (before != watched()) {
    unsavedTerminals_.insert(t);
    if (!fileSaver_.isActive()) fileSaver_.start();
  }
  Q_EMIT terminalChanged(t);
}

// The station number goes only to a socket bound to a terminal; otherwise it stays empty.
QByteArray StationLink::greetingFor(int s) {
  const int t = terminalOf(s);
  wire::Greeting g;
  g.languageFile = language_ ? language_->fileName() : QString();
  g.conventions = conventions_;
  if (clockToStations_) g.now = clock_.now();
  g.stationNumber = t >= 0 ? wire::stationNumber(terminals_.record(t).Identificacao) : QString();
  return wire::greeting(g);
}

void StationLink::announceLanguage() {
  for (int s = 1; s <= pool_.SocketUBound(); ++s)
    if (pool_.State(s) == SocketPool::Connected && terminalOf(s) >= 0) pool_.Send(s, greetingFor(s));
}

void StationLink::onNewConnection(int s, bool*) {
  const int t = terminalOf(s);
  connections_.at(s) = ConnectionFlags{};
  connections_.at(s).Envio_Concluido = 0;
  connections_.at(s).Link_Visto = 0;
  // Every accepted connection is greeted, including one that is bound to no terminal.
  pool_.Send(s, greetingFor(s));
  log_.line(logPrefix(s) + QStringLiteral(" - Nova conexão estabelecida..."));
  if (t >= 0) {
    // The operator sees the link up at once, not only at the next supervision pass.
    terminals_.record(t).Estado_Link = terminals_.texts().linkUp;
    refresh(t);
  }
}

void StationLink::onDataArrival(int s, const QByteArray& received) {
  // 1.
  if (log_.active())
    log_.line(log_.time() + QStringLiteral(" Recebeu de ") + QString::number(s) + QStringLiteral(": ") +
              cp1252::decode(received) + QStringLiteral(" Bytes: ") + QString::number(received.size()));
  // 2. A connection bound to no registered terminal has no effect at all.
  const int t = terminalOf(s);
  // Unbound connections are still logged in step 1 before being ignored.
  if (t < 0) return;
  // 3. Data requests are cut out and handled on their own, every one in the chunk in order; a
  // file packet split over several reads waits for its end.
  const std::optional<QByteArray> whole = wholePacket(s, takeDataRequests(s, received));
  if (!whole) return;
  const QByteArray& chunk = *whole;
  const wire::ElementIndex elements(chunk);
  // 4. The ping answer.
  dispatcher_.pingAnswer(elements, s, t);
  // 5. - 7. File content.
  ConnectionFlags& f = connections_.at(s);
  QByteArray content;
  // Any file content counts as a sign of life, so the ping counters restart.
  if (const auto c = elements.element("conteudo_arq")) {
    content = *c;
    f.Tentativas_Ping = 0;
    if (t >= 0) {
      terminals_.record(t).Pronto = 255;
      terminals_.link(t).Contador_Ping = 0;
    }
  }
  // While a file is being received, the content, which may be empty, is forwarded with every
  // chunk.
  if (f.Recebendo_Arquivo == 255) Q_EMIT fileContentReceived(s, content);
  // A send request forwards the whole chunk and ends the receiving state.
  if (elements.hasPair("enviar_arquivo")) {
    f.Recebendo_Arquivo = 0;
    Q_EMIT fileContentReceived(s, chunk);
  }
  // 8.
  dispatcher_.Tratar_Mensagem(elements, s, t);
  transfers_.onChunk(s, chunk);
  refresh(t);
}

// For example, "<conteudo_arq>abc" is held and gives nullopt; a following "def</conteudo_arq>"
// returns the two joined. Once the held data passes kMaxPartialPacket it is returned incomplete,
// and only the first opening tag is checked.
std::optional<QByteArray> StationLink::wholePacket(int s, const QByteArray& chunk) {
  static const QByteArray kOpen = "<conteudo_arq>";
  static const QByteArray kClose = "</conteudo_arq>";
  QByteArray& partial = connections_.at(s).partialPacket;
  QByteArray data = std::exchange(partial, QByteArray()) + chunk;
  const qsizetype open = data.indexOf(kOpen);
  if (open >= 0 && data.indexOf(kClose, open + kOpen.size()) < 0 && data.size() <= kMaxPartialPacket) {
    partial = std::move(data);
    return std::nullopt;
  }
  return data;
}

// For example, "x<reqspd>a</reqspd>y<reqspd>b" emits "<reqspd>a</reqspd>" with its tags, returns
// "xy", and keeps "<reqspd>b" for the next read.
QByteArray StationLink::takeDataRequests(int s, const QByteArray& received) {
  static const QByteArray kOpen = "<reqspd>";
  static const QByteArray kClose = "</reqspd>";
  const QByteArray data = connections_.at(s).partialRequest + received;
  connections_.at(s).partialRequest.clear();
  QByteArray rest;  // what is no data request: read as before, this chunk only
  qsizetype from = 0;
  while (true) {
    const qsizetype p1 = data.indexOf(kOpen, from);
    if (p1 < 0) {
      rest += QByteArrayView(data).sliced(from);
      break;
    }
    rest += QByteArrayView(data).sliced(from, p1 - from);
    const qsizetype p2 = data.indexOf(kClose, p1 + kOpen.size());
    if (p2 < 0) {
      // Its end comes with a later read; a request that never ends is not kept for ever.
      if (data.size() - p1 <= kMaxPartialRequest) connections_.at(s).partialRequest = data.mid(p1);
      else if (log_.active())
        log_.line(logPrefix(s) + QStringLiteral(" - Requisição descartada: mais de %1 bytes").arg(kMaxPartialRequest));
      break;
    }
    from = p2 + kClose.size();
    Q_EMIT dataRequestReceived(s, data.mid(p1, from - p1));
  }
  return rest;
}

void StationLink::onLinkEnded(int s, const QString& logText) {
  bool ok = false;
  // The tag is not checked against the table here; the terminals_.valid test further down guards
  // its use.
  const int tag = pool_.TagValor(s).toInt(&ok);
  const int t = ok ? tag : -1;
  log_.line(logText);
  ConnectionFlags& f = connections_.at(s);
  if (f.Captura_Tela) {
    f.Captura_Tela = 0;
    Q_EMIT screenCaptureInterrupted(t);
  }
  transfers_.onLinkEnded(s);
  f.Recebendo_Arquivo = f.Enviando_Arquivo = 0;
  // Both file directions stop, and the station-side file is marked finished and open-state reset
  // to 255.
  f.Arquivo_Finalizado = f.Arquivo_Aberto_Estacao = 255;
  const int state = pool_.State(s);
  // CloseClient emits ConnectionClosed, which comes back here; the socket is then Closing or
  // Closed, so the second pass does not close it again.
  if (state != SocketPool::Closed && state != SocketPool::Closing) pool_.CloseClient(s);
  // A terminal that already reconnected on another socket keeps its new link.
  if (terminals_.valid(t) && terminals_.record(t).Indice_Conexao == s) {
    terminals_.resetLink(t);
    refresh(t);
  }
  f.Envio_Concluido = 255;
  f.Pacote_Confirmado = 255;
}

void StationLink::Enviar_Seguro(int t, const QByteArray& message) {
  if (!terminals_.valid(t)) return;
  const int s = terminals_.record(t).Indice_Conexao;
  // Socket 0 passes the bounds test but never reports Connected, and an Indice_Conexao of -1 fails
  // it, so an unlinked terminal sends nothing.
  if (s < 0 || s > pool_.SocketUBound() || message.isEmpty() || pool_.State(s) != SocketPool::Connected) return;
  connections_.at(s).Envio_Concluido = 0;
  if (log_.active()) log_.line(log_.time() + QStringLiteral(" Enviou ") + QStringLiteral(": ") + cp1252::decode(message) + u' ');
  pool_.Send(s, message);
}

void StationLink::mensagem_terminal(int t, const QByteArray& body) {
  // Every terminal message is preceded by the identity header built from the shop conventions.
  Enviar_Seguro(t, wire::identityHeader(conventions_) + body);
}

void StationLink::Fechar_Conexao(int t) {
  if (!terminals_.valid(t)) return;
  const int s = terminals_.record(t).Indice_Conexao;
  if (s >= 0 && s <= pool_.SocketUBound() && pool_.State(s) != SocketPool::Closed) pool_.CloseClient(s);
  if (s >= 0) {
    transfers_.onLinkEnded(s);
    ConnectionFlags& f = connections_.at(s);
    f.Captura_Tela = f.Recebendo_Arquivo = f.Enviando_Arquivo = 0;
  }
  terminals_.resetLink(t);
  refresh(t);
}

void StationLink::EnviarDeletarTarifas() {
  // Unconnected terminals are skipped by Enviar_Seguro, so only live stations receive the request.
  for (int t = 0; t < terminals_.count(); ++t) Enviar_Seguro(t, "<deletartarifas></deletartarifas>");
}

void StationLink::Restaurar_Comunicacao_Terminal(int t) {
  if (!terminals_.valid(t)) return;
  const int s = terminals_.record(t).Indice_Conexao;
  if (s >= 1 && s <= pool_.SocketUBound() && pool_.State(s) != SocketPool::Closed) pool_.CloseClient(s);
  terminals_.resetLink(t);
  // The terminal is marked ready again after its link is reset.
  terminals_.record(t).Pronto = 255;
  if (s >= 0) {
    ConnectionFlags& f = connections_.at(s);
    f.Captura_Tela = 0;
    f.Tentativas_Ping = 0;
    f.Link_Visto = 0;
    f.Ping_Pendente = 0;
    f.Envio_Concluido = 255;
  }
  refresh(t);
}

// The order matters: listening stops first, so no new connection arrives while the sockets close
// and the table is rebuilt.
void StationLink::restoreCommunication() {
  pool_.StopListening();
  pool_.Fechar_Sockets();
  Iniciar_Servidor();
  prompt_.tell(PromptMessage(QStringLiteral("frmprincipal_adm"), QStringLiteral("MsgBox60")).withTitle(QStringLiteral("MsgBox1_5")));
}

// Asynchronous: it polls every 20 ms until no slot is open or a second has passed, then saves the
// files and calls done once.
void StationLink::Fechar_Sockets(std::function<void()> done) {
  pool_.Fechar_Sockets();
  // The close notifications arrive through the event loop; wait for them, about a second at most.
  auto* wait = new QTimer(this);
  const QDeadlineTimer deadline(kShutdownWaitMs);
  wait->setInterval(20);
  connect(wait, &QTimer::timeout, this, [this, wait, deadline, done = std::move(done)] {
    bool open = false;
    // Any slot not in the Closed state, including one still Closing, keeps the wait going.
    for (int s = 1; s <= pool_.SocketUBound(); ++s) open = open || pool_.State(s) != SocketPool::Closed;
    if (open && !deadline.hasExpired()) return;
    wait->stop();
    wait->deleteLater();
    saveTerminalFiles();
    if (done) done();
  });
  wait->start();
}

void StationLink::playSound(Sound sound) {
  // Without an output set, sounds are dropped.
  if (soundOutput_) soundOutput_(sound);
}

void StationLink::stationNotice(const StationNotice& notice) {
  // One box per terminal at most: a station repeating its notice cannot pile boxes up.
  if (openNotices_.contains(notice.terminal)) return;
  openNotices_.insert(notice.terminal);
  Q_EMIT stationNoticeReceived(notice);
}

void StationLink::writeTerminalInfo(int t, const QString& key, const QString& value) {
  // The file is keyed by the grid's Name cell for the terminal.
  files_.writeInfo(grid_.cell(t, TerminalGridModel::Name), key, value);
}

QString StationLink::blockedHours(const QString& terminalId) {
  // The identifier names a terminal; the block is that of the customer using it now.
  const int t = terminals_.indexOfName(terminalId.trimmed());
  if (t < 0 || !blockedHours_) return {};
  const QString customer = terminals_.record(t).Nome;
  // "-" counts as no customer, like an empty name.
  if (customer.isEmpty() || customer == QStringLiteral("-")) return {};
  return blockedHours_(customer);
}

void StationLink::retirarClienteLiberado(const QString& name, const QString& code) {
  if (!db_) return;
  try {
    // Database errors are ignored, so a failed removal leaves the customer listed without telling
    // the caller.
    released_customers::remove(*db_, name, code);
  } catch (const DatabaseError&) {
  }
}
