#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

class QTcpSocket;

// What a station takes from the server's greeting.
struct GreetingInfo {
  QString language, decimal, grouping, currency, datePattern, stationNumber;
  QString date;  // the server's date and time; empty when the server does not set clocks

  // Parsed from a chunk holding "<id>Adm</id>"; false when the chunk is no greeting.
  static bool parse(const QByteArray& chunk, GreetingInfo* out);
  QString describe() const;
};

// The station side of the wire: connects from a chosen local address, takes the greeting,
// answers every ping and sends each message whole in one write.
class StationClient : public QObject {
  Q_OBJECT

 public:
  StationClient(QString bindAddress, QString host, quint16 port, QObject* parent = nullptr);

  // Binds and connects; false (with the reason) when the local address cannot be bound.
  bool start(QString* error);
  void send(const QByteArray& message);
  void close();
  // A station that stops answering pings (for tests of the link supervision).
  void setAnswerPings(bool answer) { answerPings_ = answer; }
  bool connected() const;
  bool greeted() const { return greeted_; }
  const GreetingInfo& greeting() const { return greeting_; }
  const QString& bindAddress() const { return bind_; }

 Q_SIGNALS:
  void linkUp();
  void greetingReceived(const GreetingInfo& info);
  void greetingRenewed(const GreetingInfo& greeting);
  void chunkReceived(const QByteArray& chunk);
  void pingAnswered();
  void linkDown();
  void connectFailed(const QString& why);  // the server could not be reached

 private:
  void onReadable();

  QString bind_, host_;
  quint16 port_;
  QTcpSocket* socket_;
  bool wasConnected_ = false;
  bool greeted_ = false;
  bool answerPings_ = true;
  GreetingInfo greeting_;
};
