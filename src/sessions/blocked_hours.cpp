/*
 * Reads and writes per-day lists of hours in which customers are blocked, and answers whether a
 * customer is blocked now and which block is due next. Each day's rules live in an INI file
 * Ide_<day>.dat in the tariff folder. A file for a calendar date takes the place of its weekday's
 * file, and block() deletes dated files of earlier days. A rule applies when it blocks, is valid,
 * and names the customer's group or the default group. When its age test is on, the customer must
 * also be younger than its age.
 */
#include "sessions/blocked_hours.h"

#include <QDir>
#include <QFile>

#include "store/config/clock.h"
#include "store/config/ini_file.h"
#include "store/customers/customer_dates.h"
#include "store/database/database.h"

namespace blocked_hours {
namespace {

const QString kConfig = QStringLiteral("Config");
const QString kCount = QStringLiteral("Num_Horarios");

QString section(int i) { return QStringLiteral("Horario") + QString::number(i); }

// 1, -1, True and Verdadeiro in any letter case count as set; anything else, empty included, is
// unset.
bool flag(const QString& value) {
  const QString v = value.trimmed();
  return v == QStringLiteral("1") || v == QStringLiteral("-1") || v.compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0 ||
         v.compare(QStringLiteral("Verdadeiro"), Qt::CaseInsensitive) == 0;
}

std::optional<QTime> timeOf(const QString& text) {
  const QTime t = QTime::fromString(text.trimmed(), QStringLiteral("H:mm"));
  if (!t.isValid()) return std::nullopt;
  return t;
}

}  // namespace

QString fileName(const QString& day) { return QStringLiteral("Ide_") + day + QStringLiteral(".dat"); }

QList<Rule> readRules(const QString& path) {
  QList<Rule> rules;
  bool ok = false;
  // A missing or non-numeric count gives no rules; otherwise sections Horario1 to Horario<n> are
  // read whatever they hold.
  const int n = ini::read(path, kConfig, kCount).trimmed().toInt(&ok);
  if (!ok) return rules;
  for (int i = 1; i <= n; ++i) {
    auto read = [&](const char* key) { return ini::read(path, section(i), QString::fromLatin1(key)); };
    Rule r;
    r.start = read("Inicio").trimmed();
    r.end = read("Fim").trimmed();
    r.blocks = flag(read("Bloquear"));
    bool isNumber = false;
    const int age = read("Idade").trimmed().toInt(&isNumber);
    // An empty or non-numeric age leaves the rule with no age, which never matches once the age
    // test is on.
    if (isNumber) r.age = age;
    r.ageActive = flag(read("Idade_Ativo"));
    // Only an explicit 0 makes a rule invalid, so a missing Valido key leaves it valid.
    r.valid = read("Valido").trimmed() != QStringLiteral("0");
    r.group = read("Grupo").trimmed();
    rules << r;
  }
  return rules;
}

bool writeRules(const QString& path, const QList<Rule>& rules) {
  // Sections of rules beyond the new count are emptied so that a later count never revives them.
  const int before = std::max(0, ini::read(path, kConfig, kCount).trimmed().toInt());
  QList<ini::Entry> entries{{kConfig, kCount, QString::number(rules.size())}};
  // With 5 stored rules rewritten as 3, sections 1 to 3 get the new values, every key of sections
  // 4 and 5 is emptied, and the count becomes 3.
  for (int i = 1; i <= std::max<int>(before, rules.size()); ++i) {
    const bool kept = i <= rules.size();
    const Rule r = kept ? rules.at(i - 1) : Rule{};
    auto put = [&](const char* key, const QString& value) {
      entries << ini::Entry{section(i), QString::fromLatin1(key), kept ? value : QString()};
    };
    put("Inicio", r.start);
    put("Fim", r.end);
    put("Bloquear", r.blocks ? QStringLiteral("1") : QStringLiteral("0"));
    put("Idade", r.age ? QString::number(*r.age) : QString());
    put("Idade_Ativo", r.ageActive ? QStringLiteral("1") : QStringLiteral("0"));
    put("Valido", r.valid ? QStringLiteral("1") : QStringLiteral("0"));
    put("Grupo", r.group);
  }
  // Every entry, the count included, goes to the file in one write.
  return ini::writeEntries(path, entries);
}

std::optional<std::pair<QTime, QTime>> period(const Rule& rule) {
  const auto start = timeOf(rule.start);
  const auto end = timeOf(rule.end);
  if (!start || !end) return std::nullopt;
  return std::make_pair(*start, *end);
}

bool covers(const Rule& rule, const QTime& now) {
  const auto p = period(rule);
  // A rule whose start equals its end covers nothing, not the whole day.
  if (!p || p->first == p->second) return false;
  // The start is included and the end is not: 08:00 to 12:00 covers 08:00 but not 12:00.
  if (p->first < p->second) return now >= p->first && now < p->second;
  // For 22:00 to 06:00, both 23:00 and 05:59 are covered.
  return now >= p->first || now < p->second;  // the day's late and early hours
}

bool appliesTo(const Rule& rule, const Customer& customer, const QString& defaultGroup) {
  if (!rule.blocks || !rule.valid) return false;
  const QString ruleGroup = rule.group.isEmpty() ? defaultGroup : rule.group;
  const QString customerGroup = customer.group.isEmpty() ? defaultGroup : customer.group;
  // A rule of the default group blocks every customer; any other group blocks only that group's
  // customers, compared ignoring case. An empty group on either side counts as the default.
  const bool everybody = ruleGroup.compare(defaultGroup, Qt::CaseInsensitive) == 0;
  if (!everybody && ruleGroup.compare(customerGroup, Qt::CaseInsensitive) != 0) return false;
  if (!rule.ageActive) return true;
  // Both ages must be known: an age of 18 blocks a customer of 15, not one of 18, and never a
  // customer whose age is unknown.
  return rule.age && customer.age && *customer.age < *rule.age;
}

}  // namespace blocked_hours

