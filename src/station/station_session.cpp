/*
 * Simulates a customer's use at a station over a StationClient. A login, typed or from an operator
 * release, sends a ValidarCodigo request, and an accepted answer starts the use, which either
 * inserts a Log row (InserirLog) or continues a transferred one. While the use runs, a one-second
 * timer sends the session report and ends pre-paid uses once their credit is used up; end()
 * completes or deletes the row and sends a cleared report. Replies and operator messages both
 * arrive through onChunk, and state_ (Idle, Validating, Running, Ending) guards each step. Charges
 * come from the tariff files when they cover the use, otherwise from the flat hourly rate.
 */
#include "station/station_session.h"

#include <QTimer>
#include <cmath>

#include "charging/pricing/price_walk.h"
#include "station/station_client.h"
#include "station/station_tariffs.h"
#include "store/money.h"
#include "station_link/data_requests/request_text.h"
#include "station_link/wire/cp1252.h"
#include "station_link/wire/elements.h"
#include "station_link/wire/messages.h"

namespace {

// Tags such as <TDuração> travel in cp1252 like every other byte of the wire.
QString field(const QByteArray& chunk, const char* tag) {
  // Tag names are UTF-8 in the source and are re-encoded to cp1252, so a non-ASCII tag matches the
  // wire bytes. A missing element gives an empty string.
  return cp1252::decode(wire::element(chunk, cp1252::encode(QString::fromUtf8(tag))).value_or(QByteArray()));
}

QByteArray e(const char* tag, const QString& value) { return wire::wrap(tag, cp1252::encode(value)); }

QString duration(qint64 seconds) { return data_request::accumulatedTime(seconds); }

}  // namespace

StationSession::StationSession(StationClient& client, Print print, QObject* parent)
    : QObject(parent), client_(client), print_(std::move(print)), timer_(new QTimer(this)) {
  // One report per second while a use runs.
  timer_->setInterval(1000);
  connect(timer_, &QTimer::timeout, this, &StationSession::report);
  // Session and tariffs listen to the same chunk stream; each picks out only its own elements.
  connect(&client_, &StationClient::chunkReceived, this, &StationSession::onChunk);
}

void StationSession::login(const QString& code, const QString& service) {
  // Anything but Idle refuses, so a second login during validation is refused too.
  if (state_ != Idle) {
    print_(QStringLiteral("refused: a use is already running"));
    return;
  }
  code_ = code;
  service_ = service;
  state_ = Validating;
  auto validate = [this] { client_.send(data_request::request("ValidarCodigo", e("CodAcesso", code_))); };
  // With tariffs set, validation waits until every service's file has been checked, so the use is
  // priced from current files.
  if (tariffs_) tariffs_->sync(validate);
  else validate();
}

void StationSession::logout() {
  if (state_ != Running) {
    print_(QStringLiteral("refused: no use is running"));
    return;
  }
  end(QStringLiteral("logout"));
}

void StationSession::onChunk(const QByteArray& chunk) {
  // Operator messages are recognised by this literal id; the same chunk is still searched for a
  // resppd reply afterwards.
  if (chunk.contains("<id>Ordovane</id>")) onOperatorMessage(chunk);
  const auto reply = wire::element(chunk, "resppd");
  if (!reply) return;
  const QByteArray script = wire::element(*reply, "Script").value_or(QByteArray());
  // Validation replies that arrive outside Validating are ignored, so a late duplicate cannot
  // start a second use.
  if (script == "ValidarCodigo" && state_ == Validating) {
    onValidation(wire::element(*reply, "CodAcesso").value_or(QByteArray()));
  } else if (script == "InserirLog") {
    bool ok = false;
    const qint64 key = wire::element(*reply, "ACod").value_or(QByteArray()).toLongLong(&ok);
    // The key is adopted only when Insert is 1 and ACod parses; otherwise rowKey_ stays -1, and
    // end() sends no row update.
    if (wire::element(*reply, "Insert") == QByteArray("1") && ok) {
      rowKey_ = key;
      print_(QStringLiteral("log row %1").arg(key));
    } else {
      print_(QStringLiteral("log row refused"));
    }
  } else if (script == "Atualizar" || script == "Deletar") {
    const QByteArray count = wire::element(*reply, script == "Atualizar" ? "Update" : "Delete").value_or(QByteArray());
    print_(QStringLiteral("log row %1 %2: %3").arg(rowKey_).arg(script == "Atualizar" ? QStringLiteral("completed")
                                                                                      : QStringLiteral("deleted"),
                                                                  QString::fromLatin1(count)));
  }
}

