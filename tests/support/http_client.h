#pragma once

#include <QByteArray>
#include <QHash>
#include <QNetworkAccessManager>
#include <QString>

// A plain HTTP client for tests: one request at a time, waited for on the event loop; cookies
// are kept between requests as a browser keeps them.
class HttpClient {
 public:
  struct Response {
    int status = 0;  // 0 when nothing came back
    QByteArray body;
    QHash<QByteArray, QByteArray> headers;  // names in lower case
    qint64 elapsedMs = 0;
    QByteArray header(const char* name) const { return headers.value(QByteArray(name).toLower()); }
  };

  explicit HttpClient(QString base) : base_(std::move(base)) {}
  Response request(const QByteArray& method, const QString& path, const QByteArray& body = {},
                   const QList<QPair<QByteArray, QByteArray>>& headers = {});
  Response get(const QString& path, const QList<QPair<QByteArray, QByteArray>>& headers = {}) {
    return request("GET", path, {}, headers);
  }
  Response postJson(const QString& path, const QByteArray& json) {
    return request("POST", path, json, {{"Content-Type", "application/json"}});
  }

 private:
  QString base_;
  QNetworkAccessManager manager_;
};
