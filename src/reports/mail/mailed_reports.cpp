/*
 * Runs the e-mailed report schedule and reads and writes the files it lives in. The static members
 * read and rewrite the weekday schedule files, the sender in config.ini and the owner-only
 * password file; both the window's save and the timer use them. The timer calls checkOnce, which
 * picks the day's entries due this minute and hands each to send. send runs the month's report and
 * the SMTP delivery on a worker thread, then, back on the event loop, records a success in the
 * day's file and emits mailFinished.
 */
#include "reports/mail/mailed_reports.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include "reports/mail/mail_settings.h"
#include "reports/report_export.h"
#include "reports/report_runner.h"
#include "reports/worker_connection.h"
#include "store/config/clock.h"
#include "store/config/ini_file.h"
#include "store/config/shop_folder.h"
#include "store/database/database.h"
#include "store/database/jet_dates.h"
#include "store/language/language_file.h"
#include "store/prompt/operator_prompt.h"

namespace {

// Thirty passes fall in each minute (60000 / 2000), hence the guards against repeat sends in
// checkOnce.
constexpr int kIntervalMs = 2000;
const QString kSection = QStringLiteral("frmauxiliar_administrativo");

QString passwordFile(const ShopFolder& shop) { return QDir(shop.systemFolder()).filePath(QStringLiteral("Email.ini")); }

// A scheduled report has nobody to answer: a refusal cannot happen (the request is built here),
// and anything told is dropped.
class NobodyToAsk final : public OperatorPrompt {
 public:
  // ask answers no, so any question put during the check is declined.
  void tell(const PromptMessage&) override {}
  bool ask(const PromptMessage&) override { return false; }
};

}  // namespace

MailedReports::MailedReports(Database& db, const ShopFolder& shop, const Clock& clock, const Language& language,
                             QObject* parent)
    : QObject(parent), db_(db), shop_(shop), clock_(clock), language_(language) {
  timer_.setObjectName(QStringLiteral("Temp_Mail"));
  timer_.setInterval(kIntervalMs);
  // Nothing fires until start(); checkOnce can also be called directly.
  connect(&timer_, &QTimer::timeout, this, &MailedReports::checkOnce);
}

MailedReports::~MailedReports() = default;

QString MailedReports::scheduleFile(const ShopFolder& shop, int weekDay) {
  return shop.file(QStringLiteral("Msg_%1.dat").arg(weekDay));
}

std::vector<MailedReports::Entry> MailedReports::entries(const ShopFolder& shop, int weekDay) {
  const QString file = scheduleFile(shop, weekDay);
  // A missing or unreadable count reads as 0, so the day has no entries.
  const int count = LerINI(file, QStringLiteral("Config"), QStringLiteral("Num_Horarios")).toInt();
  std::vector<Entry> out;
  for (int i = 1; i <= count; ++i) {
    Entry e{LerINI(file, QStringLiteral("Horario"), QStringLiteral("Inicio%1").arg(i)).trimmed(),
            LerINI(file, QStringLiteral("Horario"), QStringLiteral("Relatorio%1").arg(i)).trimmed(),
            LerINI(file, QStringLiteral("Horario"), QStringLiteral("Mail%1").arg(i)).trimmed()};
    // Entries failing a check are dropped without notice; the vector's positions then differ from
    // the file's numbers.
    if (mail_settings::validTime(e.time) && kindNamed(e.report) && mail_settings::validAddress(e.to)) out.push_back(e);
  }
  return out;
}

bool MailedReports::setEntries(const ShopFolder& shop, int weekDay, const std::vector<Entry>& entries) {
  const QString file = scheduleFile(shop, weekDay);
  const int before = LerINI(file, QStringLiteral("Config"), QStringLiteral("Num_Horarios")).toInt();
  QList<ini::Entry> values;
  int n = 0;
  auto entry = [&](int i, const Entry& e) {
    const QString horario = QStringLiteral("Horario");
    values << ini::Entry{horario, QStringLiteral("Inicio%1").arg(i), e.time}
           << ini::Entry{horario, QStringLiteral("Relatorio%1").arg(i), e.report}
           << ini::Entry{horario, QStringLiteral("Mail%1").arg(i), e.to};
  };
  for (const Entry& e : entries)
    if (mail_settings::validTime(e.time) && kindNamed(e.report) && mail_settings::validAddress(e.to)) entry(++n, e);
  // Keys left over from a longer schedule are blanked: with 5 stored and 3 kept, entries 4 and 5
  // are written empty and the count becomes 3.
  for (int i = n + 1; i <= before; ++i) entry(i, Entry{});
  // The count and every entry in one rewrite: a crash never leaves a count over other entries.
  values.prepend(ini::Entry{QStringLiteral("Config"), QStringLiteral("Num_Horarios"), QString::number(n)});
  return ini::writeEntries(file, values);
}

MailServer MailedReports::server(const ShopFolder& shop) {
  // The trusted certificates are a file of the shop folder, named by its base name only.
  const QString certificates = LerINI(shop.configIni(), QStringLiteral("E-mail"), QStringLiteral("Certificado")).trimmed();
  return {LerINI(shop.configIni(), QStringLiteral("E-mail"), QStringLiteral("Servidor")).trimmed(),
          LerINI(shop.configIni(), QStringLiteral("E-mail"), QStringLiteral("Usuario")).trimmed(),
          LerINI(passwordFile(shop), QStringLiteral("E-mail"), QStringLiteral("Senha")),
          certificates.isEmpty() ? QString() : shop.file(QFileInfo(certificates).fileName())};
}