void StationSession::onOperatorMessage(const QByteArray& chunk) {
  const QString action = field(chunk, "acao");
  if (action == QStringLiteral("Conectar") || action == QStringLiteral("Reconectar")) {
    if (state_ != Idle) {
      print_(QStringLiteral("release refused: a use is already running"));
      return;
    }
    // Clears data from any earlier release, so a plain release never inherits a transfer.
    carried_.reset();
    const QString transfer = field(chunk, "Transf").trimmed();
    // An empty Transf or "0" means no transfer.
    if (!transfer.isEmpty() && transfer != QStringLiteral("0")) {
      Carried c;
      c.rowKey = field(chunk, "TCod_BD").trimmed().toLongLong();
      c.seconds = field(chunk, "TDuração").trimmed().toLongLong();
      c.start = field(chunk, "THora_i").trimmed();
      QString credit = field(chunk, "TCred").trimmed();
      // The credit is in the server's number format: with grouping '.' and decimal ',', "1.234,50"
      // becomes "1234.50", which is 1234.5.
      credit.remove(client_.greeting().grouping).replace(client_.greeting().decimal, QStringLiteral("."));
      c.credit = credit.toDouble();
      carried_ = c;
    }
    const QString service = field(chunk, "serv");
    print_(QStringLiteral("%1 %2 transfer=%3").arg(action == QStringLiteral("Conectar") ? QStringLiteral("released")
                                                                                       : QStringLiteral("reconnected"),
                                                    field(chunk, "Cod"), carried_ ? QStringLiteral("1") : QStringLiteral("0")));
    login(field(chunk, "Cod"), service.isEmpty() ? QStringLiteral("Internet") : service);
  } else if (action == QStringLiteral("Desconectar")) {
    const bool transfer = field(chunk, "DTrans").trimmed() == QStringLiteral("1");
    // A transferred disconnect leaves the row open (completeRow false) so the use can continue
    // elsewhere.
    if (state_ == Running) end(transfer ? QStringLiteral("transferred") : QStringLiteral("disconnected"), !transfer);
  }
  // Any operator message may carry paus; it is applied only while a use runs.
  if (const auto v = wire::element(chunk, "paus"); v && state_ == Running) setPaused(cp1252::decode(*v) == QStringLiteral("Sim"));
  if (chunk.contains("<HTerminal>") && state_ == Running) {
    // Answers with elapsed seconds, not counting paused time.
    client_.send(e("HTerminal", QString::number(elapsedSeconds())));
    print_(QStringLiteral("duration asked: %1").arg(elapsedSeconds()));
  }
}

void StationSession::setPaused(bool paused) {
  // Pausing banks the seconds since runningSince_, and resuming restarts runningSince_. Example:
  // run 30 s, pause 10 s, resume, and the count goes on from 30. A repeated state changes nothing.
  if (paused == paused_) return;
  const QDateTime now = QDateTime::currentDateTime();
  if (paused) countedSeconds_ += runningSince_.secsTo(now);
  runningSince_ = now;
  paused_ = paused;
  print_(paused ? QStringLiteral("paused") : QStringLiteral("resumed"));
  // Reports at once so the server sees the pause without waiting for the timer.
  report();
}

