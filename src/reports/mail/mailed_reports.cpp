#include "reports/mail/mailed_reports.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QThread>

#include "reports/report_export.h"
#include "reports/report_runner.h"
#include "store/config/clock.h"
#include "store/config/ini_file.h"
#include "store/config/shop_folder.h"
#include "store/database/database.h"
#include "store/database/jet_dates.h"
#include "store/language/language_file.h"
#include "store/prompt/operator_prompt.h"

namespace {

constexpr int kIntervalMs = 2000;
const QString kSection = QStringLiteral("frmauxiliar_administrativo");

bool isScheduleTime(const QString& t) {
  static const QRegularExpression re(QStringLiteral("^([01]\\d|2[0-3]):[0-5]\\d$"));
  return re.match(t).hasMatch();
}

QString passwordFile(const ShopFolder& shop) { return QDir(shop.systemFolder()).filePath(QStringLiteral("Email.ini")); }

// A scheduled report has nobody to answer: a refusal cannot happen (the request is built here),
// and anything told is dropped.
class NobodyToAsk final : public OperatorPrompt {
 public:
  void tell(const PromptMessage&) override {}
  bool ask(const PromptMessage&) override { return false; }
};

}  // namespace

MailedReports::MailedReports(Database& db, const ShopFolder& shop, const Clock& clock, const Language& language,
                             QObject* parent)
    : QObject(parent), db_(db), shop_(shop), clock_(clock), language_(language) {
  timer_.setObjectName(QStringLiteral("Temp_Mail"));
  timer_.setInterval(kIntervalMs);
  connect(&timer_, &QTimer::timeout, this, &MailedReports::checkOnce);
}

MailedReports::~MailedReports() = default;

QString MailedReports::scheduleFile(const ShopFolder& shop, int weekDay) {
  return shop.file(QStringLiteral("Msg_%1.dat").arg(weekDay));
}

std::vector<MailedReports::Entry> MailedReports::entries(const ShopFolder& shop, int weekDay) {
  const QString file = scheduleFile(shop, weekDay);
  const int count = LerINI(file, QStringLiteral("Config"), QStringLiteral("Num_Horarios")).toInt();
  std::vector<Entry> out;
  for (int i = 1; i <= count; ++i) {
    Entry e{LerINI(file, QStringLiteral("Horario"), QStringLiteral("Inicio%1").arg(i)).trimmed(),
            LerINI(file, QStringLiteral("Horario"), QStringLiteral("Relatorio%1").arg(i)).trimmed(),
            LerINI(file, QStringLiteral("Horario"), QStringLiteral("Mail%1").arg(i)).trimmed()};
    if (isScheduleTime(e.time) && kindNamed(e.report) && e.to.contains(u'@')) out.push_back(e);
  }
  return out;
}

bool MailedReports::setEntries(const ShopFolder& shop, int weekDay, const std::vector<Entry>& entries) {
  const QString file = scheduleFile(shop, weekDay);
  const int before = LerINI(file, QStringLiteral("Config"), QStringLiteral("Num_Horarios")).toInt();
  QList<std::pair<QString, QString>> values;
  int n = 0;
  for (const Entry& e : entries) {
    if (!isScheduleTime(e.time) || !kindNamed(e.report) || !e.to.contains(u'@')) continue;
    ++n;
    values << std::pair{QStringLiteral("Inicio%1").arg(n), e.time} << std::pair{QStringLiteral("Relatorio%1").arg(n), e.report}
           << std::pair{QStringLiteral("Mail%1").arg(n), e.to};
  }
  for (int i = n + 1; i <= before; ++i)
    values << std::pair{QStringLiteral("Inicio%1").arg(i), QString()} << std::pair{QStringLiteral("Relatorio%1").arg(i), QString()}
           << std::pair{QStringLiteral("Mail%1").arg(i), QString()};
  return ini::writeMany(file, QStringLiteral("Horario"), values) &&
         GravarINI(file, QStringLiteral("Config"), QStringLiteral("Num_Horarios"), QString::number(n));
}

MailServer MailedReports::server(const ShopFolder& shop) {
  return {LerINI(shop.configIni(), QStringLiteral("E-mail"), QStringLiteral("Servidor")).trimmed(),
          LerINI(shop.configIni(), QStringLiteral("E-mail"), QStringLiteral("Usuario")).trimmed(),
          LerINI(passwordFile(shop), QStringLiteral("E-mail"), QStringLiteral("Senha"))};
}

bool MailedReports::setPassword(const ShopFolder& shop, const QString& password) {
  const QString file = passwordFile(shop);
  if (!GravarINI(file, QStringLiteral("E-mail"), QStringLiteral("Senha"), password)) return false;
  return QFile(file).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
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
  const auto due = entries(shop_, weekDay);
  for (std::size_t i = 0; i < due.size(); ++i) {
    const QString stamp = QStringLiteral("%1 %2#%3").arg(today, minute).arg(i);
    if (due[i].time != minute || started_.contains(stamp)) continue;
    started_.insert(stamp);
    send(due[i], minute);
    ++started;
  }
  return started;
}

void MailedReports::send(const Entry& entry, const QString& minute) {
  // The report of the current month, as the history window shows it.
  ReportRequest request;
  request.kind = *kindNamed(entry.report);
  request.mode = PeriodMode::Month;
  request.month = clock_.today().toString(QStringLiteral("MM/yyyy"));
  request.threshold = QStringLiteral("00:00:00");
  NobodyToAsk nobody;
  const auto checked = checkRequest(request, db_.regionalFormat(), nobody);
  std::optional<ReportTable> table;
  QString error;
  try {
    if (checked) table = ReportRunner(db_, language_).run(*checked);
  } catch (const DatabaseError& e) {
    error = e.message();
  }
  if (!table) {
    Q_EMIT mailFinished(entry.report, entry.to, error.isEmpty() ? QStringLiteral("no report") : error);
    return;
  }
  const ReportHeading heading{entry.report, request.month, clock_.now()};
  MailMessage message{entry.to,
                      language_.text(kSection, QStringLiteral("String4")) + entry.report + QStringLiteral(" - ") + request.month,
                      report_export::text(*table, heading, language_),
                      entry.report + QStringLiteral(".txt"),
                      report_export::text(*table, heading, language_).toUtf8()};
  const MailServer server = MailedReports::server(shop_);
  auto result = std::make_shared<QString>();
  QThread* worker = QThread::create([server, message, result] { *result = smtp_mail::send(server, message); });
  ++sending_;
  connect(worker, &QThread::finished, this, [this, worker, result, entry, minute] {
    worker->deleteLater();
    --sending_;
    if (result->isEmpty()) {
      const QString file = scheduleFile(shop_, jet::weekDay(clock_.today()));
      ini::writeMany(file, QStringLiteral("Ultimo Mail"),
                     {{QStringLiteral("Data"), clock_.today().toString(QStringLiteral("yyyy-MM-dd"))},
                      {QStringLiteral("Horario"), minute}});
    }
    Q_EMIT mailFinished(entry.report, entry.to, *result);
  });
  worker->start();
}
