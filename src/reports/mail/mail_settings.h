#pragma once

#include <QString>
#include <array>
#include <vector>

#include "reports/mail/mailed_reports.h"

class OperatorPrompt;
class ShopFolder;

// What the mail settings window (frmconfig_email) edits: the sender (config.ini [E-mail]
// Servidor, Usuario and Certificado, the password in system/Email.ini) and the mail schedule of
// each weekday (Msg_<n>.dat). The checks refuse with a message of the window and change nothing.
namespace mail_settings {

struct Settings {
  QString server;        // "smtp://host[:port]" or "smtps://host[:port]"; empty: no mail is sent
  QString account;       // the sender's address, also the login
  QString password;      // empty: no login
  QString certificates;  // a file of trusted certificates in the shop folder; empty: the system's
  std::array<std::vector<MailedReports::Entry>, 7> days;  // index 0 = Sunday (Msg_1.dat)
};

Settings load(const ShopFolder& shop);

// A scheduled time "hh:mm".
bool validTime(const QString& time);
// An address a mail can go to: local part, "@", and a domain with a dot; no blanks, quotes,
// brackets or separators, so that it is one recipient and cannot change the message it is in.
bool validAddress(const QString& address);
// "smtp://host[:port]" or "smtps://host[:port]", nothing else.
bool validServer(const QString& url);

// One entry checked before it joins a day: a time "hh:mm" (MsgBox1), a known report (MsgBox2),
// an address (MsgBox3), not the same time, report and address twice (MsgBox4).
bool checkEntry(const std::vector<MailedReports::Entry>& day, const MailedReports::Entry& entry,
                OperatorPrompt& prompt);

// Checks the sender — a server address (MsgBox5), the sender's address (MsgBox6), both present
// when any report is scheduled (MsgBox7), a certificates file that exists in the shop folder
// (MsgBox8) — and writes everything: each file in one atomic write, config.ini's keys together.
// A file that cannot be written is told (MsgBox9) and false returned.
bool save(const ShopFolder& shop, const Settings& settings, OperatorPrompt& prompt);

}  // namespace mail_settings
