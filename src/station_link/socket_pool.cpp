#include "station_link/socket_pool.h"

#include <QHostAddress>
#include <QHostInfo>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include "station_link/info_log.h"
#include "store/database/database.h"

namespace {

// The address as the database stores it: plain dotted IPv4.
QString addressText(const QHostAddress& a) {
  bool v4 = false;
  const quint32 ip = a.toIPv4Address(&v4);
  return v4 ? QHostAddress(ip).toString() : a.toString();
}

// The last group of an address: the digits after the last "." among the last four characters.
int lastGroup(const QString& address) {
  for (int k = 1; k <= 4; ++k)
    if (address.right(k).contains(u'.')) return address.right(k - 1).toInt();
  return 0;
}

// How long a closing connection may take to hand over its last bytes before it is cut.
constexpr int kCloseGraceMs = 1000;

}  // namespace

SocketPool::SocketPool(const InfoLog& log, QObject* parent)
    : QObject(parent), log_(log), listener_(new QTcpServer(this)) {
  slots_.resize(1);
  connect(listener_, &QTcpServer::newConnection, this, &SocketPool::acceptPending);
}

SocketPool::~SocketPool() {
  const QSignalBlocker quiet(this);  // the owner is going away: nobody to tell
  Shutdown();
}

QTcpSocket* SocketPool::socketAt(int s) const {
  return s >= 1 && s <= SocketUBound() ? slots_[size_t(s)].socket.data() : nullptr;
}

QString SocketPool::RemoteHost(int s) const {
  QTcpSocket* so = socketAt(s);
  return so ? (so->peerName().isEmpty() ? addressText(so->peerAddress()) : so->peerName()) : QString();
}

QString SocketPool::RemoteHostIP(int s) const {
  QTcpSocket* so = socketAt(s);
  return so ? addressText(so->peerAddress()) : QString();
}

qint32 SocketPool::RemotePort(int s) const {
  QTcpSocket* so = socketAt(s);
  return so ? so->peerPort() : 0;
}

QString SocketPool::TagValor(int s) const {
  return s >= 0 && s <= SocketUBound() ? slots_[size_t(s)].tag : QString();
}

int SocketPool::State(int s) const {
  if (s == 0) return listener_->isListening() ? Listening : Closed;
  QTcpSocket* so = socketAt(s);
  if (!so) return Closed;
  switch (so->state()) {
    case QAbstractSocket::UnconnectedState: return Closed;
    case QAbstractSocket::HostLookupState: return ResolvingHost;
    case QAbstractSocket::ConnectingState: return Connecting;
    case QAbstractSocket::ConnectedState: return Connected;
    case QAbstractSocket::BoundState: return Open;
    case QAbstractSocket::ListeningState: return Listening;
    case QAbstractSocket::ClosingState: return Closing;
  }
  return Error;
}

QString SocketPool::LocalHostName() const { return QHostInfo::localHostName(); }

quint16 SocketPool::listeningPort() const { return listener_->isListening() ? listener_->serverPort() : 0; }

bool SocketPool::StartListening() {
  if (LocalPort == 0) return false;
  if (listener_->isListening() && listener_->serverPort() == LocalPort) return true;
  listener_->close();
  listener_->setListenBacklogSize(kListenBacklog);
  // Stations reach the server on any of this computer's IPv4 addresses.
  if (!listener_->listen(QHostAddress::AnyIPv4, quint16(LocalPort))) LastError = listener_->errorString();
  return true;
}

bool SocketPool::StopListening() {
  listener_->close();
  return true;
}

void SocketPool::closeQuietly(QTcpSocket* socket, bool graceful) {
  if (!socket) return;
  socket->disconnect(this);
  if (socket->state() == QAbstractSocket::UnconnectedState) return;
  if (!graceful) {
    socket->abort();
    return;
  }
  socket->disconnectFromHost();  // hands over what is still queued, then closes
  if (socket->state() != QAbstractSocket::UnconnectedState)
    QTimer::singleShot(kCloseGraceMs, socket, [socket] { socket->abort(); });
}

