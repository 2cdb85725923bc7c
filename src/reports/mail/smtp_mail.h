#pragma once

#include <QByteArray>
#include <QString>

// One message with one attachment, sent through libcurl's SMTP client: TLS is used whenever the
// server offers it (STARTTLS, or an smtps:// address), and the account logs in only when it has
// a password. A password never travels in the clear: with one, a server that offers no TLS is
// refused. The server's certificate is always verified. Blocking: call it off the event loop.
struct MailServer {
  QString url;       // "smtp://host:port" or "smtps://host:port"
  QString account;   // the sender's address, also the login
  QString password;  // never logged
  QString certificates;  // a file of trusted certificates (PEM); empty: the system's
};

struct MailMessage {
  QString to;
  QString subject;
  QString body;
  QString attachmentName;
  QByteArray attachment;
};

namespace smtp_mail {

// Empty when sent; otherwise the reason (never the password).
QString send(const MailServer& server, const MailMessage& message);

}  // namespace smtp_mail
