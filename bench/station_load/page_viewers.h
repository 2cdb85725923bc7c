#pragma once
// The owner's web page open in many browsers: each viewer signs in as the administrator and then
// asks the page's data (/api/state) every second on its own keep-alive connection, as the page's
// script does. Plain HTTP/1.1 over QTcpSocket, so the client costs little beside the server.

#include <QByteArray>
#include <QObject>
#include <QElapsedTimer>
#include <QTcpSocket>
#include <QTimer>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace bench {

// One HTTP/1.1 request at a time on one keep-alive connection.
class HttpConnection : public QObject {
 public:
  struct Response {
    int status = 0;  // 0: the connection failed or the answer could not be read
    QByteArray headers;  // the header lines, as received
    QByteArray body;
  };
  using Done = std::function<void(const Response&)>;

  explicit HttpConnection(quint16 port);
  // Sends the request (connecting first when needed); `done` runs once with the answer.
  void send(const QByteArray& method, const QByteArray& path, const QByteArray& extraHeaders, const QByteArray& body,
            Done done);
  bool busy() const { return bool(done_); }

 private:
  void onReadable();
  void finish(const Response& r);

  quint16 port_;
  QTcpSocket socket_;
  QByteArray pending_;  // the request, until the connection is up
  QByteArray received_;
  Done done_;
};

// Signs in as `name` with `password`; the cookie header value ("cronoleta_sessao=…"), or "".
QByteArray signIn(quint16 port, const QByteArray& name, const QByteArray& password);

// The server's own round trips of data requests (/metrics, cronoleta_data_request_seconds):
// cumulative bucket counts by upper bound in seconds, and the count, since the server started.
struct ServerRoundTrips {
  std::vector<std::pair<double, qint64>> buckets;
  qint64 count = 0;
  // The share of the requests between `before` and this reading that took longer than `seconds`
  // (a bucket bound).
  double shareAbove(const ServerRoundTrips& before, double seconds) const;
};
ServerRoundTrips serverRoundTrips(quint16 port, const QByteArray& token);

class PageViewers {
 public:
  // `count` viewers of the page on `port`, each with its own session of `name`.
  PageViewers(quint16 port, int count, const QByteArray& name, const QByteArray& password);
  int signedIn() const { return int(viewers_.size()); }
  // Every viewer asks once a second, the viewers spread evenly over the second.
  void start();
  void stop();
  const std::vector<double>& responseMs() const { return responseMs_; }
  int failures() const { return failures_; }
  // Seconds when a viewer's previous answer had not come yet: it skipped its turn.
  int skipped() const { return skipped_; }

 private:
  struct Viewer {
    std::unique_ptr<HttpConnection> http;
    QByteArray cookie;
    QTimer timer;
    QElapsedTimer asked;
  };
  void ask(Viewer& v);

  std::vector<std::unique_ptr<Viewer>> viewers_;
  std::vector<double> responseMs_;
  int failures_ = 0;
  int skipped_ = 0;
  bool running_ = false;
};

}  // namespace bench