void StationSession::onValidation(const QByteArray& result) {
  // An accepted answer carries a No element; anything else is a refusal, which goes back to Idle
  // and prints the raw answer.
  if (!result.contains("<No>")) {
    state_ = Idle;
    print_(QStringLiteral("login refused: ") + cp1252::decode(result));
    return;
  }
  name_ = field(result, "No");
  nick_ = field(result, "Ni");
  group_ = field(result, "Gru");
  type_ = field(result, "Ti");
  url_ = field(result, "Url");
  const QString credit = field(result, "Cre");
  QString plain = credit;
  plain.remove(client_.greeting().grouping).replace(client_.greeting().decimal, QStringLiteral("."));
  credit_ = plain.toDouble();
  // The discount only turns ',' into '.', with no grouping removed.
  discount_ = QString(field(result, "Des")).replace(u',', u'.').toDouble();
  print_(QStringLiteral("login accepted: name=%1 nick=%2 group=%3 type=%4 credit=%5 url=%6")
             .arg(name_, nick_, group_, type_, credit, url_));
  start();
}

void StationSession::start() {
  state_ = Running;
  runningSince_ = QDateTime::currentDateTime();
  paused_ = false;
  // Carried seconds count as already elapsed, and started_ moves back by them so tariffs price
  // from the original start: 600 s carried at 10:10:00 gives started_ 10:00:00.
  countedSeconds_ = carried_ ? carried_->seconds : 0;
  started_ = runningSince_.addSecs(-countedSeconds_);
  startText_ = carried_ && !carried_->start.isEmpty() ? carried_->start : started_.time().toString(QStringLiteral("hh:mm:ss"));
  if (carried_) {
    // A transferred use goes on with its row and the credit it had left.
    rowKey_ = carried_->rowKey;
    // Adds back the price of the carried time, so credit left at start equals the carried credit.
    // At 2.00 per hour, 1800 s carried costs 1.00; with 3.00 left, credit_ is 4.00.
    credit_ = carried_->credit + amount(countedSeconds_);
    print_(QStringLiteral("use continued: row %1 duration=%2").arg(rowKey_).arg(countedSeconds_));
  } else {
    // Stays -1 until the InserirLog reply supplies the key.
    rowKey_ = -1;
    const QByteArray row = e("Codigo_Acesso", code_) +
                           e("data", wire::formatDate(started_.date(), client_.greeting().datePattern)) +
                           e("hora_i", started_.time().toString(QStringLiteral("hh:mm:ss"))) +
                           e("origem", client_.bindAddress()) + e("URL", url_) + e("Tipo_Codigo", type_) +
                           e("Nome", name_) + e("Grupo", group_) + e("Nick", nick_) + e("Servi\u00e7o", service_);
    client_.send(data_request::request("InserirLog", wire::wrap("Insert", row)));
  }
  // Sends the starting credit in the server's decimal format, then reports once before the timer
  // takes over.
  client_.send(e("CredIni", money(credit_)));
  report();
  timer_->start();
}

qint64 StationSession::elapsedSeconds() const {
  return countedSeconds_ + (paused_ ? 0 : runningSince_.secsTo(QDateTime::currentDateTime()));
}

std::optional<double> StationSession::tariffAmount(qint64 seconds) const {
  if (!tariffs_ || !tariffs_->folder()) return std::nullopt;
  const auto days = pricing::daysFrom(*tariffs_->folder(), service_, started_.date());
  // The start time of day is passed as seconds since midnight.
  const pricing::Walk w = pricing::priceOf(days, started_.time().msecsSinceStartOfDay() / 1000, seconds, discount_);
  if (!w.covered) return std::nullopt;
  return w.amount;
}

double StationSession::amount(qint64 seconds) const {
  if (const auto priced = tariffAmount(seconds)) return money::round(*priced);
  // seconds × rate / 36 is the amount in cents, rounded, then divided by 100: 5400 s at 2.00 gives
  // 300, which is 3.00.
  return std::round(double(seconds) * ratePerHour_ / 36.0) / 100.0;
}

