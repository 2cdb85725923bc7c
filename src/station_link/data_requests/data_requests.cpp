/*
 * Serves the stations' data requests. handle resolves the socket to a terminal, parses the request
 * and dispatches it by script name to a method that reads or writes the database. It then sends
 * the reply, with a ping in front when none is outstanding. ValidarCodigo runs through
 * CodeValidation and may end in a transfer callback after the reply is sent. Atualizar and Deletar
 * texts are parsed by log_statement and narrowed to open, unpaid rows the terminal owns. Refused
 * requests go to the link's info log, and every reply sent adds its handling time to a histogram.
 */
#include "station_link/data_requests/data_requests.h"

#include <QElapsedTimer>

#include "station_link/data_requests/log_statements.h"
#include "station_link/station_link.h"
#include "station_link/wire/elements.h"
#include "station_link/wire/messages.h"
#include "store/config/clock.h"
#include "store/config/ini_file.h"
#include "store/config/shop_folder.h"
#include "store/database/database.h"

using data_request::Request;
using data_request::refusedCode;

// validation_ gets hooks_, the member, not the parameter. hooks_ is declared first, so the
// reference is valid, and later changes through hooks() reach the validation.
DataRequests::DataRequests(StationLink& link, Database& db, const Clock& clock, const ShopFolder& shop,
                           ValidationHooks hooks)
    : link_(link), db_(db), clock_(clock), shop_(shop), hooks_(std::move(hooks)), validation_(db, link.terminals(), hooks_) {}

void DataRequests::handle(int socket, const QByteArray& text) {
  // The measured time covers parsing, database work and the send.
  QElapsedTimer roundTrip;
  roundTrip.start();
  const int terminal = link_.terminalOf(socket);
  if (terminal < 0) return;  // a connection bound to no registered terminal is not served
  const auto request = Request::parse(text);
  if (!request) return;
  int transferFrom = -1;
  QByteArray reply;
  if (wire::hasControl(request->body)) {
    // Control characters are refused at the edge: a NUL would hide the rest of a value from the
    // size checks, a line break would write keys into a file.
    refused(socket, QString::fromLatin1(request->script) + QStringLiteral(": control character"));
    // A request with a control character still gets a refusal reply, which is sent like any other.
    reply = data_request::refusal(request->script);
  } else {
    // ValidarCodigo is taken here so its transfer source reaches the callback; the branch in
    // answer discards it.
    reply = request->script == "ValidarCodigo" ? validarCodigo(terminal, *request, &transferFrom)
                                               : answer(socket, terminal, *request);
  }
  // An empty reply (an unknown operation or APrograma) sends nothing, adds no ping and records no
  // round trip.
  if (reply.isEmpty()) return;
  // A ping rides in front of the reply when none is outstanding on this connection.
  ConnectionFlags& flags = link_.connections().at(socket);
  // 255 marks a ping as outstanding; setting it here also restarts the attempt count.
  if (flags.Ping_Pendente != 255) {
    reply = wire::ping(answerLimit_) + reply;
    flags.Tentativas_Ping = 0;
    flags.Ping_Pendente = 255;
  }
  link_.Enviar_Seguro(terminal, reply);
  roundTrips_.add(roundTrip.nsecsElapsed());
  // The transfer runs only after the station has been sent AUTOTRANS.
  if (transferFrom >= 0 && transfer_) transfer_(transferFrom, terminal);
}

QByteArray DataRequests::answer(int socket, int terminal, const Request& r) {
  const QByteArray& s = r.script;
  if (s == "RDados") return rDados(r);
  if (s == "ValidarCodigo") {
    int ignored = -1;
    return validarCodigo(terminal, r, &ignored);
  }
  if (s == "InserirLog") return inserirLog(terminal, r);
  if (s == "Atualizar") return changeLog(socket, terminal, r, true);
  if (s == "Deletar") return changeLog(socket, terminal, r, false);
  if (s == "APrograma") {
    aPrograma(r);
    return {};
  }
  if (s == "LogarCliente") return logarCliente(r);
  if (s == "InfoMilhagem") return infoMilhagem(r);
  if (s == "SCardapio") return sCardapio();
  if (s == "ListaEspera") return listaEspera(r);
  return {};  // an operation the server does not know gets no reply
}

QByteArray DataRequests::rDados(const Request& r) {
  const QString code = r.text("CodAcesso");
  bool ok = false;
  // A missing or non-numeric Cod leaves ok false, which answers Resp 0.
  const qint64 key = wire::trimmed(r.raw("Cod")).toLongLong(&ok);
  bool newest = false;
  if (ok && !refusedCode(code)) {
    const QString newestKey = link_.newestOpenLogRow(code);
    // Resp is 255 only when the key equals the code's newest open Log row. A code with no open row
    // gives an empty key and 0.
    newest = !newestKey.isEmpty() && newestKey.toLongLong() == key;
  }
  return data_request::reply("RDados", wire::wrap("Resp", newest ? "255" : "0"));
}

