#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <vector>

class Database;
class InfoLog;
class QTcpServer;
class QTcpSocket;

// ctlWinsockArray: the server's one network component. Socket 0 listens; sockets 1 .. n are the
// accepted connections, kept in an array whose slots are reused. It accepts, reads whole
// received chunks, writes, closes, counts bytes, and maps a station's address to a terminal
// index; it knows nothing of the messages. Its events are Qt signals, delivered directly.
class SocketPool : public QObject {
  Q_OBJECT

 public:
  // What one connection may send before the server reads it: a larger chunk is a station
  // flooding the link, and the connection is dropped. Nothing is kept across chunks, so this is
  // also the most memory one connection can hold.
  static constexpr qint64 kMaxChunkBytes = 256 * 1024;
  // What may wait to be written to one connection: a peer that stops reading while it keeps
  // asking is dropped past this, so it cannot grow the server's memory.
  static constexpr qint64 kMaxQueuedBytes = 1024 * 1024;
  // Connections from addresses registered to no terminal that may be open at once; a new one
  // closes the oldest. They never count against the terminals' places.
  static constexpr int kMaxUnboundConnections = 4;
  // Connection requests the system keeps waiting to be accepted: a whole room of stations
  // starting at the same instant (255 terminals) fits.
  static constexpr int kListenBacklog = 512;

  // Platform socket states as the rest of the link compares them.
  enum SocketState { Closed = 0, Open = 1, Listening = 2, ConnectionPending = 3, ResolvingHost = 4,
                     Connecting = 6, Connected = 7, Closing = 8, Error = 9 };

  explicit SocketPool(const InfoLog& log, QObject* parent = nullptr);
  ~SocketPool() override;

  bool RaiseErrors = true;
  QString LastError;
  // The pool's nominal size (2 × terminals). It bounds no acceptance any more: a registered
  // station always gets its place (see makeRoom), so the count is only reported.
  qint32 MaxClients = 0;
  qint32 LocalPort = 0;
  qint32 BytesReceived = 0;
  qint32 BytesSent = 0;
  qint32 ActiveClients() const { return activeClients_; }
  int SocketCount() const { return SocketUBound(); }
  int SocketUBound() const { return int(slots_.size()) - 1; }

  QString RemoteHost(int s) const;
  QString RemoteHostIP(int s) const;
  qint32 RemotePort(int s) const;
  QString TagValor(int s) const;
  int State(int s) const;
  QString LocalHostName() const;
  // The port socket 0 actually listens on (differs from LocalPort only when the system picked it).
  quint16 listeningPort() const;

  bool StartListening();
  bool StopListening();
  bool Shutdown();
  bool Send(int s, const QByteArray& bytes);
  bool SendToAll(const QByteArray& bytes);
  bool CloseClient(int s);
  void Ip_Base(const QString& base) { base_ = base; }
  void setTag(int s, const QString& tag) {
    if (s >= 1 && s <= SocketUBound()) slots_[size_t(s)].tag = tag;
  }
  const QString& ipBase() const { return base_; }
  void Fechar_Sockets();

  // The terminal index of a station's address; -1 when it maps to none.
  int Indice_Valido(const QString& base, const QString& address) const;

  // Where Indice_Valido looks addresses up, and the terminal count that bounds its result.
  void setDatabase(Database* db) { db_ = db; }
  void setTerminalCount(int count) { terminalCount_ = count; }
  // Takes every waiting connection request (see kMaxUnboundConnections for who stays).
  void acceptPending();

 Q_SIGNALS:
  void terminalMapped(int terminal, int socket);  // before the accept: Indice_Conexao := socket
  void NewConnection(int socket, bool* cancel);
  void ConnectionClosed(int socket);
  void DataArrival(int socket, const QByteArray& chunk);
  void WinsockError(int socket, int number, const QString& source, const QString& description);
  void SendProgress(int socket, qint64 sent, qint64 remaining);
  void SendComplete(int socket);

 private:
  struct Slot {
    QPointer<QTcpSocket> socket;
    QString tag;
    quint64 acceptedOrder = 0;  // which connection is the oldest
  };
  // Makes room for a connection bound to `terminal` (-1: to none): the terminal's older
  // connection, or the oldest unbound one past the limit, is closed.
  void makeRoom(int terminal);
  QTcpSocket* socketAt(int s) const;
  void acceptOne(QTcpSocket* socket);
  void watch(int s, QTcpSocket* socket);
  void closeQuietly(QTcpSocket* socket, bool graceful = true);
  void onReadable(int s);
  void onPeerClosed(int s);
  void onError(int s);

  const InfoLog& log_;
  QTcpServer* listener_;
  std::vector<Slot> slots_;  // slot 0 stands for the listening socket
  qint32 activeClients_ = 0;
  quint64 accepted_ = 0;
  QString base_;
  Database* db_ = nullptr;
  int terminalCount_ = 0;
};
