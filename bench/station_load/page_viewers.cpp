/*
 * Runs a small HTTP/1.1 client against the server's web port. HttpConnection holds at most one
 * callback: it queues a request until the socket connects, gathers bytes until the headers and a
 * Content-Length body are in, then hands the parsed Response to that callback. signIn and
 * serverRoundTrips each send one request and run the event loop through waitFor until the callback
 * has fired or the wait limit passes. PageViewers signs every viewer in when it is built; start
 * then staggers each viewer's first request across one second and repeats it every second, while
 * ask counts skipped turns and failures and records answer times.
 */
#include "page_viewers.h"

#include <QHostAddress>

#include "../support/bench_process.h"

namespace bench {

namespace {

// When this limit passes, signIn returns "" and serverRoundTrips parses an empty body, giving no
// buckets and a count of 0.
constexpr int kSignInWaitMs = 10000;

// The value of a header in `headers` (names compared without case), or "".
QByteArray headerValue(const QByteArray& headers, const QByteArray& name) {
  // Lines split on '\n' keep their '\r', which trimmed() removes from the value; the first
  // matching line wins.
  for (const QByteArray& line : headers.split('\n')) {
    const qsizetype colon = line.indexOf(':');
    if (colon > 0 && line.left(colon).trimmed().toLower() == name.toLower()) return line.mid(colon + 1).trimmed();
  }
  return {};
}

}  // namespace

HttpConnection::HttpConnection(quint16 port) : port_(port) {
  socket_.setSocketOption(QAbstractSocket::LowDelayOption, 1);
  connect(&socket_, &QTcpSocket::connected, this, [this] {
    socket_.write(pending_);
    pending_.clear();
  });
  connect(&socket_, &QTcpSocket::readyRead, this, &HttpConnection::onReadable);
  // A failure while a request waits ends it with status 0, and finish aborts the socket so the
  // next send reconnects.
  connect(&socket_, &QTcpSocket::errorOccurred, this, [this] {
    if (done_) finish({});
  });
}

void HttpConnection::send(const QByteArray& method, const QByteArray& path, const QByteArray& extraHeaders,
                          const QByteArray& body, Done done) {
  done_ = std::move(done);
  received_.clear();
  QByteArray request = method + ' ' + path + " HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(port_) +
                       "\r\nConnection: keep-alive\r\n" + extraHeaders;
  if (!body.isEmpty())
    request += "Content-Type: application/json\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n";
  request += "\r\n" + body;
  // While the socket is still connecting, the newer request replaces pending_ and the connected
  // handler writes it.
  if (socket_.state() == QAbstractSocket::ConnectedState) {
    socket_.write(request);
    return;
  }
  pending_ = request;
  if (socket_.state() == QAbstractSocket::UnconnectedState) socket_.connectToHost(QHostAddress::LocalHost, port_);
}

void HttpConnection::onReadable() {
  received_ += socket_.readAll();
  // With 100 bytes of headers, the body starts at 104; a Content-Length of 20 needs at least 124
  // bytes received.
  const qsizetype end = received_.indexOf("\r\n\r\n");
  if (end < 0 || !done_) return;
  Response r;
  r.headers = received_.left(end);
  bool known = false;
  const qsizetype length = headerValue(r.headers, "Content-Length").toLongLong(&known);
  if (!known) return finish({});  // the page's data always carries its length
  if (received_.size() < end + 4 + length) return;
  r.body = received_.mid(end + 4, length);
  // From "HTTP/1.1 200 OK" the second field gives 200; a malformed line gives 0.
  const QList<QByteArray> status = r.headers.left(r.headers.indexOf('\r')).split(' ');
  r.status = status.value(1).toInt();
  // Only the consumed bytes are dropped, so extra bytes stay for the next answer on the same
  // connection.
  received_.remove(0, end + 4 + length);
  finish(r);
}

void HttpConnection::finish(const Response& r) {
  // done_ is moved out and cleared before the call, so busy() is false inside the callback and the
  // callback may send again.
  Done done = std::move(done_);
  done_ = nullptr;
  if (r.status == 0) socket_.abort();
  done(r);
}

QByteArray signIn(quint16 port, const QByteArray& name, const QByteArray& password) {
  HttpConnection http(port);
  QByteArray cookie;
  bool answered = false;
  http.send("POST", "/api/signin", {}, "{\"name\":\"" + name + "\",\"password\":\"" + password + "\"}",
            [&](const HttpConnection::Response& r) {
              answered = true;
              const QByteArray set = headerValue(r.headers, "Set-Cookie");
              // From "s=abc; Path=/" the cookie is "s=abc"; any status other than 200 leaves it
              // empty.
              if (r.status == 200) cookie = set.left(set.indexOf(';'));
            });
  waitFor([&] { return answered; }, kSignInWaitMs);
  return cookie;
}

ServerRoundTrips serverRoundTrips(quint16 port, const QByteArray& token) {
  HttpConnection http(port);
  QByteArray body;
  bool answered = false;
  http.send("GET", "/metrics", "Authorization: Bearer " + token + "\r\n", {}, [&](const HttpConnection::Response& r) {
    answered = true;
    body = r.body;
  });
  waitFor([&] { return answered; }, kSignInWaitMs);
  ServerRoundTrips trips;
  // A line such as `…bucket{le="0.005"} 42` yields the bound 0.005, because chopped(2) removes the
  // closing quote and brace; +Inf becomes 1e9.
  const QByteArray bucket = "cronoleta_data_request_seconds_bucket{le=\"";
  for (const QByteArray& line : body.split('\n')) {
    const QList<QByteArray> parts = line.split(' ');
    // Comment lines and lines with spaces inside their labels split into more than two parts and
    // are skipped.
    if (parts.size() != 2) continue;
    if (parts[0].startsWith(bucket)) {
      const QByteArray bound = parts[0].mid(bucket.size()).chopped(2);
      trips.buckets.emplace_back(bound == "+Inf" ? 1e9 : bound.toDouble(), parts[1].toLongLong());
    }
    if (parts[0] == "cronoleta_data_request_seconds_count") trips.count = parts[1].toLongLong();
  }
  return trips;
}

double ServerRoundTrips::shareAbove(const ServerRoundTrips& before, double seconds) const {
  const qint64 total = count - before.count;
  if (total <= 0) return 0;
  // Buckets are matched by position and by an exact bound. For example, with 200 new requests of
  // which 150 fell within 0.001, the result is 25 %. If the bound is not found, the result is 0.
  for (size_t i = 0; i < buckets.size() && i < before.buckets.size(); ++i)
    if (buckets[i].first == seconds) return 100.0 * double(total - (buckets[i].second - before.buckets[i].second)) / double(total);
  return 0;
}

PageViewers::PageViewers(quint16 port, int count, const QByteArray& name, const QByteArray& password) {
  for (int i = 0; i < count; ++i) {
    auto v = std::make_unique<Viewer>();
    v->cookie = signIn(port, name, password);
    // A viewer that fails to sign in is dropped, so signedIn() can be smaller than count.
    if (v->cookie.isEmpty()) {
      std::fprintf(stderr, "station_load: viewer %d could not sign in\n", i + 1);
      continue;
    }
    v->http = std::make_unique<HttpConnection>(port);
    Viewer* raw = v.get();
    // raw stays valid because each Viewer lives on the heap, and moving the unique_ptr does not
    // move it.
    QObject::connect(&v->timer, &QTimer::timeout, [this, raw] { ask(*raw); });
    viewers_.push_back(std::move(v));
  }
}

void PageViewers::start() {
  running_ = true;
  const int n = int(viewers_.size());
  for (int i = 0; i < n; ++i) {
    Viewer* v = viewers_[size_t(i)].get();
    // With n = 50, the first requests fall at 0, 20, … 980 ms; the timer as context object cancels
    // the shot if its viewer is destroyed.
    QTimer::singleShot(i * 1000 / n, &v->timer, [this, v] {
      if (!running_) return;
      ask(*v);
      v->timer.start(1000);
    });
  }
}

void PageViewers::stop() {
  running_ = false;
  for (auto& v : viewers_) v->timer.stop();
}

void PageViewers::ask(Viewer& v) {
  if (v.http->busy()) {
    ++skipped_;
    return;
  }
  v.asked.start();
  v.http->send("GET", "/api/state", "Cookie: " + v.cookie + "\r\n", {}, [this, &v](const HttpConnection::Response& r) {
    // Status 0, from a failed connection or an unreadable answer, counts as a failure too.
    if (r.status != 200) {
      ++failures_;
      return;
    }
    responseMs_.push_back(double(v.asked.nsecsElapsed()) / 1e6);
  });
}

}  // namespace bench
