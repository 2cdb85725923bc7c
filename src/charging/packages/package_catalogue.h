#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "charging/packages/package_validity.h"

struct CodeContext;
class Database;

// The packages on offer (Pacotes, frmpacotes): one row per name, start day and start time, with
// its end and its price. A package that has been sold (a Clientes_Pacotes row with its name) is
// neither changed nor removed.
namespace packages {

struct PackageRow {
  qint64 codigo = 0;
  Period period;   // name, start and end
  QString valor;   // the price as stored, "####0.00"
};

// What the operator typed: days are names of `days`, times "hh:mm", the price a money text.
struct PackageInput {
  QString name, startDay, startTime, endDay, endTime, price;
};

// Every row, by name, start day and start time as stored.
std::vector<PackageRow> packageRows(Database& db);
QStringList packageNames(Database& db);
QStringList startDays(Database& db, const QString& name);
// The start times of the name on the day, earliest first.
QStringList startTimes(Database& db, const QString& name, const QString& day);
std::optional<PackageRow> packageRow(Database& db, const QString& name, const QString& day, const QString& time);
bool wasSold(Database& db, const QString& name);

// cmdadicionar_Click: the checks (MsgBox1 to MsgBox7), the same name, day and time refused
// (MsgBox12), the row inserted, MsgBox8. False when refused.
bool addPackage(const CodeContext& context, const DayNames& days, const PackageInput& input);
// cmdeditar_Click: the row `codigo` takes the input, after the same checks; a sold package is
// refused (MsgBox9, MsgBox10), MsgBox11 when done.
bool editPackage(const CodeContext& context, const DayNames& days, qint64 codigo, const PackageInput& input);
// cmdremover_Click: nothing chosen MsgBox15, a sold one MsgBox9 / MsgBox18, the question MsgBox16 /
// MsgBox17, the rows deleted in one transaction, MsgBox19.
bool removePackages(const CodeContext& context, const std::vector<qint64>& codigos);

}  // namespace packages
