/*
 * Derives a customer's group, birth date, birthday and age, either from the Clientes row or from a
 * Customer already loaded. Birth dates are stored as text and parsed with the regional format. The
 * kEmptyBirth placeholder counts as no date, even when it parses.
 */
#include "store/customers/customer_dates.h"

#include "store/cash/stored_text.h"
#include "store/customers/customer_records.h"
#include "store/database/database.h"

namespace customers {

QString Grupo_Cliente(Database& db, const QString& nome) {
  return db.scalar(QStringLiteral("Select Grupo From Clientes Where Nome=?"), {nome}).toString();
}

std::optional<QDate> Data_Nascimento(Database& db, const QString& nome, const RegionalFormat& regional) {
  // IsDate in the query drops text that is not a date. A missing row gives empty text, which fails
  // to parse.
  const QString text =
      db.scalar(QStringLiteral("Select Data_Nasc From Clientes Where Nome=? AND IsDate(Data_Nasc)=true"), {nome})
          .toString();
  const auto date = stored::parseDate(text, regional);
  if (!date || text == QLatin1String(kEmptyBirth)) return std::nullopt;
  return date;
}

bool Aniversariante(Database& db, const QString& nome, const QDate& today, const RegionalFormat& regional) {
  const auto born = Data_Nascimento(db, nome, regional);
  if (!born) return false;
  // A customer born on 29 February has the birthday on 28 February in years that have no 29th.
  if (born->month() == 2 && born->day() == 29 && !QDate::isLeapYear(today.year()))
    return today.month() == 2 && today.day() == 28;
  return born->month() == today.month() && born->day() == today.day();
}

int ageOn(const QDate& born, const QDate& today) {
  int age = today.year() - born.year();
  // The year difference drops by one until the birthday is reached. A customer born on 15 June is
  // 23 on 14 June twenty-four years later, and 24 the next day.
  if (today.month() < born.month() || (today.month() == born.month() && today.day() < born.day())) --age;
  return age;
}

std::optional<int> ageOf(const Customer& c, const QDate& today, const RegionalFormat& regional) {
  const auto born = stored::parseDate(c.dataNasc, regional);
  if (!born || c.dataNasc == QLatin1String(kEmptyBirth)) return std::nullopt;
  return ageOn(*born, today);
}

std::optional<int> Idade_Cliente(Database& db, const QString& nome, const QDate& today, const RegionalFormat& regional) {
  const auto born = Data_Nascimento(db, nome, regional);
  if (!born) return std::nullopt;
  return ageOn(*born, today);
}

}  // namespace customers