// A pre-paid use ends when the credit no longer pays the next block (at the flat rate: when the
// amount reaches the credit).
bool StationSession::creditUsedUp() const {
  // A value here means the tariffs cover the use; the limit is then the time credit_ buys, and
  // otherwise the flat amount is compared with the credit.
  if (tariffAmount(0)) {
    const auto days = pricing::daysFrom(*tariffs_->folder(), service_, started_.date());
    return elapsedSeconds() >=
           pricing::timeFor(days, started_.time().msecsSinceStartOfDay() / 1000, credit_, discount_).seconds;
  }
  return credit_ - amount(elapsedSeconds()) <= 0;
}

QString StationSession::money(double value) const {
  // Always two decimals, with '.' replaced by the greeting's decimal sign: 2.5 with ',' gives
  // "2,50".
  return QString::number(value, 'f', 2).replace(u'.', client_.greeting().decimal);
}

void StationSession::report() {
  if (state_ != Running) return;
  // Type E, in any case, is pre-paid: only then are cred and pcri sent, and only then can the
  // credit end the use.
  const bool prepaid = type_.compare(QStringLiteral("E"), Qt::CaseInsensitive) == 0;
  const qint64 elapsed = elapsedSeconds();
  const double left = credit_ - amount(elapsed);
  QByteArray r = e("Cod", code_) + e("tcod", type_) + e("hini", startText_) + e("hdur", duration(elapsed)) +
                 e("tpact", QStringLiteral("0")) + e("vala", money(amount(elapsed)));
  if (prepaid) r += e("cred", money(std::max(0.0, left))) + e("pcri", QStringLiteral("False"));
  r += e("Nome", name_) + e("Nick", nick_) + e("Gpr", group_) + e("stus", QStringLiteral("C")) +
       e("serv", service_) + e("paus", paused_ ? QStringLiteral("Sim") : QStringLiteral("Nao"));
  client_.send(r);
  if (prepaid && creditUsedUp()) end(QStringLiteral("credit exhausted"));
}

void StationSession::end(const QString& reason, bool completeRow) {
  // The timer stops first so no report goes out while the use is ending.
  timer_->stop();
  state_ = Ending;
  const qint64 s = elapsedSeconds();
  // No row update when the key never arrived (-1) or the use was transferred away.
  if (rowKey_ >= 0 && completeRow) {
    // A use that did not last a second leaves no row behind.
    const QString sql =
        s == 0 ? QStringLiteral("DELETE FROM Log WHERE codigo=%1").arg(rowKey_)
               : QStringLiteral("UPDATE Log SET hora_f='%1', tempo_total='%2', valor_total='%3', status='N' WHERE codigo=%4")
                     .arg(QTime::currentTime().toString(QStringLiteral("hh:mm:ss")), duration(s), money(amount(s)))
                     .arg(rowKey_);
    // A zero-second use deletes its row instead of completing it.
    client_.send(s == 0 ? data_request::request("Deletar", e("Delete", sql))
                        : data_request::request("Atualizar", e("Update", sql)));
  }
  // The terminal is free again: every session value back to "-".
  const QString none = QStringLiteral("-");
  client_.send(e("Cod", none) + e("tcod", none) + e("hini", none) + e("hdur", none) + e("vala", none) +
               e("Nome", none) + e("Nick", none) + e("Gpr", none) + e("stus", QStringLiteral("L")) + e("serv", none) +
               e("paus", QStringLiteral("Nao")));
  print_(QStringLiteral("use ended: %1 duration=%2 amount=%3").arg(reason, duration(s), money(amount(s))));
  paused_ = false;
  // Carried data is cleared so the next use starts fresh.
  carried_.reset();
  state_ = Idle;
}