bool SocketPool::Shutdown() {
  listener_->close();
  for (int s = 1; s <= SocketUBound(); ++s) {
    QTcpSocket* so = socketAt(s);
    if (so) {
      so->disconnect(this);
      so->abort();
      so->deleteLater();
    }
    Q_EMIT ConnectionClosed(s);
  }
  slots_.resize(1);
  return true;
}

bool SocketPool::Send(int s, const QByteArray& bytes) {
  QTcpSocket* so = socketAt(s);
  if (!so || so->state() != QAbstractSocket::ConnectedState) return false;
  if (so->bytesToWrite() + bytes.size() > kMaxQueuedBytes) {
    LastError = QStringLiteral("more than %1 bytes waiting to be sent").arg(kMaxQueuedBytes);
    if (log_.active())
      log_.line(log_.time() + QStringLiteral(" - ") + QString::number(s) + QStringLiteral(" - Conexão descartada: ") + LastError);
    CloseClient(s);
    return false;
  }
  if (so->write(bytes) != bytes.size()) return false;
  // Handed to the system now, not at the next pass of the event loop: a room of stations
  // asking in the same instant gets each answer as soon as it is ready instead of all of them
  // after the last request, and the loop does not wake once more per reply for the socket's
  // write notification. flush() never waits; what the system cannot take yet stays queued.
  so->flush();
  return true;
}

bool SocketPool::SendToAll(const QByteArray& bytes) {
  for (int s = 1; s <= SocketUBound(); ++s)
    if (State(s) == Connected) Send(s, bytes);
  return true;
}

bool SocketPool::CloseClient(int s) {
  QTcpSocket* so = socketAt(s);
  if (s < 1 || s > SocketUBound()) return true;
  closeQuietly(so);
  --activeClients_;
  Q_EMIT ConnectionClosed(s);
  return true;
}

void SocketPool::Fechar_Sockets() {
  for (int s = 0; s <= SocketUBound(); ++s)
    if (s > 0 && State(s) != Closed) CloseClient(s);
}

int SocketPool::Indice_Valido(const QString& base, const QString& address) const {
  const QString b = base.isEmpty() ? addressText(listener_->serverAddress()) : base;
  int index = -1;
  bool looked = false;
  if (db_) {
    try {
      const QVariant code = db_->scalar(QStringLiteral("Select Codigo from Computadores Where Adm=False And IP=?"), {address});
      looked = true;
      if (!code.isNull()) index = int(code.toLongLong() - 1);
    } catch (const DatabaseError&) {
    }
  }
  // Only when the registry cannot be read is the terminal guessed from the address arithmetic;
  // an address that is not registered is bound to no terminal.
  if (!looked) index = lastGroup(address) - lastGroup(b) - 1;
  return index < 0 || index >= terminalCount_ ? -1 : index;
}

void SocketPool::acceptPending() {
  // Every waiting request is taken: who stays is decided by makeRoom, so neither strangers nor
  // extra connections can keep a registered station waiting in the system's queue.
  while (listener_->hasPendingConnections()) {
    QTcpSocket* socket = listener_->nextPendingConnection();
    if (socket->state() != QAbstractSocket::ConnectedState) {  // gave up while it waited
      socket->deleteLater();
      continue;
    }
    acceptOne(socket);
  }
}