using namespace blocked_hours;

BlockedHours::CustomerLookup BlockedHours::fromDatabase(Database& db, const RegionalFormat& regional,
                                                       const Clock& clock) {
  // db, regional and clock are captured by reference and must outlive the lookup. A database error
  // leaves group and age empty, so the customer counts as the default group with no known age.
  return [&db, &regional, &clock](const QString& name) {
    Customer c;
    try {
      c.group = customers::Grupo_Cliente(db, name);
      c.age = customers::Idade_Cliente(db, name, clock.today(), regional);
    } catch (const DatabaseError&) {
    }
    return c;
  };
}

BlockedHours::BlockedHours(std::function<TariffFolder()> folder, const Clock& clock, CustomerLookup customer,
                           std::function<QString()> defaultGroup)
    : folder_(std::move(folder)), clock_(clock), customer_(std::move(customer)), defaultGroup_(std::move(defaultGroup)) {}

QString BlockedHours::dayFile(const QDate& date) const {
  const TariffFolder folder = folder_();
  const TariffNames& names = folder.names();
  // The file for today's date is tried first, then the file for its weekday.
  const QString dated = folder.path(fileName(names.dateText(date)));
  if (QFile::exists(dated)) return dated;
  return folder.path(fileName(names.days.at(TariffNames::dayIndex(date))));
}

QList<Rule> BlockedHours::rulesFor(const QString& name, Customer* customer) const {
  QList<Rule> rules = readRules(dayFile(clock_.today()));
  // The customer is looked up only when the day has rules.
  if (!rules.isEmpty()) *customer = customer_(name);
  return rules;
}

bool BlockedHours::blockedNowBy(const QString& name, bool ageRulesOnly) const {
  Customer customer;
  const QTime now = clock_.timeOfDay();
  const QString defaultGroup = defaultGroup_();
  for (const Rule& r : rulesFor(name, &customer))
    if ((!ageRulesOnly || r.ageActive) && covers(r, now) && appliesTo(r, customer, defaultGroup)) return true;
  return false;
}

bool BlockedHours::blockedNow(const QString& name) const { return blockedNowBy(name, false); }

bool BlockedHours::ageBlockedNow(const QString& name) const { return blockedNowBy(name, true); }

QString BlockedHours::block(const QString& name) const {
  dropPastDateFiles(folder_());
  Customer customer;
  const QTime now = clock_.timeOfDay();
  const QString defaultGroup = defaultGroup_();
  std::optional<Rule> found;
  QTime foundStart;
  for (const Rule& r : rulesFor(name, &customer)) {
    if (!appliesTo(r, customer, defaultGroup)) continue;
    const auto p = period(r);
    if (!p || p->first == p->second) continue;
    // The period that runs now counts from now; a later one from its start; one that ended
    // earlier today is no longer due.
    QTime due;
    if (covers(r, now)) due = now;
    else if (p->first > now) due = p->first;
    else continue;
    // The earliest due time wins; on a tie the strict comparison keeps the rule that comes first
    // in the file.
    if (!found || due < foundStart) {
      found = r;
      foundStart = due;
    }
  }
  if (!found) return {};
  // The tags carry the rule's start and end as written in the file, not the parsed times.
  return QStringLiteral("<Ini_PHBloq>") + found->start + QStringLiteral("</Ini_PHBloq><Fim_PHBloq>") + found->end +
         QStringLiteral("</Fim_PHBloq>");
}

void BlockedHours::dropPastDateFiles(const TariffFolder& folder) const {
  const QString pattern = folder.names().dayFirst ? QStringLiteral("dd-MM-yyyy") : QStringLiteral("MM-dd-yyyy");
  const QDate today = clock_.today();
  const QDir dir(folder.folder());
  for (const QString& file : dir.entryList({QStringLiteral("Ide_*.dat")}, QDir::Files)) {
    // Dropping the 4-character prefix Ide_ and the 4-character .dat leaves the date text, read in
    // the shop's day order. Weekday files and other names give an invalid date and are kept.
    const QDate date = QDate::fromString(file.mid(4, file.size() - 8), pattern);
    if (date.isValid() && date < today) QFile::remove(dir.filePath(file));
  }
}
