#pragma once

#include <QDateTime>
#include <QString>
#include <array>
#include <optional>

class Database;

// Sold packages (Clientes_Pacotes): a fixed-price period from a weekday and time to a weekday
// and time, e.g. Friday 23:00 to Saturday 06:00. Days are the weekday names of the language
// (by day index: 0 Sunday … 6 Saturday, as the tariff files name them).
namespace packages {

struct Period {
  QString name;  // Nome_Pacote
  QString startDay, startTime, endDay, endTime;
};

using DayNames = std::array<QString, 7>;

// The period covers the moment: from its start up to (not including) its end, across midnight
// and across days; an end on or before the start on the same day runs into the next week's day
// (a whole week at most). False when a day or time is not understood.
bool covers(const Period& period, const QDateTime& when, const DayNames& days);

// The first end of the period strictly after `sold` (the day and time it stops); invalid when a
// day or time is not understood. A package bought inside its period ends at that period's end.
QDateTime firstEndAfter(const Period& period, const QDateTime& sold, const DayNames& days);

// The customer's or the code's package valid now, if any ("-" or "" matches nothing). A package
// past the first end after its sale (Data_Venda, Hora_Venda) is no longer valid.
std::optional<Period> activePackage(Database& db, const QString& customer, const QString& code, const QDateTime& now,
                                    const DayNames& days);

// The station's fragment: "<despact>1</despact><nomepact>…</dpactd_f>" for a valid package,
// "<despact>0</despact>" without one.
QString stationFragment(const std::optional<Period>& period);

// Expirar_Pacotes, at start-up: in one transaction, the sold packages without a sale moment (sold
// before it was recorded) are stamped with `now`, and those past the first end after their sale
// are deleted. The number deleted.
int Expirar_Pacotes(Database& db, const QDateTime& now, const DayNames& days);

}  // namespace packages
