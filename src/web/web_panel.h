#pragma once

#include <QAbstractHttpServer>
#include <QByteArray>
#include <QElapsedTimer>
#include <QSet>
#include <QThreadPool>

#include "web/snapshot.h"
#include "web/web_access.h"
#include "web/web_settings.h"

class Clock;
class QHttpServerRequest;
class QTcpSocket;
class ShopReadings;

// The owner's web page, served by the server itself on its event loop: the page (static files),
// its texts, the shop's state for signed-in administrators, sign-in and sign-out, and /metrics
// for a bearer token. It holds the shop only as ShopReadings, so no request can change the shop;
// every other method is refused.
class WebPanel final : public QAbstractHttpServer {
  Q_OBJECT

 public:
  // The shop is read for the state at most this often, however many viewers poll it; the JSON
  // is written again only when the reading changed (StateDocument).
  static constexpr int kStateReuseMs = 300;

  WebPanel(const ShopReadings& shop, const Clock& clock, WebPanelSettings settings, QObject* parent = nullptr);
  ~WebPanel() override;

  // Listens on the configured address and port; false with the reason when it cannot.
  bool start(QString* error);
  quint16 port() const { return port_; }
  // The page's address, as printed for the owner.
  QString url() const;

 protected:
  bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;
  void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override;

 private:
  struct Reply {
    int status = 200;
    QByteArray contentType, body;
    QList<QPair<QByteArray, QByteArray>> headers;
  };
  Reply get(const QHttpServerRequest& request);
  Reply state(const QHttpServerRequest& request);
  Reply metrics(const QHttpServerRequest& request) const;
  void signIn(const QHttpServerRequest& request, QTcpSocket* socket);
  void finishSignIn(QTcpSocket* socket, const QString& address, const QString& name, bool accepted);
  Reply signOut(const QHttpServerRequest& request);
  void send(QTcpSocket* socket, const Reply& reply) const;
  // The header lines of every response (the security policy and its companions).
  QByteArray commonHeaders() const;
  QString sessionToken(const QHttpServerRequest& request) const;
  QByteArray sessionCookie(const QString& token, int maxAgeSeconds) const;

  const ShopReadings& shop_;
  WebAccess access_;
  WebPanelSettings settings_;
  const QByteArray commonHeaders_;
  quint16 port_ = 0;
  QThreadPool verifiers_;        // password hashes are checked off the event loop
  QSet<QString> pendingSignIns_; // one attempt at a time per address
  StateDocument state_;
  QElapsedTimer stateAge_;
};
