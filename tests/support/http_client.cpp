/*
 * Sends one request through the client's network manager and blocks on a local event loop until
 * the reply finishes or 90 seconds pass. It then packs the status, body, lower-cased headers and
 * elapsed time into a Response.
 */
#include "support/http_client.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QTimer>

HttpClient::Response HttpClient::request(const QByteArray& method, const QString& path, const QByteArray& body,
                                         const QList<QPair<QByteArray, QByteArray>>& headers) {
  // The proxy is disabled so requests go straight to base_, whatever proxy is configured.
  manager_.setProxy(QNetworkProxy::NoProxy);
  QNetworkRequest request(QUrl(base_ + path));
  for (const auto& [name, value] : headers) request.setRawHeader(name, value);
  QBuffer data;
  data.setData(body);
  data.open(QIODevice::ReadOnly);
  QElapsedTimer elapsed;
  elapsed.start();
  // The buffer is local, so the send must complete before this method returns; the loop below
  // waits for it.
  QNetworkReply* reply = manager_.sendCustomRequest(request, method, &data);
  QEventLoop loop;
  QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
  QTimer::singleShot(90000, &loop, &QEventLoop::quit);
  // A reply that is already finished skips the loop. After the 90 s timeout the status attribute
  // is unset, so status reads 0.
  if (!reply->isFinished()) loop.exec();
  Response r;
  r.elapsedMs = elapsed.elapsed();
  r.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  r.body = reply->readAll();
  for (const auto& [name, value] : reply->rawHeaderPairs()) r.headers.insert(name.toLower(), value);
  reply->deleteLater();
  return r;
}
