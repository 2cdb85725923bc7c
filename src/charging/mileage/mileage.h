#pragma once

#include <QDate>
#include <QString>
#include <functional>
#include <optional>

#include "store/config/regional.h"

class Database;
class QObject;
class Settings;
struct CodeContext;

// Mileage: the time a customer has used, the discount tiers it reaches (Milhagem) and the bonus
// tiers it can be converted into (Milhagem_Creditos). Accumulated time is read over the current
// sessions (Log) and the archived ones (LogOti).
namespace mileage {

// "hh:mm:ss" as seconds (hours may have more digits); what is no time counts as 0.
qint64 seconds(const QString& text);
// Seconds as "hh:mm:ss" (at least two digits of hours).
QString timeText(qint64 seconds);

// A range of session dates, both ends included; none: every session.
struct Period {
  std::optional<QDate> first, last;
  bool onPaymentDate = false;  // the range applies to the payment date of paid sessions
};
// The period [Milhagem] Sistema gives on `today`: "Anual" the year, "Mensal" the month,
// "Semanal" the week from Monday; anything else no restriction.
Period systemPeriod(const QString& sistema, const QDate& today);

// The seconds of the customer's sessions in the period, and the part already turned into bonus.
struct Accumulated {
  qint64 total = 0;
  qint64 used = 0;
  qint64 available() const { return total - used; }
};
// CalcularTempoAcumulado.
Accumulated CalcularTempoAcumulado(Database& db, const QString& nome, const Period& period);

// The group whose tiers apply to the customer: its own, or the default group when it has none.
QString tierGroup(Database& db, const Settings& settings, const QString& nome);

// The mileage discount of a customer (a percentage): the tier of its group with the largest
// discount whose time the accumulated time of the period of [Milhagem] Sistema reaches; tiers
// past their Data_Validade do not count. 0 without a tier.
double mileageDiscount(Database& db, const Settings& settings, const QString& nome, const QDate& today,
                       const RegionalFormat& regional);

struct BonusTier {
  QString milhagem;
  double creditos = 0;
  qint64 seconds = 0;
};
// RetornarBonus: the largest credit among the bonus tiers of `grupo` that `available` reaches.
std::optional<BonusTier> RetornarBonus(Database& db, const QString& grupo, qint64 available,
                                       const RegionalFormat& regional);

// DebitarMilhagem: marks `seconds` of the customer's unused time as used, the archive first and
// in session order; run inside the caller's transaction.
void DebitarMilhagem(Database& db, const QString& nome, const Period& period, qint64 seconds);

// frmgratifica_milhagem cmddebitar: the bonus the customer's available time reaches is credited
// to its first linked code (the station confirms first when the code runs) and the tier's time
// is marked used, both in one transaction. `finished(true)` once done; refusals are told with
// the dialog's messages and end with `finished(false)`.
void grantBonus(const CodeContext& context, const QString& nome, const Period& period, QObject* receiver,
                std::function<void(bool)> finished);

}  // namespace mileage
