#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

class Clock;

// Who may read the page: the signed-in sessions (an unguessable token in a cookie that expires
// when left unused, and after a working day at most) and the delay that grows with each failed
// sign-in from one address.
class WebAccess {
 public:
  static constexpr qint64 kIdleLimitMs = 30 * 60 * 1000;        // unused for 30 minutes
  static constexpr qint64 kLifetimeMs = 12 * 60 * 60 * 1000;    // signed in 12 hours ago
  static constexpr int kFreeFailures = 2;                        // failures before delays start
  static constexpr qint64 kFirstDelayMs = 1000;                  // then 1 s, 2 s, 4 s ...
  static constexpr qint64 kLongestDelayMs = 60 * 1000;           // ... up to a minute

  explicit WebAccess(const Clock& clock) : clock_(clock) {}

  // A new session for the operator; the token to put in the cookie.
  QString open(const QString& operatorName);
  // The session's operator ("" when the token is unknown or expired); a valid use renews it.
  QString use(const QString& token);
  void close(const QString& token);

  // How long an attempt from the address must wait before it is answered.
  qint64 delayFor(const QString& address) const;
  void failed(const QString& address);
  void succeeded(const QString& address) { failures_.remove(address); }

 private:
  struct Session {
    QString operatorName;
    qint64 openedMs = 0, usedMs = 0;
  };
  void dropExpired();

  const Clock& clock_;
  QHash<QByteArray, Session> sessions_;  // by the hash of the token: memory holds no token
  QHash<QString, int> failures_;
};
