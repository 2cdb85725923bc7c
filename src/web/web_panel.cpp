/*
 * Serves the web panel over HTTP, or HTTPS when the settings provide a certificate. GET requests
 * return the built-in page files, the language texts, the state JSON behind a session cookie or
 * the metrics behind a bearer token. POST is accepted only for sign-in and sign-out. A sign-in
 * waits the address's failure delay, checks the password on a single worker thread and then posts
 * the result back to this object's thread, which owns the access table. Every reply is written by
 * send, which adds the shared security headers prepared once at construction.
 */
#include "web/web_panel.h"

#include <QFile>
#include <QHttpServerRequest>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QSslCertificate>
#include <QSslKey>
#include <QTcpSocket>
#include <QTimer>

#include "store/operators/password_hash.h"
#include "web/metrics.h"
#include "web/shop_readings.h"
#include "web/snapshot.h"

namespace {

constexpr char kCookie[] = "cronoleta_sessao";
// Sign-in bodies larger than this many bytes are rejected with 413 before any parsing.
constexpr qsizetype kLargestSignIn = 4096;
constexpr char kJson[] = "application/json; charset=utf-8";

// No script or style but the page's own files, no frames, no forms elsewhere, no plugins.
constexpr char kPolicy[] =
    "default-src 'none'; script-src 'self'; style-src 'self'; img-src 'self'; connect-src 'self'; "
    "form-action 'self'; frame-ancestors 'none'; base-uri 'none'";

// A status missing from the switch keeps its number but gets the phrase "Internal Server Error".
QByteArray reason(int status) {
  switch (status) {
    case 200: return "OK";
    case 204: return "No Content";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 413: return "Payload Too Large";
    case 415: return "Unsupported Media Type";
    case 429: return "Too Many Requests";
  }
  return "Internal Server Error";
}

QByteArray json(const QJsonObject& o) { return QJsonDocument(o).toJson(QJsonDocument::Compact); }

// Bodies look like {"error":"not-found"}; the page maps the key to its own text.
QByteArray errorBody(const char* key) { return json(QJsonObject{{QStringLiteral("error"), QString::fromLatin1(key)}}); }

// The page's own files, built into the program.
struct StaticFile {
  const char* path;
  const char* resource;
  const char* type;
};
// "/" and "/index.html" serve the same resource; any other path falls through to the API routes in
// get().
constexpr StaticFile kFiles[] = {
    {"/", ":/web/page/index.html", "text/html; charset=utf-8"},
    {"/index.html", ":/web/page/index.html", "text/html; charset=utf-8"},
    {"/app.js", ":/web/page/app.js", "text/javascript; charset=utf-8"},
    {"/app.css", ":/web/page/app.css", "text/css; charset=utf-8"},
};

// Header names are compared without case and the first match wins; an absent header gives an empty
// array.
QByteArray header(const QHttpServerRequest& request, const QByteArray& name) {
  for (const auto& [key, value] : request.headers())
    if (key.compare(name, Qt::CaseInsensitive) == 0) return value;
  return {};
}

}  // namespace

WebPanel::WebPanel(const ShopReadings& shop, const Clock& clock, WebPanelSettings settings, QObject* parent)
    : QAbstractHttpServer(parent), shop_(shop), access_(clock), settings_(std::move(settings)),
      commonHeaders_(commonHeaders()) {
  // A single verifier thread runs password checks one after another, so simultaneous sign-ins from
  // different addresses queue up.
  verifiers_.setMaxThreadCount(1);
}

// Waits for any running verification before the members its tasks capture are destroyed.
WebPanel::~WebPanel() { verifiers_.waitForDone(); }

bool WebPanel::start(QString* error) {
  if (settings_.https()) {
    QFile certFile(settings_.certificate), keyFile(settings_.key);
    if (!certFile.open(QIODevice::ReadOnly) || !keyFile.open(QIODevice::ReadOnly)) {
      if (error) *error = QStringLiteral("the certificate or key file cannot be read");
      return false;
    }
    const QSslCertificate certificate(&certFile, QSsl::Pem);
    const QByteArray keyBytes = keyFile.readAll();
    QSslKey key(keyBytes, QSsl::Rsa, QSsl::Pem);
    // A key that does not load as RSA is tried again as an elliptic-curve key.
    if (key.isNull()) key = QSslKey(keyBytes, QSsl::Ec, QSsl::Pem);
    if (certificate.isNull() || key.isNull()) {
      if (error) *error = QStringLiteral("the certificate or key file is not a PEM certificate and key");
      return false;
    }
    sslSetup(certificate, key);
  }
  const QHostAddress address(settings_.address);
  // Only a literal IP address is accepted here; a host name gives a null address and an error.
  if (address.isNull()) {
    if (error) *error = QStringLiteral("the address %1 is not an IP address").arg(settings_.address);
    return false;
  }
  // listen returns the bound port, and 0 marks failure; url() reads the stored port.
  port_ = listen(address, settings_.port);
  if (port_ == 0 && error) *error = QStringLiteral("nothing can listen on %1 port %2").arg(settings_.address).arg(settings_.port);
  return port_ != 0;
}

