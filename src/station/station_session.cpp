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

QString field(const QByteArray& chunk, const char* tag) {
  return cp1252::decode(wire::element(chunk, tag).value_or(QByteArray()));
}

QByteArray e(const char* tag, const QString& value) { return wire::wrap(tag, cp1252::encode(value)); }

QString duration(qint64 seconds) { return data_request::accumulatedTime(seconds); }

}  // namespace

StationSession::StationSession(StationClient& client, Print print, QObject* parent)
    : QObject(parent), client_(client), print_(std::move(print)), timer_(new QTimer(this)) {
  timer_->setInterval(1000);
  connect(timer_, &QTimer::timeout, this, &StationSession::report);
  connect(&client_, &StationClient::chunkReceived, this, &StationSession::onChunk);
}

void StationSession::login(const QString& code, const QString& service) {
  if (state_ != Idle) {
    print_(QStringLiteral("refused: a use is already running"));
    return;
  }
  code_ = code;
  service_ = service;
  state_ = Validating;
  auto validate = [this] { client_.send(data_request::request("ValidarCodigo", e("CodAcesso", code_))); };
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
  const auto reply = wire::element(chunk, "resppd");
  if (!reply) return;
  const QByteArray script = wire::element(*reply, "Script").value_or(QByteArray());
  if (script == "ValidarCodigo" && state_ == Validating) {
    onValidation(wire::element(*reply, "CodAcesso").value_or(QByteArray()));
  } else if (script == "InserirLog") {
    bool ok = false;
    const qint64 key = wire::element(*reply, "ACod").value_or(QByteArray()).toLongLong(&ok);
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

void StationSession::onValidation(const QByteArray& result) {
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
  discount_ = QString(field(result, "Des")).replace(u',', u'.').toDouble();
  print_(QStringLiteral("login accepted: name=%1 nick=%2 group=%3 type=%4 credit=%5 url=%6")
             .arg(name_, nick_, group_, type_, credit, url_));
  start();
}

void StationSession::start() {
  state_ = Running;
  started_ = QDateTime::currentDateTime();
  rowKey_ = -1;
  const QByteArray row = e("Codigo_Acesso", code_) +
                         e("data", wire::formatDate(started_.date(), client_.greeting().datePattern)) +
                         e("hora_i", started_.time().toString(QStringLiteral("hh:mm:ss"))) +
                         e("origem", client_.bindAddress()) + e("URL", url_) + e("Tipo_Codigo", type_) +
                         e("Nome", name_) + e("Grupo", group_) + e("Nick", nick_) + e("Servi\u00e7o", service_);
  client_.send(data_request::request("InserirLog", wire::wrap("Insert", row)));
  report();
  timer_->start();
}

qint64 StationSession::elapsedSeconds() const { return started_.secsTo(QDateTime::currentDateTime()); }

std::optional<double> StationSession::tariffAmount(qint64 seconds) const {
  if (!tariffs_ || !tariffs_->folder()) return std::nullopt;
  const auto days = pricing::daysFrom(*tariffs_->folder(), service_, started_.date());
  const pricing::Walk w = pricing::priceOf(days, started_.time().msecsSinceStartOfDay() / 1000, seconds, discount_);
  if (!w.covered) return std::nullopt;
  return w.amount;
}

double StationSession::amount(qint64 seconds) const {
  if (const auto priced = tariffAmount(seconds)) return money::round(*priced);
  return std::round(double(seconds) * ratePerHour_ / 36.0) / 100.0;
}

// A pre-paid use ends when the credit no longer pays the next block (at the flat rate: when the
// amount reaches the credit).
bool StationSession::creditUsedUp() const {
  if (tariffAmount(0)) {
    const auto days = pricing::daysFrom(*tariffs_->folder(), service_, started_.date());
    return elapsedSeconds() >=
           pricing::timeFor(days, started_.time().msecsSinceStartOfDay() / 1000, credit_, discount_).seconds;
  }
  return credit_ - amount(elapsedSeconds()) <= 0;
}

QString StationSession::money(double value) const {
  return QString::number(value, 'f', 2).replace(u'.', client_.greeting().decimal);
}

void StationSession::report() {
  if (state_ != Running) return;
  const bool prepaid = type_.compare(QStringLiteral("E"), Qt::CaseInsensitive) == 0;
  const qint64 elapsed = elapsedSeconds();
  const double left = credit_ - amount(elapsed);
  QByteArray r = e("Cod", code_) + e("tcod", type_) + e("hini", started_.time().toString(QStringLiteral("hh:mm:ss"))) +
                 e("hdur", duration(elapsed)) + e("tpact", QStringLiteral("0")) + e("vala", money(amount(elapsed)));
  if (prepaid) r += e("cred", money(std::max(0.0, left))) + e("pcri", QStringLiteral("False"));
  r += e("Nome", name_) + e("Nick", nick_) + e("Gpr", group_) + e("stus", QStringLiteral("C")) +
       e("serv", service_) + e("paus", QStringLiteral("Nao"));
  client_.send(r);
  if (prepaid && creditUsedUp()) end(QStringLiteral("credit exhausted"));
}

void StationSession::end(const QString& reason) {
  timer_->stop();
  state_ = Ending;
  const qint64 s = elapsedSeconds();
  if (rowKey_ >= 0) {
    // A use that did not last a second leaves no row behind.
    const QString sql =
        s == 0 ? QStringLiteral("DELETE FROM Log WHERE codigo=%1").arg(rowKey_)
               : QStringLiteral("UPDATE Log SET hora_f='%1', tempo_total='%2', valor_total='%3', status='N' WHERE codigo=%4")
                     .arg(QTime::currentTime().toString(QStringLiteral("hh:mm:ss")), duration(s), money(amount(s)))
                     .arg(rowKey_);
    client_.send(s == 0 ? data_request::request("Deletar", e("Delete", sql))
                        : data_request::request("Atualizar", e("Update", sql)));
  }
  // The terminal is free again.
  client_.send(e("Cod", code_) + e("stus", QStringLiteral("L")));
  print_(QStringLiteral("use ended: %1 duration=%2 amount=%3").arg(reason, duration(s), money(amount(s))));
  state_ = Idle;
}
