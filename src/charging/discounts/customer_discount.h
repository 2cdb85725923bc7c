#pragma once

#include <QDate>
#include <QString>

#include "store/config/regional.h"

class Database;

// The customer's discount on terminal time: the group's percentage plus the percentage of the
// mileage tier the customer's accumulated time reaches.
namespace discounts {

// How far back mileage time is added up ([Milhagem] Sistema): "Anual" this year, "Mensal" this
// month, "Semanal" this week (Sunday to Saturday), anything else ("Sem Restrição") all time.
struct MileagePeriod {
  QString system;
  QDate today;
  bool includes(const QDate& date) const;
};

// Seconds of the customer's finished uses in the period (Log and the archive LogOti).
qint64 accumulatedSeconds(Database& db, const QString& nome, const MileagePeriod& period,
                          const RegionalFormat& regional);

// The Desconto of the last tier of the customer's group (in the order of the discount) whose
// Tempo_Acumulado the accumulated time reaches; 0 without customer, group or tier.
double mileageDiscount(Database& db, const QString& nome, const MileagePeriod& period, const RegionalFormat& regional);

// Group discount + mileage discount, 0 for no customer ("" or "-").
double customerDiscount(Database& db, const QString& nome, const MileagePeriod& period, const RegionalFormat& regional);

}  // namespace discounts
