/*
 * Runs MailedReports against a real aiosmtpd SMTP server started as a Python child process on a
 * loopback port, and inspects what that server prints. Each test fixes the shop clock, writes the
 * server address and sender into the [E-mail] section of config.ini, schedules entries under index
 * 6 with setEntries, then calls checkOnce, which returns how many mails it started. The outcome
 * arrives through the mailFinished signal, whose error is empty on success, so the tests pump
 * events with waitFor until it fires. A sent report is recorded under Ultimo Mail in the schedule
 * file, which keeps it from going out twice in the same minute.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>

#include "reports/mail/mailed_reports.h"
#include "store/config/ini_file.h"
#include "support/qt_app.h"
#include "support/shop_database.h"

namespace {

// Processes events in slices of up to 20 ms until `done` holds or `ms` elapses, then asks `done`
// once more so a condition met on the last slice still counts.
template <class Done>
bool waitFor(Done done, int ms = 15000) {
  QElapsedTimer t;
  t.start();
  while (!done() && t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  return done();
}

// A real SMTP server on loopback that prints every message it receives.
class SmtpServer {
 public:
  // `options`: more of aiosmtpd's options (e.g. the certificate and key of STARTTLS).
  explicit SmtpServer(const QStringList& options = {}) {
    // Gets a free port by listening on port 0 and closing the listener, so that aiosmtpd can bind
    // the same number.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    port_ = probe.serverPort();
    probe.close();
    // Merged channels: output() carries aiosmtpd's errors as well as the messages, which helps
    // when a failure prints it.
    process_.setProcessChannelMode(QProcess::MergedChannels);
    // Debian's interpreter, the one python3-aiosmtpd is installed for (another python3 may come
    // first in PATH).
    const QString python = QFile::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3")
                                                                             : QStringLiteral("python3");
    // -u turns off Python's output buffering so each received message reaches output() while the
    // test waits; -l sets the loopback address and port to listen on.
    process_.start(python, QStringList{QStringLiteral("-u"), QStringLiteral("-m"), QStringLiteral("aiosmtpd"),
                                       QStringLiteral("-n"), QStringLiteral("-l"), QStringLiteral("127.0.0.1:%1").arg(port_)} +
                               options);
    // Counts as listening once a connection to the port succeeds within 100 ms, retried for up to
    // 15 s.
    listening_ = waitFor([this] {
      QTcpSocket s;
      s.connectToHost(QHostAddress::LocalHost, port_);
      return s.waitForConnected(100);
    });
  }
  ~SmtpServer() {
    process_.kill();
    process_.waitForFinished(3000);
  }
  bool listening() const { return listening_; }
  quint16 port() const { return port_; }
  // readAll drains the process buffer, so every read is appended and the whole output is returned
  // each time.
  QByteArray output() {
    received_ += process_.readAll();
    return received_;
  }

 private:
  QProcess process_;
  quint16 port_ = 0;
  bool listening_ = false;
  QByteArray received_;
};

TEST(MailedReportsTest, AScheduledReportArrivesWithItsAttachmentOnce) {
  ensureApplication();
  SmtpServer smtp;
  ASSERT_TRUE(smtp.listening()) << smtp.output().toStdString();
  ShopDatabase s;
  auto db = makeShopDatabase(s.shop);
  s.clock.set(QDateTime(QDate(2026, 3, 20), QTime(18, 30, 5)));  // a Friday: Msg_6.dat
  // Three paid rows on 02/03/2026, two for T1 and one for T2, so T1 holds 2 of 3 rows, the 66,67%
  // checked in the attachment.
  for (const char* terminal : {"T1", "T1", "T2"})
    db->exec(QStringLiteral("INSERT INTO Log (Codigo_Acesso, data, status, hora_i, hora_f, tempo_total, valor_total,"
                            " origem, Tipo_Codigo, Nome, Nick, Pagamento) VALUES ('000000000001', '02/03/2026', 'N',"
                            " '10:00:00', '11:00:00', '01:00:00', '2,00', ?, 'I', 'Ana', 'ana', 1)"),
             {terminal});
  ini::writeMany(s.shop.shop().configIni(), QStringLiteral("E-mail"),
                 {{QStringLiteral("Servidor"), QStringLiteral("smtp://127.0.0.1:%1").arg(smtp.port())},
                  {QStringLiteral("Usuario"), QStringLiteral("loja@cronoleta.test")}});
  ASSERT_TRUE(MailedReports::setEntries(
      s.shop.shop(), 6,
      {{"18:30", "Terminais_Utilizados", "dono@cronoleta.test"}, {"25:00", "Terminais_Utilizados", "x@y"},
       {"19:00", "Desconhecido", "x@y"}}));
  EXPECT_EQ(MailedReports::entries(s.shop.shop(), 6).size(), 1u) << "invalid times and unknown reports are dropped";

  MailedReports mail(*db, s.shop.shop(), s.clock, s.language);
  QStringList results;
  QObject::connect(&mail, &MailedReports::mailFinished, [&](const QString& report, const QString& to, const QString& error) {
    results << report + u'|' + to + u'|' + error;
  });
  // The clock reads 18:30:05, which falls in the 18:30 entry's minute, so one mail starts.
  EXPECT_EQ(mail.checkOnce(), 1);
  EXPECT_EQ(mail.checkOnce(), 0) << "once per minute";
  ASSERT_TRUE(waitFor([&] { return !results.isEmpty(); }));
  EXPECT_EQ(results, QStringList{"Terminais_Utilizados|dono@cronoleta.test|"});
  ASSERT_TRUE(waitFor([&] { return smtp.output().contains("END MESSAGE"); })) << smtp.output().toStdString();

  const QByteArray received = smtp.output();
  EXPECT_TRUE(received.contains("To: <dono@cronoleta.test>")) << received.toStdString();
  EXPECT_TRUE(received.contains("From: <loja@cronoleta.test>"));
  EXPECT_TRUE(received.contains("filename=\"Terminais_Utilizados.txt\""));
  // The attachment, base64 in lines: its decoded text is the report of March.
  const int start = received.indexOf("filename=\"Terminais_Utilizados.txt\"");
  // The attachment's base64 begins after the first blank line following its filename header; both
  // LF and CRLF blank lines are looked for.
  const int body = received.indexOf("\n\n", start) >= 0 ? received.indexOf("\n\n", start) : received.indexOf("\r\n\r\n", start);
  ASSERT_GT(body, start);
  QByteArray encoded;
  // Collects trimmed lines up to a MIME boundary or a print marker; such a line seen before any
  // data is skipped, and after data it ends the attachment.
  for (const QByteArray& line : received.mid(body).split('\n')) {
    const QByteArray t = line.trimmed();
    if (t.startsWith("--") || t.startsWith("---------- MESSAGE FOLLOWS") || t.contains("END MESSAGE")) {
      if (!encoded.isEmpty()) break;
      continue;
    }
    encoded += t;
  }
  const QString attachment = QString::fromUtf8(QByteArray::fromBase64(encoded));
  EXPECT_TRUE(attachment.contains(QStringLiteral("Período: 03/2026"))) << attachment.toStdString();
  EXPECT_TRUE(attachment.contains(QStringLiteral("1º  T1"))) << attachment.toStdString();
  EXPECT_TRUE(attachment.contains(QStringLiteral("66,67%"))) << attachment.toStdString();

  // Recorded as sent: a new run of the program does not send it again this minute.
  EXPECT_EQ(LerINI(MailedReports::scheduleFile(s.shop.shop(), 6), QStringLiteral("Ultimo Mail"), QStringLiteral("Horario")),
            QStringLiteral("18:30"));
  // A new instance reads the recorded 18:30 from the schedule file and starts nothing.
  MailedReports again(*db, s.shop.shop(), s.clock, s.language);
  EXPECT_EQ(again.checkOnce(), 0);
}

// The password is stored in Email.ini under the system folder, never in config.ini, and that file
// grants read access to neither group nor others.
TEST(MailedReportsTest, ThePasswordIsKeptInAnOwnerOnlyFile) {
  ShopDatabase s;
  ASSERT_TRUE(MailedReports::setPassword(s.shop.shop(), QStringLiteral("s3gredo")));
  EXPECT_EQ(MailedReports::server(s.shop.shop()).password, QStringLiteral("s3gredo"));
  EXPECT_FALSE(s.shop.readFile(QStringLiteral("config.ini")).contains("s3gredo"));
  const QFile::Permissions p = QFile(s.shop.shop().systemFolder() + QStringLiteral("/Email.ini")).permissions();
  EXPECT_FALSE(p & (QFile::ReadGroup | QFile::ReadOther));
}

TEST(MailedReportsTest, AnUnreachableServerIsReportedAndNotRecorded) {
  ensureApplication();
  ShopDatabase s;
  auto db = makeShopDatabase(s.shop);
  s.clock.set(QDateTime(QDate(2026, 3, 20), QTime(9, 0)));
  // A port that was free and is now closed, so the connection is refused.
  QTcpServer probe;
  probe.listen(QHostAddress::LocalHost, 0);
  const quint16 closedPort = probe.serverPort();
  probe.close();
  ini::writeMany(s.shop.shop().configIni(), QStringLiteral("E-mail"),
                 {{QStringLiteral("Servidor"), QStringLiteral("smtp://127.0.0.1:%1").arg(closedPort)},
                  {QStringLiteral("Usuario"), QStringLiteral("loja@cronoleta.test")}});
  ASSERT_TRUE(MailedReports::setEntries(s.shop.shop(), 6, {{"09:00", "Analise_Semanal_Qtd", "dono@cronoleta.test"}}));
  MailedReports mail(*db, s.shop.shop(), s.clock, s.language);
  QString error;
  bool done = false;
  QObject::connect(&mail, &MailedReports::mailFinished, [&](const QString&, const QString&, const QString& e) {
    error = e;
    done = true;
  });
  EXPECT_EQ(mail.checkOnce(), 1);
  ASSERT_TRUE(waitFor([&] { return done; }));
  EXPECT_FALSE(error.isEmpty());
  // The failure leaves Ultimo Mail empty, so the report is still due.
  EXPECT_TRUE(LerINI(MailedReports::scheduleFile(s.shop.shop(), 6), QStringLiteral("Ultimo Mail"), QStringLiteral("Data")).isEmpty());
}

// A self-signed certificate for 127.0.0.1, made by openssl for the test.
bool makeCertificate(const QString& folder) {
  QProcess openssl;
  openssl.start(QStringLiteral("openssl"),
                {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"),
                 QStringLiteral("-nodes"), QStringLiteral("-days"), QStringLiteral("1"), QStringLiteral("-subj"),
                 QStringLiteral("/CN=127.0.0.1"), QStringLiteral("-addext"), QStringLiteral("subjectAltName=IP:127.0.0.1"),
                 QStringLiteral("-keyout"), folder + QStringLiteral("/key.pem"), QStringLiteral("-out"),
                 folder + QStringLiteral("/mail-ca.pem")});
  return openssl.waitForFinished(30000) && openssl.exitCode() == 0;
}

// A server that demands STARTTLS before any mail: a report arrives only over TLS, only from a
// sender that trusts the server's certificate, and a password is never sent where TLS is absent.
TEST(MailedReportsTest, ReportsGoOverStartTlsToATrustedServerOnly) {
  ensureApplication();
  ShopDatabase s;
  ASSERT_TRUE(makeCertificate(s.shop.shop().root()));
  SmtpServer tls({QStringLiteral("--tlscert"), s.shop.shop().file(QStringLiteral("mail-ca.pem")), QStringLiteral("--tlskey"),
                  s.shop.shop().file(QStringLiteral("key.pem"))});
  ASSERT_TRUE(tls.listening()) << tls.output().toStdString();
  SmtpServer plain;
  ASSERT_TRUE(plain.listening()) << plain.output().toStdString();
  auto db = makeShopDatabase(s.shop);
  ASSERT_TRUE(MailedReports::setEntries(s.shop.shop(), 6, {{"09:00", "Terminais_Utilizados", "dono@cronoleta.test"}}));

  struct Case {
    const char* name;
    SmtpServer* server;
    const char* certificates;  // [E-mail] Certificado
    const char* password;
    bool sent;
  };
  // The TLS server without a trusted certificate, a plain server given a password, and the TLS
  // server with its certificate trusted; only the last may send.
  const Case cases[] = {{"certificate not trusted", &tls, "", "", false},
                        {"password without TLS", &plain, "", "s3gredo", false},
                        {"trusted certificate", &tls, "mail-ca.pem", "", true}};
  int minute = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(ini::writeEntries(s.shop.shop().configIni(),
                                  {{"E-mail", "Servidor", QStringLiteral("smtp://127.0.0.1:%1").arg(c.server->port())},
                                   {"E-mail", "Usuario", "loja@cronoleta.test"},
                                   {"E-mail", "Certificado", QString::fromLatin1(c.certificates)}}));
    ASSERT_TRUE(MailedReports::setPassword(s.shop.shop(), QString::fromLatin1(c.password)));
    // Each case at a minute of its own, so that each one is due.
    const QString time = QStringLiteral("09:%1").arg(minute++, 2, 10, QLatin1Char('0'));
    ASSERT_TRUE(MailedReports::setEntries(s.shop.shop(), 6, {{time, "Terminais_Utilizados", "dono@cronoleta.test"}}));
    s.clock.set(QDateTime(QDate(2026, 3, 20), QTime::fromString(time, QStringLiteral("HH:mm"))));
    MailedReports mail(*db, s.shop.shop(), s.clock, s.language);
    QString error = QStringLiteral("not finished");
    QObject::connect(&mail, &MailedReports::mailFinished,
                     [&](const QString&, const QString&, const QString& e) { error = e; });
    ASSERT_EQ(mail.checkOnce(), 1);
    ASSERT_TRUE(waitFor([&] { return error != QStringLiteral("not finished"); }));
    EXPECT_EQ(error.isEmpty(), c.sent) << error.toStdString();
    // However a case ends, the error text never includes the password.
    EXPECT_FALSE(error.contains(QStringLiteral("s3gredo")));
    EXPECT_EQ(LerINI(MailedReports::scheduleFile(s.shop.shop(), 6), QStringLiteral("Ultimo Mail"), QStringLiteral("Horario")) == time,
              c.sent);
  }
  ASSERT_TRUE(waitFor([&] { return tls.output().contains("END MESSAGE"); })) << tls.output().toStdString();
  EXPECT_TRUE(tls.output().contains("To: <dono@cronoleta.test>"));
  // Only the trusted case delivered, and exactly once.
  EXPECT_EQ(tls.output().count("END MESSAGE"), 1);
  // The plain server never received a message.
  EXPECT_FALSE(plain.output().contains("MESSAGE FOLLOWS")) << plain.output().toStdString();
}

}  // namespace
