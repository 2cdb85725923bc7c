#pragma once

#include <QObject>
#include <QSet>
#include <QString>
#include <QTimer>
#include <vector>

#include "reports/mail/smtp_mail.h"

class Clock;
class Database;
class Language;
class ShopFolder;

// Reports sent by e-mail on a schedule. The times of each weekday are kept in Msg_<n>.dat in
// the shop folder, n from 1 (Sunday) to 7 (Saturday): [Config] Num_Horarios; [Horario]
// Inicio<i> ("hh:mm"), Relatorio<i> (a report's name, e.g. "Terminais_Utilizados") and Mail<i>
// (the address it goes to); [Ultimo Mail] Data and Horario record the last one sent. The timer
// Temp_Mail (2000 ms) sends, once per matching minute, the report of the current month as a
// text attachment. The sender is config.ini's [E-mail] Usuario through [E-mail] Servidor
// ("smtp://host:port"); its password lives in system/Email.ini, readable by the owner only, and is
// never logged. The month's report and the sending run on a worker thread with a connection of
// their own; the result is applied on the event loop.
class MailedReports : public QObject {
  Q_OBJECT

 public:
  struct Entry {
    QString time;    // "hh:mm"
    QString report;  // a report's name
    QString to;
  };

  MailedReports(Database& db, const ShopFolder& shop, const Clock& clock, const Language& language,
                QObject* parent = nullptr);
  ~MailedReports() override;

  static QString scheduleFile(const ShopFolder& shop, int weekDay);
  static std::vector<Entry> entries(const ShopFolder& shop, int weekDay);
  // Keeps the entries with a valid time, a known report and one plain address; the count and the
  // entries in one atomic write of the file.
  static bool setEntries(const ShopFolder& shop, int weekDay, const std::vector<Entry>& entries);
  static MailServer server(const ShopFolder& shop);
  // Stores the sender's password in an owner-only file.
  static bool setPassword(const ShopFolder& shop, const QString& password);

  void start() { timer_.start(); }
  void stop() { timer_.stop(); }
  QTimer& timer() { return timer_; }
  // One pass of the timer: starts the mails due this minute; their number.
  int checkOnce();
  int sending() const { return sending_; }

 Q_SIGNALS:
  // `error` is empty when the mail was accepted by the server.
  void mailFinished(const QString& report, const QString& to, const QString& error);

 private:
  void send(const Entry& entry, const QString& minute);

  Database& db_;
  const ShopFolder& shop_;
  const Clock& clock_;
  const Language& language_;
  QTimer timer_;
  QSet<QString> started_;  // "yyyy-MM-dd hh:mm#i" of the mails started this run
  int sending_ = 0;
};
