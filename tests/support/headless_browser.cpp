/*
 * Drives a headless browser over its DevTools protocol. start launches it with a throwaway profile
 * and a system-chosen debugging port, reads that port from the profile folder, finds the page
 * target over HTTP and opens a websocket to it. Every command goes through call, which tags it
 * with an increasing id and spins the event loop until the socket handler stores the reply with
 * that id. navigate, evaluate, waitFor and screenshot are thin commands over call; the destructor
 * closes the socket and stops the process.
 */
#include "support/headless_browser.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QTimer>
#include <QWebSocket>

#include "support/http_client.h"

namespace {

// Runs the event loop for a short while.
void spin(int ms) {
  // A nested loop lets socket and timer signals be delivered while the caller waits; the
  // single-shot timer quits it after `ms`.
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
}

}  // namespace

// Only checks that the fixed path exists; it does not run the program.
bool HeadlessBrowser::available() { return QFile::exists(QString::fromLatin1(kProgram)); }

HeadlessBrowser::HeadlessBrowser() : socket_(std::make_unique<QWebSocket>()) {
  // Only replies carry an id; messages without one, such as events, are dropped. A reply stays in
  // replies_ until call takes it.
  QObject::connect(socket_.get(), &QWebSocket::textMessageReceived, [this](const QString& message) {
    const QJsonObject o = QJsonDocument::fromJson(message.toUtf8()).object();
    if (o.contains(QStringLiteral("id"))) replies_.insert(o.value(QStringLiteral("id")).toInt(), o);
  });
}

HeadlessBrowser::~HeadlessBrowser() {
  socket_->close();
  if (process_.state() != QProcess::NotRunning) {
    process_.terminate();
    if (!process_.waitForFinished(5000)) process_.kill();
    process_.waitForFinished(2000);
  }
}

bool HeadlessBrowser::start(QString* error) {
  process_.setProgram(QString::fromLatin1(kProgram));
  // --remote-debugging-port=0 makes the browser choose a free port, which is why start then reads
  // it back from the profile.
  process_.setArguments({QStringLiteral("--headless"), QStringLiteral("--no-sandbox"), QStringLiteral("--disable-gpu"),
                         QStringLiteral("--disable-quic"), QStringLiteral("--no-first-run"),
                         QStringLiteral("--disable-background-networking"), QStringLiteral("--disable-component-update"),
                         QStringLiteral("--disable-sync"), QStringLiteral("--user-data-dir=") + profile_.path(),
                         QStringLiteral("--remote-debugging-port=0"), QStringLiteral("--window-size=1280,900"),
                         QStringLiteral("about:blank")});
  process_.setProcessChannelMode(QProcess::MergedChannels);
  process_.start();
  // The browser writes the port it chose into its profile folder.
  QElapsedTimer elapsed;
  elapsed.start();
  QString port;
  // One 60-second budget, started above, covers all three waits: the port file, the page target
  // and the socket connection.
  while (port.isEmpty() && elapsed.elapsed() < 60000) {
    QFile file(profile_.path() + QStringLiteral("/DevToolsActivePort"));
    // The port is the file's first line; a missing or empty file means the browser has not written
    // it yet.
    if (file.open(QIODevice::ReadOnly)) port = QString::fromLatin1(file.readLine()).trimmed();
    if (port.isEmpty()) spin(100);
  }
  if (port.isEmpty()) {
    // With merged channels this is everything the browser has printed so far.
    if (error) *error = QString::fromLocal8Bit(process_.readAll());
    return false;
  }
  HttpClient http(QStringLiteral("http://127.0.0.1:") + port);
  QString target;
  while (target.isEmpty() && elapsed.elapsed() < 60000) {
    // The last target of type "page" wins; an empty or failed list leaves target empty and retries
    // after 100 ms.
    for (const QJsonValue& v : QJsonDocument::fromJson(http.get(QStringLiteral("/json/list")).body).array())
      if (v.toObject().value(QStringLiteral("type")).toString() == QStringLiteral("page"))
        target = v.toObject().value(QStringLiteral("webSocketDebuggerUrl")).toString();
    if (target.isEmpty()) spin(100);
  }
  if (target.isEmpty()) {
    if (error) *error = QStringLiteral("no page in the browser");
    return false;
  }
  socket_->open(QUrl(target));
  while (socket_->state() != QAbstractSocket::ConnectedState && elapsed.elapsed() < 60000) spin(20);
  if (socket_->state() != QAbstractSocket::ConnectedState) {
    if (error) *error = QStringLiteral("the DevTools connection failed");
    return false;
  }
  // The reply is waited for but its content is ignored.
  call(QStringLiteral("Page.enable"));
  return true;
}

QJsonObject HeadlessBrowser::call(const QString& method, const QJsonObject& params) {
  // Ids start at 1 and only increase, so each reply in replies_ matches exactly one command.
  const int id = nextId_++;
  socket_->sendTextMessage(QString::fromUtf8(
      QJsonDocument(QJsonObject{{QStringLiteral("id"), id}, {QStringLiteral("method"), method}, {QStringLiteral("params"), params}})
          .toJson(QJsonDocument::Compact)));
  QElapsedTimer elapsed;
  elapsed.start();
  while (!replies_.contains(id) && elapsed.elapsed() < 30000) spin(5);
  return replies_.take(id).value(QStringLiteral("result")).toObject();
}

bool HeadlessBrowser::navigate(const QString& url) {
  const QJsonObject r = call(QStringLiteral("Page.navigate"), {{QStringLiteral("url"), url}});
  // An empty result counts as failure and covers a timeout; errorText is present when the page
  // could not be loaded.
  return !r.contains(QStringLiteral("errorText")) && !r.isEmpty();
}

QJsonValue HeadlessBrowser::evaluate(const QString& expression) {
  const QJsonObject r = call(QStringLiteral("Runtime.evaluate"), {{QStringLiteral("expression"), expression},
                                                                   {QStringLiteral("returnByValue"), true},
                                                                   {QStringLiteral("awaitPromise"), true}});
  // returnByValue asks for a JSON copy of the value. A thrown exception gives Undefined, and so
  // does an empty result, because value() of a missing key is Undefined.
  if (r.contains(QStringLiteral("exceptionDetails"))) return QJsonValue(QJsonValue::Undefined);
  return r.value(QStringLiteral("result")).toObject().value(QStringLiteral("value"));
}

bool HeadlessBrowser::waitFor(const QString& expression, int ms) {
  QElapsedTimer elapsed;
  elapsed.start();
  while (elapsed.elapsed() < ms) {
    // Undefined and non-boolean results count as false, so the expression is tried again after
    // each 50 ms pause until `ms` runs out.
    if (evaluate(expression).toBool()) return true;
    spin(50);
  }
  return false;
}

QByteArray HeadlessBrowser::screenshot() {
  const QJsonObject r = call(QStringLiteral("Page.captureScreenshot"), {{QStringLiteral("format"), QStringLiteral("png")}});
  // The image arrives base64-encoded; a missing data field gives an empty array.
  return QByteArray::fromBase64(r.value(QStringLiteral("data")).toString().toLatin1());
}
