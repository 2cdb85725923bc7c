#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QTime>
#include <functional>
#include <optional>

#include "charging/tariffs/tariff_folder.h"

class Clock;
class Database;
struct RegionalFormat;

// Hours in which the terminals may not be used, kept per day in "Ide_<day>.dat" files of the
// shop folder: <day> is a weekday name of the language (as in the tariff files) or a date
// written as in the tariff date files; a date file, when one exists for the day, takes the
// weekday file's place.
//
// The rules the files leave open, as this shop reads them:
// - A rule covers [Inicio, Fim): a customer may start again at the end time. An end before
//   the start covers the day's late and early hours (22:00-06:00: from 22:00 to midnight and
//   from midnight to 06:00 of the same day).
// - A rule blocks only while Bloquear is set ("1", "-1" or a true word) and Valido is not "0";
//   a rule with its block flag off blocks nobody (it is kept, switched off).
// - The rule's group, or the default group when empty, names whom it covers: a rule of the
//   default group covers every customer, a rule of another group only that group's customers.
// - With Idade_Ativo "1" the rule covers only customers younger than Idade years; a customer
//   without a birth date, or a rule whose Idade is no number, never matches an age rule.
namespace blocked_hours {

struct Rule {
  QString start;  // "hh:mm"
  QString end;    // "hh:mm"
  bool blocks = true;
  std::optional<int> age;  // Idade; empty when it is no number
  bool ageActive = false;
  bool valid = true;
  QString group;  // "" for the default group
};

// What the rules ask of a customer.
struct Customer {
  QString group;           // "" for the default group
  std::optional<int> age;  // whole years; empty without a birth date
};

QString fileName(const QString& day);  // "Ide_" + day + ".dat"
QList<Rule> readRules(const QString& path);
// The day's rules in one atomic write (Num_Horarios and every "Horario<i>" section); false
// when the file cannot be written.
bool writeRules(const QString& path, const QList<Rule>& rules);

// The period of a rule as times of day; empty when a time is missing or malformed.
std::optional<std::pair<QTime, QTime>> period(const Rule& rule);
bool covers(const Rule& rule, const QTime& now);
// The rule blocks this customer (leaving the time aside).
bool appliesTo(const Rule& rule, const Customer& customer, const QString& defaultGroup);

}  // namespace blocked_hours

class BlockedHours {
 public:
  // The facts of a customer by name (the group and the age today).
  using CustomerLookup = std::function<blocked_hours::Customer(const QString& name)>;

  // The customer's group and age read from Clientes (an unreadable database reads as a customer
  // of the default group without a birth date).
  static CustomerLookup fromDatabase(Database& db, const RegionalFormat& regional, const Clock& clock);

  BlockedHours(std::function<TariffFolder()> folder, const Clock& clock, CustomerLookup customer,
               std::function<QString()> defaultGroup);

  // The file that serves a date (date file over weekday file), as a path in the shop folder.
  QString dayFile(const QDate& date) const;
  // The customer is inside a blocked period now.
  bool blockedNow(const QString& name) const;
  // The customer is inside a blocked period now through an age rule.
  bool ageBlockedNow(const QString& name) const;
  // "<Ini_PHBloq>hh:mm</Ini_PHBloq><Fim_PHBloq>hh:mm</Fim_PHBloq>" for the customer's current
  // or next blocked period today (the earliest that has not ended), "" when none. Date files of
  // days already past are deleted on the way.
  QString block(const QString& name) const;

 private:
  bool blockedNowBy(const QString& name, bool ageRulesOnly) const;
  QList<blocked_hours::Rule> rulesFor(const QString& name, blocked_hours::Customer* customer) const;
  void dropPastDateFiles(const TariffFolder& folder) const;

  std::function<TariffFolder()> folder_;
  const Clock& clock_;
  CustomerLookup customer_;
  std::function<QString()> defaultGroup_;
};