QString WebPanel::url() const {
  const QHostAddress address(settings_.address);
  const QString host =
      address.protocol() == QAbstractSocket::IPv6Protocol ? QStringLiteral("[%1]").arg(settings_.address) : settings_.address;
  return QStringLiteral("%1://%2:%3/").arg(settings_.https() ? QStringLiteral("https") : QStringLiteral("http"), host).arg(port_);
}

bool WebPanel::handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) {
  const QString path = request.url().path();
  switch (request.method()) {
    case QHttpServerRequest::Method::Get:
      send(socket, get(request));
      break;
    case QHttpServerRequest::Method::Post:
      if (path == QStringLiteral("/api/signin")) signIn(request, socket);
      else if (path == QStringLiteral("/api/signout")) send(socket, signOut(request));
      else send(socket, Reply{405, kJson, errorBody("read-only"), {{"Allow", "GET"}}});
      break;
    default:
      // The page reads; nothing here changes the shop.
      send(socket, Reply{405, kJson, errorBody("read-only"), {{"Allow", "GET"}}});
  }
  // Returning true for every request marks each one as answered here, so the fallback below is not
  // reached from this path.
  return true;
}

void WebPanel::missingHandler(const QHttpServerRequest&, QTcpSocket* socket) {
  send(socket, Reply{404, kJson, errorBody("not-found"), {}});
}

WebPanel::Reply WebPanel::get(const QHttpServerRequest& request) {
  const QString path = request.url().path();
  for (const StaticFile& f : kFiles) {
    if (path != QLatin1String(f.path)) continue;
    QFile file(QString::fromLatin1(f.resource));
    // A resource that fails to open ends the search and the request gets 404.
    if (!file.open(QIODevice::ReadOnly)) break;
    return Reply{200, f.type, file.readAll(), {}};
  }
  if (path == QStringLiteral("/api/texts"))
    return Reply{200, kJson, json(web_snapshot::texts(shop_, settings_.insecure())), {}};
  if (path == QStringLiteral("/api/state")) return state(request);
  if (path == QStringLiteral("/metrics")) return metrics(request);
  return Reply{404, kJson, errorBody("not-found"), {}};
}

WebPanel::Reply WebPanel::state(const QHttpServerRequest& request) {
  // use() also renews the session's idle time. An empty operator means the token is unknown or
  // expired.
  if (access_.use(sessionToken(request)).isEmpty()) return Reply{401, kJson, errorBody("signed-out"), {}};
  // The shop is read again only once the last reading is at least kStateReuseMs old, so viewers
  // polling together share one reading.
  if (!stateAge_.isValid() || stateAge_.elapsed() >= kStateReuseMs) {
    state_.update(shop_);
    stateAge_.start();
  }
  return Reply{200, kJson, state_.bytes(), {}};
}

WebPanel::Reply WebPanel::metrics(const QHttpServerRequest& request) const {
  const QByteArray authorization = header(request, "Authorization");
  const QByteArray prefix = "Bearer ";
  const bool bearer = authorization.startsWith(prefix);
  // The "Bearer " prefix must match exactly, including case; the rest is trimmed before it is
  // compared.
  if (!bearer || !metrics_token::matches(settings_.metricsTokenHash, QString::fromLatin1(authorization.mid(prefix.size()).trimmed())))
    return Reply{401, "text/plain; charset=utf-8", "unauthorized\n", {{"WWW-Authenticate", "Bearer"}}};
  return Reply{200, "text/plain; version=0.0.4; charset=utf-8", web_metrics::text(shop_), {}};
}