QByteArray DataRequests::validarCodigo(int terminal, const Request& r, int* transferFrom) {
  const QString code = r.text("CodAcesso");
  // A refused code gets "Null" with a menu size of 0, without reaching the validation.
  if (refusedCode(code)) return data_request::validationReply("Null", 0);
  const QByteArray bloqid = wire::trimmed(r.raw("bloqid"));
  CodeValidation::Input in{code, terminal, wire::trimmed(r.raw("LibDeb")) == "1",
                           bloqid == "True" || bloqid == "Verdadeiro"};
  const CodeValidation::Outcome out = validation_.decide(in);
  const int menuSize = int(menu().size());
  if (!out.positive()) {
    *transferFrom = out.transferFrom;
    return data_request::validationReply(out.word, menuSize);
  }
  QByteArray reply = data_request::validationReply(data_request::customerData(out.customer), menuSize);
  // The server's clock is sent in front of a positive answer unless Desativado under NTP is "1" in
  // the configuration file.
  if (LerINI(shop_.configIni(), QStringLiteral("NTP"), QStringLiteral("Desativado")) != QStringLiteral("1"))
    reply.prepend(data_request::clockElement(clock_.now(), link_.regional().fullDatePattern()));
  return reply;
}

QByteArray DataRequests::inserirLog(int terminal, const Request& r) {
  // Rows are stamped with register 0 when no register callback is set.
  auto insert = log_statement::parseInsert(r.raw("Insert"), currentRegister_ ? currentRegister_() : 0, today(),
                                                 clock_.timeOfDay().toString(QStringLiteral("hh:mm:ss")));
  // The first field is always Codigo_Acesso, because parseInsert puts it first and requires it.
  if (insert && refusedCode(insert->fields.front().second.toString())) insert.reset();
  if (insert) {
    // The row is marked as this terminal's: only this terminal may change it while it is open.
    log_statement::setField(*insert, QStringLiteral("origem"), link_.terminals().record(terminal).IP);
    try {
      db_.exec(log_statement::insertSql(*insert), log_statement::insertParams(*insert));
      // ACod is the new row's key, which the station's later Atualizar or Deletar names as codigo.
      return data_request::reply("InserirLog", "<Insert>1</Insert>" + wire::wrap("ACod", QByteArray::number(db_.lastInsertId())));
    } catch (const DatabaseError&) {
    }
  }
  // An unreadable Insert, a refused code and a failed insert all give the same answer.
  return data_request::reply("InserirLog", "<Insert>0</Insert><ACod>Null</ACod>");
}

QByteArray DataRequests::changeLog(int socket, int terminal, const Request& r, bool update) {
  const char* tag = update ? "Update" : "Delete";
  const QByteArray script = update ? "Atualizar" : "Deletar";
  const QString text = r.text(tag);
  int changed = 0;
  // A blank statement is answered with 0 and is not logged.
  if (!text.trimmed().isEmpty()) {
    QString why;
    auto statement = update ? log_statement::parseUpdate(text, &why) : log_statement::parseDelete(text, &why);
    if (!statement) {
      refused(socket, QString::fromLatin1(script) + QStringLiteral(": ") + why + QStringLiteral(": ") + text);
    } else {
      // A station changes only its own rows (those it opened, or the row of the use it runs,
      // moved here by a transfer), and only while they are open and unpaid.
      statement->where.emplace_back(QStringLiteral("Pagamento"), 0);
      try {
        // ownsOpenRow queries the database inside the try, so its failure is logged like a failed
        // statement.
        if (ownsOpenRow(terminal, *statement)) changed = db_.exec(statement->sql(), statement->params());
        if (changed == 0) refused(socket, QString::fromLatin1(script) + QStringLiteral(": no open row of this terminal: ") + text);
      } catch (const DatabaseError& e) {
        refused(socket, QString::fromLatin1(script) + QStringLiteral(": ") + e.message());
      }
    }
  }
  return data_request::reply(script, wire::wrap(tag, QByteArray::number(changed)));
}

bool DataRequests::ownsOpenRow(int terminal, const log_statement::Statement& statement) {
  QVariant key;
  for (const auto& [field, value] : statement.where)
    if (field.compare(QStringLiteral("codigo"), Qt::CaseInsensitive) == 0) key = value;
  const auto rows = db_.query(QStringLiteral("Select origem, Codigo_Acesso, status From Log Where codigo=?"), {key});
  // No row or more than one row with that key means not owned.
  if (rows.size() != 1) return false;
  const Row& row = rows.front();
  const TerminalRecord& r = link_.terminals().record(terminal);
  // A row belongs to the terminal by its IP, or by the code the terminal now runs, which covers a
  // use moved here by a transfer. An empty terminal code matches nothing.
  const bool own = row.text(QStringLiteral("origem")) == r.IP ||
                   (!r.Codigo.isEmpty() && row.text(QStringLiteral("Codigo_Acesso")).compare(r.Codigo, Qt::CaseInsensitive) == 0);
  // "S" is the open status that inserirLog stamps on a new row.
  return own && row.text(QStringLiteral("status")) == QStringLiteral("S");
}

void DataRequests::refused(int socket, const QString& what) {
  link_.infoLog().line(link_.infoLog().time() + QStringLiteral(" - ") + QString::number(socket) +
                       QStringLiteral(" - Requisição recusada: ") + what);
}

// Uses the same regional date pattern as the clock element, for a station's row date left blank.
QString DataRequests::today() const { return wire::formatDate(clock_.today(), link_.regional().fullDatePattern()); }
