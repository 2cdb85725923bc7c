/*
 * Loads the mail settings window's values from the shop's files, checks them and writes them back.
 * load gathers the sender through MailedReports::server and each weekday's schedule through
 * MailedReports::entries. checkEntry vets one entry before the window adds it to a day. save runs
 * every check on the whole Settings before writing anything, then hands the schedules and the
 * password to MailedReports and the sender keys to config.ini. Each refusal goes through refuse,
 * which tells the operator and yields false.
 */
#include "reports/mail/mail_settings.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

#include "reports/report_request.h"
#include "store/config/ini_file.h"
#include "store/config/shop_folder.h"
#include "store/prompt/operator_prompt.h"

namespace mail_settings {
namespace {

const QString kSection = QStringLiteral("frmconfig_email");
const QString kMail = QStringLiteral("E-mail");

// Returns false so that a check can end with return refuse(...); a non-empty detail, such as a
// file name, follows the window's message after a space.
bool refuse(OperatorPrompt& prompt, const char* key, const QString& detail = {}) {
  PromptMessage m(kSection, QString::fromLatin1(key));
  if (!detail.isEmpty()) m.thenText(u' ' + detail);
  prompt.tell(m.withIcon(PromptIcon::Warning));
  return false;
}

}  // namespace

Settings load(const ShopFolder& shop) {
  Settings s;
  const MailServer server = MailedReports::server(shop);
  s.server = server.url;
  s.account = server.account;
  s.password = server.password;
  // Read raw here rather than taken from server(), which turns the name into a path in the shop
  // folder; the window and save work with the stored base name.
  s.certificates = LerINI(shop.configIni(), kMail, QStringLiteral("Certificado")).trimmed();
  for (int day = 1; day <= 7; ++day) s.days[std::size_t(day - 1)] = MailedReports::entries(shop, day);
  return s;
}

bool validTime(const QString& t) {
  // Two-digit hours 00 to 23 and minutes 00 to 59: "09:05" passes, "9:05" and "24:00" fail.
  static const QRegularExpression re(QStringLiteral("\\A([01]\\d|2[0-3]):[0-5]\\d\\z"));
  return re.match(t).hasMatch();
}

bool validAddress(const QString& address) {
  static const QRegularExpression re(
      QStringLiteral("\\A[A-Za-z0-9.!#$%&'*+/=?^_`{|}~-]+@[A-Za-z0-9](?:[A-Za-z0-9-]*[A-Za-z0-9])?"
                     "(?:\\.[A-Za-z0-9](?:[A-Za-z0-9-]*[A-Za-z0-9])?)+\\z"));
  return address.size() <= 254 && re.match(address).hasMatch();
}

bool validServer(const QString& url) {
  const QUrl u(url, QUrl::StrictMode);
  return u.isValid() && (u.scheme() == QStringLiteral("smtp") || u.scheme() == QStringLiteral("smtps")) &&
         !u.host().isEmpty() && u.userInfo().isEmpty() && (u.path().isEmpty() || u.path() == QStringLiteral("/")) &&
         !u.hasQuery() && !u.hasFragment();
}

bool checkEntry(const std::vector<MailedReports::Entry>& day, const MailedReports::Entry& entry,
                OperatorPrompt& prompt) {
  if (!validTime(entry.time)) return refuse(prompt, "MsgBox1");
  if (!kindNamed(entry.report)) return refuse(prompt, "MsgBox2");
  if (!validAddress(entry.to)) return refuse(prompt, "MsgBox3");
  for (const MailedReports::Entry& e : day)
    if (e.time == entry.time && e.report == entry.report && e.to.compare(entry.to, Qt::CaseInsensitive) == 0)
      return refuse(prompt, "MsgBox4");
  return true;
}

bool save(const ShopFolder& shop, const Settings& s, OperatorPrompt& prompt) {
  // An empty server or account passes here; the next check decides whether it may be empty.
  if (!s.server.isEmpty() && !validServer(s.server)) return refuse(prompt, "MsgBox5");
  if (!s.account.isEmpty() && !validAddress(s.account)) return refuse(prompt, "MsgBox6");
  bool scheduled = false;
  for (const auto& day : s.days) scheduled = scheduled || !day.empty();
  if (scheduled && (s.server.isEmpty() || s.account.isEmpty())) return refuse(prompt, "MsgBox7");
  // A name whose file name differs from itself carries a folder part and is refused, as is a name
  // that is not a regular file in the shop folder.
  if (!s.certificates.isEmpty() &&
      (QFileInfo(s.certificates).fileName() != s.certificates || !QFileInfo(shop.file(s.certificates)).isFile()))
    return refuse(prompt, "MsgBox8", s.certificates);

  // The schedules first, the sender last: a failure leaves the sender as it was.
  for (int day = 1; day <= 7; ++day)
    if (!MailedReports::setEntries(shop, day, s.days[std::size_t(day - 1)]))
      return refuse(prompt, "MsgBox9", MailedReports::scheduleFile(shop, day));
  if (!MailedReports::setPassword(shop, s.password)) return refuse(prompt, "MsgBox9", QStringLiteral("Email.ini"));
  if (!ini::writeEntries(shop.configIni(), {{kMail, QStringLiteral("Servidor"), s.server},
                                            {kMail, QStringLiteral("Usuario"), s.account},
                                            {kMail, QStringLiteral("Certificado"), s.certificates}}))
    return refuse(prompt, "MsgBox9", shop.configIni());
  return true;
}

}  // namespace mail_settings
