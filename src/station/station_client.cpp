#include "station/station_client.h"

#include <utility>

#include <QHostAddress>
#include <QTcpSocket>

#include "station_link/wire/cp1252.h"
#include "station_link/wire/elements.h"

bool GreetingInfo::parse(const QByteArray& chunk, GreetingInfo* out) {
  if (!chunk.contains("<id>Adm</id>")) return false;
  auto field = [&chunk](const char* tag) { return cp1252::decode(wire::element(chunk, tag).value_or(QByteArray())); };
  out->language = field("idioma");
  out->decimal = field("simbd");
  out->grouping = field("simba");
  out->currency = field("Moeda");
  out->datePattern = field("FDataComp");
  out->stationNumber = field("numid");
  out->date = field("adate").trimmed();
  return true;
}

QString GreetingInfo::describe() const {
  return QStringLiteral("greeting language=%1 decimal=%2 grouping=%3 currency=%4 date-pattern=%5 station=%6 date=%7")
      .arg(language, decimal, grouping, currency, datePattern, stationNumber, date.isEmpty() ? QStringLiteral("-") : date);
}

StationClient::StationClient(QString bindAddress, QString host, quint16 port, QObject* parent)
    : QObject(parent), bind_(std::move(bindAddress)), host_(std::move(host)), port_(port), socket_(new QTcpSocket(this)) {
  connect(socket_, &QTcpSocket::connected, this, [this] {
    wasConnected_ = true;
    Q_EMIT linkUp();
  });
  connect(socket_, &QTcpSocket::readyRead, this, &StationClient::onReadable);
  connect(socket_, &QTcpSocket::disconnected, this, &StationClient::linkDown);
  connect(socket_, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError e) {
    if (!wasConnected_) Q_EMIT connectFailed(socket_->errorString());
    else if (e != QAbstractSocket::RemoteHostClosedError && socket_->state() == QAbstractSocket::UnconnectedState)
      Q_EMIT linkDown();
  });
}

bool StationClient::start(QString* error) {
  if (!socket_->bind(QHostAddress(bind_))) {
    if (error) *error = QStringLiteral("cannot bind %1: %2").arg(bind_, socket_->errorString());
    return false;
  }
  socket_->connectToHost(host_, port_);
  return true;
}

void StationClient::send(const QByteArray& message) {
  if (socket_->state() != QAbstractSocket::ConnectedState) return;
  // One element, one write, sent now: a room of stations sending in the same instant reaches the
  // server as its messages are written, not after the loop's next pass.
  socket_->write(message);
  socket_->flush();
}

void StationClient::close() { socket_->disconnectFromHost(); }

bool StationClient::connected() const { return socket_->state() == QAbstractSocket::ConnectedState; }

void StationClient::onReadable() {
  const QByteArray chunk = socket_->readAll();
  Q_EMIT chunkReceived(chunk);
  if (GreetingInfo::parse(chunk, &greeting_)) {
    // A later greeting (after a change of language on the server) renews what the first one gave.
    const bool renewed = std::exchange(greeted_, true);
    if (renewed) Q_EMIT greetingRenewed(greeting_);
    else Q_EMIT greetingReceived(greeting_);
  }
  // The server's ping: "<p></p><trt>LIMIT<\trt>". Any chunk with "<p>" and "</p>" answers it.
  if (answerPings_ && wire::hasPair(chunk, "p")) {
    send("<p></p>");
    Q_EMIT pingAnswered();
  }
}
