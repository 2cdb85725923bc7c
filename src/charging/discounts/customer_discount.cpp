/*
 * Computes a customer's discount on terminal time as the group's percentage plus the percentage of
 * the mileage tier reached. accumulatedSeconds adds up Tempo_Total over the customer's rows in Log
 * and LogOti whose date falls in the MileagePeriod. mileageDiscount then picks the tier from
 * Milhagem for the customer's group. Database errors are absorbed at each step and count as no
 * time or no discount.
 */
#include "charging/discounts/customer_discount.h"

#include "charging/discounts/discounts.h"
#include "charging/pricing/time_text.h"
#include "store/database/database.h"
#include "store/database/jet_dates.h"
#include "store/money.h"

namespace discounts {

bool MileagePeriod::includes(const QDate& date) const {
  if (system.compare(QStringLiteral("Anual"), Qt::CaseInsensitive) == 0) return date.year() == today.year();
  if (system.compare(QStringLiteral("Mensal"), Qt::CaseInsensitive) == 0)
    return date.year() == today.year() && date.month() == today.month();
  if (system.compare(QStringLiteral("Semanal"), Qt::CaseInsensitive) == 0) {
    // dayOfWeek % 7 is 0 on Sunday, so the week starts at the last Sunday: a Wednesday goes back 3
    // days and a Sunday stays where it is.
    const QDate sunday = today.addDays(-(today.dayOfWeek() % 7));
    return date >= sunday && date <= sunday.addDays(6);
  }
  // Any other system, "Sem Restrição" included, counts every date.
  return true;
}

qint64 accumulatedSeconds(Database& db, const QString& nome, const MileagePeriod& period,
                          const RegionalFormat& regional) {
  double total = 0;
  for (const char* table : {"Log", "LogOti"}) {
    try {
      db.forEach(QStringLiteral("Select Data, Tempo_Total from %1 Where Nome=? And Tempo_Total Is Not Null")
                     .arg(QLatin1String(table)),
                 {nome}, [&](const Row& row) {
                   const auto date = jet::parseDate(row.text(QStringLiteral("Data")), regional);
                   // Rows whose date does not parse are skipped.
                   if (date && period.includes(date->date()))
                     total += time_text::seconds(row.text(QStringLiteral("Tempo_Total")));
                 });
    } catch (const DatabaseError&) {
    }
  }
  // Fractions of a second are dropped.
  return qint64(total);
}

double mileageDiscount(Database& db, const QString& nome, const MileagePeriod& period, const RegionalFormat& regional) {
  QString grupo;
  try {
    grupo = db.scalar(QStringLiteral("Select Grupo From Clientes Where Nome=?"), {nome}).toString();
  } catch (const DatabaseError&) {
    return 0;
  }
  // A customer without a group gets no mileage discount, however much time has accumulated.
  if (grupo.isEmpty()) return 0;
  const qint64 reached = accumulatedSeconds(db, nome, period, regional);
  double discount = 0;
  try {
    db.forEach(QStringLiteral("Select Desconto, Tempo_Acumulado From Milhagem Where Grupo=? Order By Val(Desconto)"),
               {grupo}, [&](const Row& row) {
                 // Rows come in ascending discount order and each tier reached overwrites the last
                 // one, so the highest-discount tier reached wins. For example, tiers of 5 at 10 h
                 // and 10 at 20 h with 15 h accumulated give 5.
                 if (time_text::seconds(row.text(QStringLiteral("Tempo_Acumulado"))) <= double(reached))
                   discount = money::storedValue(row.text(QStringLiteral("Desconto")), regional);
               });
  } catch (const DatabaseError&) {
  }
  return discount;
}

double customerDiscount(Database& db, const QString& nome, const MileagePeriod& period, const RegionalFormat& regional) {
  if (nome.isEmpty() || nome == QStringLiteral("-")) return 0;
  double group = 0;
  try {
    group = groupDiscount(db, nome, regional);
  } catch (const DatabaseError&) {
  }
  return group + mileageDiscount(db, nome, period, regional);
}

}  // namespace discounts
