/*
 * Sends one message through libcurl's SMTP client in a single blocking call. send sets the
 * connection, TLS and login options from the MailServer, names the envelope sender and the one
 * recipient, adds the Date, From, To, Subject and Message-ID headers, and builds a two-part MIME
 * body of quoted-printable text and a base64 attachment. Each libcurl object is held by a
 * unique_ptr, so every return path frees it, and the QByteArrays whose data libcurl points at live
 * until perform returns.
 */
#include "reports/mail/smtp_mail.h"

#include <curl/curl.h>

#include <QDateTime>
#include <QLocale>
#include <QUuid>
#include <memory>

namespace smtp_mail {
namespace {

// A header value in RFC 2047 form when it is not plain ASCII.
QByteArray headerText(const QString& text) {
  for (QChar c : text)
    if (c.unicode() > 126 || c.unicode() < 32) return "=?UTF-8?B?" + text.toUtf8().toBase64() + "?=";
  return text.toLatin1();
}

}  // namespace

QString send(const MailServer& server, const MailMessage& message) {
  // A function-local static runs the global init once, even when several threads call send.
  static const bool ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  if (!ready) return QStringLiteral("libcurl could not start");
  std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
  if (!curl) return QStringLiteral("libcurl could not start");
  CURL* c = curl.get();

  const QByteArray url = server.url.toUtf8();
  const QByteArray from = "<" + server.account.toUtf8() + ">";
  const QByteArray to = "<" + message.to.toUtf8() + ">";
  curl_easy_setopt(c, CURLOPT_URL, url.constData());
  // Without a password TLS is tried and plain SMTP is accepted; with one, CURLUSESSL_ALL makes the
  // transfer fail when TLS cannot be set up.
  curl_easy_setopt(c, CURLOPT_USE_SSL, long(server.password.isEmpty() ? CURLUSESSL_TRY : CURLUSESSL_ALL));
  const QByteArray certificates = server.certificates.toUtf8();
  if (!certificates.isEmpty()) curl_easy_setopt(c, CURLOPT_CAINFO, certificates.constData());
  curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, 20L);
  curl_easy_setopt(c, CURLOPT_TIMEOUT, 120L);
  // Keeps libcurl from using signals for its timeouts, as it requires in a program with several
  // threads.
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  const QByteArray user = server.account.toUtf8(), password = server.password.toUtf8();
  // With no password there is no login, and the account only names the sender.
  if (!server.password.isEmpty()) {
    curl_easy_setopt(c, CURLOPT_USERNAME, user.constData());
    curl_easy_setopt(c, CURLOPT_PASSWORD, password.constData());
  }
  curl_easy_setopt(c, CURLOPT_MAIL_FROM, from.constData());
  // The envelope recipient; the To header below only displays it.
  std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> recipients(curl_slist_append(nullptr, to.constData()),
                                                                         curl_slist_free_all);
  curl_easy_setopt(c, CURLOPT_MAIL_RCPT, recipients.get());

  const QByteArray date =
      QLocale::c().toString(QDateTime::currentDateTime(), QStringLiteral("ddd, dd MMM yyyy HH:mm:ss t")).toLatin1();
  const QByteArray headerLines[] = {
      "Date: " + date,
      "From: " + from,
      "To: " + to,
      "Subject: " + headerText(message.subject),
      "Message-ID: <" + QUuid::createUuid().toString(QUuid::WithoutBraces).toLatin1() + "@cronoleta>",
  };
  curl_slist* rawHeaders = nullptr;
  for (const QByteArray& h : headerLines) rawHeaders = curl_slist_append(rawHeaders, h.constData());
  std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> headers(rawHeaders, curl_slist_free_all);
  curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());

  std::unique_ptr<curl_mime, decltype(&curl_mime_free)> mime(curl_mime_init(c), curl_mime_free);
  curl_mimepart* text = curl_mime_addpart(mime.get());
  const QByteArray body = message.body.toUtf8();
  curl_mime_data(text, body.constData(), size_t(body.size()));
  curl_mime_type(text, "text/plain; charset=UTF-8");
  curl_mime_encoder(text, "quoted-printable");
  curl_mimepart* file = curl_mime_addpart(mime.get());
  curl_mime_data(file, message.attachment.constData(), size_t(message.attachment.size()));
  const QByteArray name = message.attachmentName.toUtf8();
  curl_mime_filename(file, name.constData());
  curl_mime_type(file, "text/plain; charset=UTF-8");
  curl_mime_encoder(file, "base64");
  curl_easy_setopt(c, CURLOPT_MIMEPOST, mime.get());

  const CURLcode rc = curl_easy_perform(c);
  // libcurl's error text for the code is the reason returned to the caller.
  if (rc != CURLE_OK) return QString::fromUtf8(curl_easy_strerror(rc));
  return {};
}

}  // namespace smtp_mail