void SocketPool::acceptOne(QTcpSocket* socket) {
  const int terminal = Indice_Valido(base_, addressText(socket->peerAddress()));
  makeRoom(terminal);
  int s = 1;
  while (s <= SocketUBound() && State(s) != Closed) ++s;
  const bool created = s > SocketUBound();
  if (created) slots_.emplace_back();
  Slot& slot = slots_[size_t(s)];
  if (slot.socket) slot.socket->deleteLater();
  slot.socket = socket;
  slot.tag = QString::number(terminal);
  slot.acceptedOrder = ++accepted_;
  if (terminal >= 0 && terminal < terminalCount_) Q_EMIT terminalMapped(terminal, s);
  socket->setParent(this);
  socket->setReadBufferSize(kMaxChunkBytes);
  // Replies go out at once: with Nagle's rule a reply waits for the acknowledgement of the one
  // before, which the station's delayed acknowledgement holds back up to 200 ms.
  socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
  watch(s, socket);
  log_.line(log_.time() + QStringLiteral(" - ") + QString::number(s) + QStringLiteral(" - Conexão requisitada..."));
  bool cancel = false;
  Q_EMIT NewConnection(s, &cancel);
  if (!cancel) {
    ++activeClients_;
    return;
  }
  closeQuietly(socket);
  if (created) slots_.pop_back();
  else slots_[size_t(s)].tag.clear();
}

void SocketPool::makeRoom(int terminal) {
  const QString tag = QString::number(terminal < 0 ? -1 : terminal);
  int unbound = 0, oldest = -1;
  for (int s = 1; s <= SocketUBound(); ++s) {
    if (State(s) != Connected || slots_[size_t(s)].tag != tag) continue;
    if (terminal >= 0) {
      // A station that connects again replaces its earlier link.
      log_.line(log_.time() + QStringLiteral(" - ") + QString::number(s) + QStringLiteral(" - Conexão substituída"));
      CloseClient(s);
      continue;
    }
    ++unbound;
    if (oldest < 0 || slots_[size_t(s)].acceptedOrder < slots_[size_t(oldest)].acceptedOrder) oldest = s;
  }
  if (terminal < 0 && unbound >= kMaxUnboundConnections) {
    log_.line(log_.time() + QStringLiteral(" - ") + QString::number(oldest) + QStringLiteral(" - Conexão descartada: endereço sem terminal"));
    CloseClient(oldest);
  }
}

void SocketPool::watch(int s, QTcpSocket* socket) {
  connect(socket, &QTcpSocket::readyRead, this, [this, s] { onReadable(s); });
  connect(socket, &QTcpSocket::disconnected, this, [this, s] { onPeerClosed(s); });
  connect(socket, &QTcpSocket::errorOccurred, this, [this, s](QAbstractSocket::SocketError e) {
    if (e != QAbstractSocket::RemoteHostClosedError) onError(s);
  });
  connect(socket, &QTcpSocket::bytesWritten, this, [this, s, socket](qint64 n) {
    BytesSent += qint32(n);
    Q_EMIT SendProgress(s, n, socket->bytesToWrite());
    if (socket->bytesToWrite() == 0) Q_EMIT SendComplete(s);
  });
}

void SocketPool::onReadable(int s) {
  QTcpSocket* so = socketAt(s);
  if (!so) return;
  const QByteArray chunk = so->readAll();
  BytesReceived += qint32(chunk.size());
  if (chunk.size() >= kMaxChunkBytes) {
    LastError = QStringLiteral("more than %1 bytes at once").arg(kMaxChunkBytes);
    log_.line(log_.time() + QStringLiteral(" - ") + QString::number(s) + QStringLiteral(" - Conexão descartada: ") +
              LastError);
    CloseClient(s);
    return;
  }
  if (!chunk.isEmpty()) Q_EMIT DataArrival(s, chunk);
}

void SocketPool::onPeerClosed(int s) {
  closeQuietly(socketAt(s), false);
  Q_EMIT ConnectionClosed(s);
  --activeClients_;
}

void SocketPool::onError(int s) {
  QTcpSocket* so = socketAt(s);
  if (!so) return;
  const int number = int(so->error());
  const QString description = so->errorString();
  closeQuietly(so, false);
  --activeClients_;
  if (RaiseErrors) Q_EMIT WinsockError(s, number, QStringLiteral("QTcpSocket"), description);
  else LastError = description;
}
