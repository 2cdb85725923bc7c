/*
 * Maintains the package catalogue. A package row is a named period from a start day and time to an
 * end day and time, with a price, and one name may have several rows with different starts.
 * checked() turns typed input into its stored form: day names matched against the given list
 * whatever their case, times as "hh:mm", and the price with two decimals. Adding or editing
 * refuses a second row with the same name, start day and start time. A package whose name appears
 * in Clientes_Pacotes can be neither edited nor removed. The list functions serve a chooser that
 * goes from names to start days, then start times, then the row.
 */
#include "charging/packages/package_catalogue.h"

#include <QTime>
#include <algorithm>

#include "charging/access_codes/code_context.h"
#include "store/database/database.h"
#include "store/money.h"
#include "store/prompt/operator_prompt.h"

namespace packages {
namespace {

const QString kSection = QStringLiteral("frmpacotes");
constexpr int kNameSize = 50;

void refuse(const CodeContext& context, const char* key) {
  context.prompt.tell(PromptMessage(kSection, QString::fromLatin1(key)).withIcon(PromptIcon::Warning));
}

// "hh:mm" of a typed time; empty when it is no time of day.
QString timeText(const QString& typed) {
  // "H:mm" accepts "9:05" and "09:05". "9:5" and "9:05:00" give an empty result, which the checks
  // refuse.
  const QTime t = QTime::fromString(typed.trimmed(), QStringLiteral("H:mm"));
  return t.isValid() ? t.toString(QStringLiteral("hh:mm")) : QString();
}

QString dayName(const QString& typed, const DayNames& days) {
  // Returns the list's own spelling, so the stored day is the same whatever case was typed.
  for (const QString& d : days)
    if (d.compare(typed.trimmed(), Qt::CaseInsensitive) == 0) return d;
  return {};
}

// The input as it is stored; empty (after telling why) when a check fails.
std::optional<PackageRow> checked(const CodeContext& context, const DayNames& days, const PackageInput& in) {
  PackageRow row;
  Period& p = row.period;
  p = {in.name.trimmed(), dayName(in.startDay, days), timeText(in.startTime), dayName(in.endDay, days),
       timeText(in.endTime)};
  // The price is parsed here but checked only after the day and time checks, which keeps the order
  // of the messages.
  const auto price = money::parseTyped(in.price, context.regional);
  if (p.name.isEmpty() || p.name.size() > kNameSize) return refuse(context, "MsgBox1"), std::nullopt;
  if (p.startDay.isEmpty()) return refuse(context, "MsgBox2"), std::nullopt;
  if (p.startTime.isEmpty()) return refuse(context, "MsgBox3"), std::nullopt;
  if (p.endDay.isEmpty()) return refuse(context, "MsgBox4"), std::nullopt;
  if (p.endTime.isEmpty()) return refuse(context, "MsgBox5"), std::nullopt;
  if (!price) return refuse(context, "MsgBox6"), std::nullopt;
  // A period of no length.
  if (p.startDay == p.endDay && p.startTime == p.endTime) return refuse(context, "MsgBox7"), std::nullopt;
  row.valor = money::formatPattern(*price, QStringLiteral("####0.00"), context.regional);
  return row;
}

// Another row has the same name, start day and start time.
bool taken(Database& db, const Period& p, qint64 except) {
  // Adding passes -1 as `except`.
  return !db.query(QStringLiteral("Select Codigo From Pacotes Where Nome_Pacote=? AND Data_I=? AND Hora_I=? AND Codigo<>?"),
                   {p.name, p.startDay, p.startTime, except})
              .empty();
}

void tellSold(const CodeContext& context, const QString& name, const char* continuation) {
  context.prompt.tell(PromptMessage(kSection, QStringLiteral("MsgBox9"))
                          .thenText(name)
                          .thenKey(QString::fromLatin1(continuation))
                          .withIcon(PromptIcon::Warning));
}

PackageRow rowOf(const Row& r) {
  return {r.integer(QStringLiteral("Codigo")),
          {r.text(QStringLiteral("Nome_Pacote")), r.text(QStringLiteral("Data_I")), r.text(QStringLiteral("Hora_I")),
           r.text(QStringLiteral("Data_F")), r.text(QStringLiteral("Hora_F"))},
          r.text(QStringLiteral("Valor"))};
}

QStringList column(Database& db, const QString& sql, const Params& params) {
  QStringList out;
  // Takes the first column of each row as text.
  db.forEach(sql, params, [&](const Row& r) { out << r.at(0).toString(); });
  return out;
}

}  // namespace

std::vector<PackageRow> packageRows(Database& db) {
  std::vector<PackageRow> out;
  db.forEach(QStringLiteral("Select * From Pacotes Order By Nome_Pacote, Codigo"), {},
             [&](const Row& r) { out.push_back(rowOf(r)); });
  return out;
}

QStringList packageNames(Database& db) {
  return column(db, QStringLiteral("Select Distinct(Nome_Pacote) from Pacotes Order By Nome_Pacote"), {});
}

QStringList startDays(Database& db, const QString& name) {
  return column(db, QStringLiteral("Select Distinct(Data_I) from Pacotes Where Nome_Pacote=? Order By Codigo"), {name});
}

QStringList startTimes(Database& db, const QString& name, const QString& day) {
  QStringList times =
      column(db, QStringLiteral("Select Hora_I from Pacotes Where Nome_Pacote=? And Data_I=?"), {name, day});
  // Times are sorted by time of day rather than as text, so "9:30" comes before "10:00". left(5)
  // drops any seconds.
  auto minutes = [](const QString& t) { return QTime::fromString(t.trimmed().left(5), QStringLiteral("H:mm")).msecsSinceStartOfDay(); };
  std::sort(times.begin(), times.end(), [&](const QString& a, const QString& b) { return minutes(a) < minutes(b); });
  return times;
}

std::optional<PackageRow> packageRow(Database& db, const QString& name, const QString& day, const QString& time) {
  const auto rows =
      db.query(QStringLiteral("Select * From Pacotes Where Nome_Pacote=? AND Data_I=? AND Hora_I=?"), {name, day, time});
  if (rows.empty()) return std::nullopt;
  // Only the first row that matches is returned.
  return rowOf(rows.front());
}

bool wasSold(Database& db, const QString& name) {
  // A sale locks the package by name, so every row with that name is locked.
  return !db.query(QStringLiteral("Select Codigo From Clientes_Pacotes Where Nome_Pacote=? LIMIT 1"), {name}).empty();
}

bool addPackage(const CodeContext& context, const DayNames& days, const PackageInput& input) {
  const std::optional<PackageRow> row = checked(context, days, input);
  if (!row) return false;
  const Period& p = row->period;
  // The duplicate check runs before the transaction is opened.
  if (taken(context.db, p, -1)) return refuse(context, "MsgBox12"), false;
  Transaction tx(context.db);
  context.db.exec(QStringLiteral("Insert into Pacotes (Codigo, Nome_Pacote,Data_I,Hora_I,Data_F,Hora_F,Valor) "
                                 "values (?,?,?,?,?,?,?)"),
                  {context.db.nextKey(QStringLiteral("Pacotes")), p.name, p.startDay, p.startTime, p.endDay, p.endTime,
                   row->valor});
  tx.commit();
  context.prompt.tell(PromptMessage(kSection, QStringLiteral("MsgBox8"))
                          .thenText(p.name)
                          .thenKey(QStringLiteral("MsgBox8_3"))
                          .thenText(QStringLiteral("!")));
  return true;
}

bool editPackage(const CodeContext& context, const DayNames& days, qint64 codigo, const PackageInput& input) {
  const auto rows = context.db.query(QStringLiteral("Select * From Pacotes Where Codigo=?"), {codigo});
  if (rows.empty()) return refuse(context, "MsgBox13"), false;
  // The stored name is the one checked for sales, so a sold package cannot be renamed to get round
  // the lock.
  const QString oldName = rows.front().text(QStringLiteral("Nome_Pacote"));
  if (wasSold(context.db, oldName)) return tellSold(context, oldName, "MsgBox10"), false;
  const std::optional<PackageRow> row = checked(context, days, input);
  if (!row) return false;
  const Period& p = row->period;
  // The row's own code is excluded, so an edit that keeps its start is not taken for a duplicate.
  if (taken(context.db, p, codigo)) return refuse(context, "MsgBox12"), false;
  context.db.exec(QStringLiteral("Update Pacotes Set Nome_Pacote=?, Valor=?, Data_I=?, Hora_I=?, Data_F=?, Hora_F=? "
                                 "Where Codigo=?"),
                  {p.name, row->valor, p.startDay, p.startTime, p.endDay, p.endTime, codigo});
  context.prompt.tell(PromptMessage(kSection, QStringLiteral("MsgBox11")).thenText(p.name));
  return true;
}

bool removePackages(const CodeContext& context, const std::vector<qint64>& codigos) {
  if (codigos.empty()) return refuse(context, "MsgBox15"), false;
  // Every chosen package is checked before the question. The first sold one stops the whole
  // removal with nothing deleted.
  for (qint64 codigo : codigos) {
    const QString name = context.db.scalar(QStringLiteral("Select Nome_Pacote From Pacotes Where Codigo=?"), {codigo}).toString();
    if (wasSold(context.db, name)) return tellSold(context, name, "MsgBox18"), false;
  }
  // The question includes how many rows will be deleted.
  if (!context.prompt.ask(PromptMessage(kSection, QStringLiteral("MsgBox16"))
                              .thenText(QString::number(codigos.size()))
                              .thenKey(QStringLiteral("MsgBox17"))
                              .withIcon(PromptIcon::Question)))
    return false;
  // The deletions commit together.
  Transaction tx(context.db);
  for (qint64 codigo : codigos) context.db.exec(QStringLiteral("DELETE FROM Pacotes WHERE Codigo=?"), {codigo});
  tx.commit();
  context.prompt.tell(PromptMessage(kSection, QStringLiteral("MsgBox19")));
  return true;
}

}  // namespace packages