void WebPanel::signIn(const QHttpServerRequest& request, QTcpSocket* socket) {
  if (request.body().size() > kLargestSignIn) return send(socket, Reply{413, kJson, errorBody("too-large"), {}});
  if (!header(request, "Content-Type").startsWith("application/json"))
    return send(socket, Reply{415, kJson, errorBody("json-only"), {}});
  // A body that is not a JSON object yields an empty object, so the empty name below turns it into
  // 400.
  const QJsonObject body = QJsonDocument::fromJson(request.body()).object();
  const QString name = body.value(QStringLiteral("name")).toString();
  const QString password = body.value(QStringLiteral("password")).toString();
  if (name.isEmpty()) return send(socket, Reply{400, kJson, errorBody("bad-request"), {}});
  const QString address = request.remoteAddress().toString();
  // One attempt at a time per address: parallel guesses would skip the delay.
  if (pendingSignIns_.contains(address)) return send(socket, Reply{429, kJson, errorBody("wait"), {}});
  pendingSignIns_.insert(address);
  QPointer<QTcpSocket> client(socket);
  // The QPointer becomes null if the socket is deleted while the delay or the verification runs.
  QTimer::singleShot(access_.delayFor(address), this, [this, client, address, name, password] {
    const std::optional<QByteArray> hash = shop_.administratorHash(name);
    // An unknown name skips the hash check but is still answered, and counted, as a failed
    // attempt.
    if (!hash) return finishSignIn(client, address, name, false);
    verifiers_.start([this, client, address, name, password, stored = *hash] {
      const bool accepted = password_hash::verify(stored, password);
      // The result is queued back to this object's thread, so access_ and pendingSignIns_ are
      // touched only there.
      QMetaObject::invokeMethod(this, [this, client, address, name, accepted] {
        finishSignIn(client, address, name, accepted);
      }, Qt::QueuedConnection);
    });
  });
}

void WebPanel::finishSignIn(QTcpSocket* socket, const QString& address, const QString& name, bool accepted) {
  // Clearing the pending mark first lets the next attempt from this address in, even if the
  // browser has already gone.
  pendingSignIns_.remove(address);
  if (!accepted) access_.failed(address);
  else access_.succeeded(address);
  if (!socket) return;  // the browser gave up waiting
  if (!accepted) return send(socket, Reply{401, kJson, errorBody("Senha_Errada"), {}});
  // A session opens only when a browser is still there to receive its cookie.
  const QString token = access_.open(name);
  send(socket, Reply{200, kJson, json(QJsonObject{{QStringLiteral("operator"), name}}),
                     {{"Set-Cookie", sessionCookie(token, int(WebAccess::kIdleLimitMs / 1000))}}});
}

WebPanel::Reply WebPanel::signOut(const QHttpServerRequest& request) {
  access_.close(sessionToken(request));
  // Sets an empty value with Max-Age 0, so the browser drops the cookie even when the token was
  // already unknown.
  return Reply{204, {}, {}, {{"Set-Cookie", sessionCookie(QString(), 0)}}};
}

QString WebPanel::sessionToken(const QHttpServerRequest& request) const {
  const QByteArray prefix = QByteArray(kCookie) + '=';
  for (const QByteArray& part : header(request, "Cookie").split(';')) {
    const QByteArray p = part.trimmed();
    // The first cookie part that starts with the exact name and "=" wins; any later duplicate is
    // ignored.
    if (p.startsWith(prefix)) return QString::fromLatin1(p.mid(prefix.size()));
  }
  return {};
}

QByteArray WebPanel::sessionCookie(const QString& token, int maxAgeSeconds) const {
  QByteArray cookie = QByteArray(kCookie) + '=' + token.toLatin1() + "; Path=/; HttpOnly; SameSite=Strict; Max-Age=" +
                      QByteArray::number(maxAgeSeconds);
  // Secure is added only over HTTPS, so the cookie is still sent when the panel is served over
  // plain HTTP.
  if (settings_.https()) cookie += "; Secure";
  return cookie;
}

QByteArray WebPanel::commonHeaders() const {
  QByteArray lines = QByteArray("Content-Security-Policy: ") + kPolicy +
                     "\r\nX-Content-Type-Options: nosniff\r\nX-Frame-Options: DENY\r\n"
                     "Referrer-Policy: no-referrer\r\nCache-Control: no-store\r\n";
  // Strict-Transport-Security is sent only over HTTPS, because browsers ignore it over plain HTTP.
  if (settings_.https()) lines += "Strict-Transport-Security: max-age=31536000\r\n";
  return lines;
}

// The page's data goes to every viewer each second: the response is put together in one buffer
// sized once, the lines every response carries written at start-up.
void WebPanel::send(QTcpSocket* socket, const Reply& reply) const {
  QByteArray out;
  // The fixed 512 bytes leave room for the status line and headers, so the buffer is not
  // reallocated for typical replies.
  out.reserve(512 + reply.body.size());
  auto line = [&out](const QByteArray& name, const QByteArray& value) {
    out += name;
    out += ": ";
    out += value;
    out += "\r\n";
  };
  out += "HTTP/1.1 ";
  out += QByteArray::number(reply.status);
  out += ' ';
  out += reason(reply.status);
  out += "\r\n";
  // The Content-Type line is left out when the type is empty, as in sign-out's 204 reply.
  if (!reply.contentType.isEmpty()) line("Content-Type", reply.contentType);
  line("Content-Length", QByteArray::number(reply.body.size()));
  out += commonHeaders_;
  for (const auto& [name, value] : reply.headers) line(name, value);
  out += "\r\n";
  out += reply.body;
  // The whole response goes to the socket in a single write call.
  socket->write(out);
}