bool MailedReports::setPassword(const ShopFolder& shop, const QString& password) {
  const QString file = passwordFile(shop);
  // Made owner-only before anything is in it: the atomic rewrite keeps the permissions of the
  // file it replaces, so the password is never readable by others, not even for a moment.
  const QFile::Permissions ownerOnly = QFile::ReadOwner | QFile::WriteOwner;
  QFile existing(file);
  // An existing file is not opened, so its content stays; a new one is created empty with
  // owner-only permissions.
  if (!existing.exists() && !existing.open(QIODevice::WriteOnly, ownerOnly)) return false;
  existing.close();
  // This also resets an existing file that others could read; a failure here returns before the
  // password is written.
  if (!existing.setPermissions(ownerOnly)) return false;
  return GravarINI(file, QStringLiteral("E-mail"), QStringLiteral("Senha"), password);
}

int MailedReports::checkOnce() {
  const QDateTime now = clock_.now();
  const QString minute = now.toString(QStringLiteral("HH:mm"));
  const QString today = now.toString(QStringLiteral("yyyy-MM-dd"));
  const int weekDay = jet::weekDay(now.date());
  const QString file = scheduleFile(shop_, weekDay);
  // A mail recorded as sent this minute (by an earlier run of the program) is not sent again.
  if (LerINI(file, QStringLiteral("Ultimo Mail"), QStringLiteral("Data")) == today &&
      LerINI(file, QStringLiteral("Ultimo Mail"), QStringLiteral("Horario")) == minute)
    return 0;
  int started = 0;
  // Read afresh on every pass, so a schedule saved by the window takes effect on the next tick.
  const auto due = entries(shop_, weekDay);
  for (std::size_t i = 0; i < due.size(); ++i) {
    // The key of one entry in one minute: the second due entry at 14:30 adds "#1" to the date and
    // minute, so the later passes in that minute skip it.
    const QString stamp = QStringLiteral("%1 %2#%3").arg(today, minute).arg(i);
    if (due[i].time != minute || started_.contains(stamp)) continue;
    started_.insert(stamp);
    send(due[i], minute);
    ++started;
  }
  return started;
}

void MailedReports::send(const Entry& entry, const QString& minute) {
  // The report of the current month, as the history window shows it; the question and the
  // mail both run on a worker thread with a connection of its own, the result comes back here.
  ReportRequest request;
  // entries() keeps only entries whose report name is known, so kindNamed has a value here.
  request.kind = *kindNamed(entry.report);
  request.mode = PeriodMode::Month;
  // The whole current month by the clock, as "MM/yyyy"; a threshold of zero lets every row
  // through.
  request.month = clock_.today().toString(QStringLiteral("MM/yyyy"));
  request.threshold = QStringLiteral("00:00:00");
  const ReportHeading heading{entry.report, request.month, clock_.now()};
  const QString subject = language_.text(kSection, QStringLiteral("String4")) + entry.report + QStringLiteral(" - ") + request.month;
  const MailServer server = MailedReports::server(shop_);
  const Language& language = language_;
  // Shared by the worker, which writes the outcome, and the finished handler, which reads it;
  // empty means the server accepted the mail.
  auto result = std::make_shared<QString>();
  std::shared_ptr<Database> connection;
  try {
    // Opened on this thread; a failure is reported at once and no thread starts.
    connection = workerConnection(db_);
  } catch (const DatabaseError& e) {
    Q_EMIT mailFinished(entry.report, entry.to, e.message());
    return;
  }
  QThread* worker = QThread::create([=, &language] {
    NobodyToAsk nobody;
    std::optional<ReportTable> table;
    try {
      // A request refused by checkRequest leaves table empty, which is reported as "no report".
      if (const auto checked = checkRequest(request, connection->regionalFormat(), nobody))
        table = ReportRunner(*connection, language).run(*checked);
    } catch (const DatabaseError& e) {
      *result = e.message();
      return;
    }
    if (!table) {
      *result = QStringLiteral("no report");
      return;
    }
    const QString text = report_export::text(*table, heading, language);
    *result = smtp_mail::send(server, MailMessage{entry.to, subject, text, entry.report + QStringLiteral(".txt"), text.toUtf8()});
  });
  // Counted before the thread starts so that sending() covers it from its first moment; the
  // finished handler takes it back.
  ++sending_;
  // With this as context the handler runs on the object's thread, after the worker's last write to
  // result.
  connect(worker, &QThread::finished, this, [this, worker, result, entry, minute] {
    worker->deleteLater();
    --sending_;
    if (result->isEmpty()) {
      // Only a sent mail is recorded, under the minute it was due; the file and the date come from
      // the clock at completion.
      const QString file = scheduleFile(shop_, jet::weekDay(clock_.today()));
      ini::writeMany(file, QStringLiteral("Ultimo Mail"),
                     {{QStringLiteral("Data"), clock_.today().toString(QStringLiteral("yyyy-MM-dd"))},
                      {QStringLiteral("Horario"), minute}});
    }
    Q_EMIT mailFinished(entry.report, entry.to, *result);
  });
  worker->start();
}
