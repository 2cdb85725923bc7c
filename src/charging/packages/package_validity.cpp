#include "charging/packages/package_validity.h"

#include "store/cash/stored_text.h"
#include "store/database/database.h"

namespace packages {
namespace {

constexpr int kDay = 24 * 60;
constexpr int kWeek = 7 * kDay;

int dayIndex(const QString& name, const DayNames& days) {
  for (int i = 0; i < 7; ++i)
    if (days[size_t(i)].compare(name.trimmed(), Qt::CaseInsensitive) == 0) return i;
  return -1;
}

// Minutes since Sunday 00:00; -1 when the day or the time is not understood.
int weekMinute(const QString& day, const QString& time, const DayNames& days) {
  const int d = dayIndex(day, days);
  const QTime t = QTime::fromString(time.trimmed().left(5), QStringLiteral("H:mm"));
  if (d < 0 || !t.isValid()) return -1;
  return d * kDay + t.hour() * 60 + t.minute();
}

bool given(const QString& s) { return !s.trimmed().isEmpty() && s != QStringLiteral("-"); }

QString tag(const char* name, const QString& content) {
  const QString n = QString::fromLatin1(name);
  return u'<' + n + u'>' + content + QStringLiteral("</") + n + u'>';
}

Period periodOf(const Row& r) {
  return {r.text(QStringLiteral("Nome_Pacote")), r.text(QStringLiteral("Data_I")), r.text(QStringLiteral("Hora_I")),
          r.text(QStringLiteral("Data_F")), r.text(QStringLiteral("Hora_F"))};
}

// The moment the row was sold; invalid when it was never recorded or is not understood.
QDateTime soldAt(const Row& r, const RegionalFormat& regional) {
  const auto date = stored::parseDate(r.text(QStringLiteral("Data_Venda")), regional);
  const auto time = stored::parseTime(r.text(QStringLiteral("Hora_Venda")));
  if (!date || !time) return {};
  return QDateTime(*date, *time);
}

// Past the first end after the sale. A row without a sale moment is not (expiry stamps it), nor one
// whose days are not understood (the day names of another language): it is kept, never lost.
bool expired(const Row& r, const QDateTime& now, const DayNames& days, const RegionalFormat& regional) {
  const QDateTime sold = soldAt(r, regional);
  if (!sold.isValid()) return false;
  const QDateTime end = firstEndAfter(periodOf(r), sold, days);
  // Compared as calendar date and time of day, so that a change of the clock's offset moves nothing.
  return end.isValid() && std::pair(now.date(), now.time()) >= std::pair(end.date(), end.time());
}

}  // namespace

QDateTime firstEndAfter(const Period& p, const QDateTime& sold, const DayNames& days) {
  const int end = weekMinute(p.endDay, p.endTime, days);
  if (end < 0 || weekMinute(p.startDay, p.startTime, days) < 0) return {};
  const int soldMinute = sold.time().hour() * 60 + sold.time().minute();
  const int at = (sold.date().dayOfWeek() % 7) * kDay + soldMinute;
  int ahead = (end - at + kWeek) % kWeek;
  if (ahead == 0) ahead = kWeek;  // sold as it ended: the next week's end
  const int total = soldMinute + ahead;
  return QDateTime(sold.date().addDays(total / kDay), QTime((total % kDay) / 60, total % 60));
}

bool covers(const Period& p, const QDateTime& when, const DayNames& days) {
  const int start = weekMinute(p.startDay, p.startTime, days);
  const int end = weekMinute(p.endDay, p.endTime, days);
  if (start < 0 || end < 0) return false;
  const int now = (when.date().dayOfWeek() % 7) * kDay + when.time().hour() * 60 + when.time().minute();
  const int length = end > start ? end - start : end - start + kWeek;
  return (now - start + kWeek) % kWeek < length;
}

std::optional<Period> activePackage(Database& db, const QString& customer, const QString& code, const QDateTime& now,
                                    const DayNames& days) {
  if (!given(customer) && !given(code)) return std::nullopt;
  const auto rows = db.query(QStringLiteral("Select * From Clientes_Pacotes Where (Nome=? And Nome<>'-') Or "
                                            "(Codigo_Acesso=? And Codigo_Acesso<>'-') Order By Codigo"),
                             {given(customer) ? customer : QStringLiteral("-"), given(code) ? code : QStringLiteral("-")});
  for (const Row& r : rows) {
    const Period p = periodOf(r);
    if (covers(p, now, days) && !expired(r, now, days, db.regionalFormat())) return p;
  }
  return std::nullopt;
}

QString stationFragment(const std::optional<Period>& p) {
  if (!p) return tag("despact", QStringLiteral("0"));
  return tag("despact", QStringLiteral("1")) + tag("nomepact", p->name) + tag("dpacth_i", p->startTime) +
         tag("dpactd_i", p->startDay) + tag("dpacth_f", p->endTime) + tag("dpactd_f", p->endDay);
}

int Expirar_Pacotes(Database& db, const QDateTime& now, const DayNames& days) {
  Transaction tx(db);
  db.exec(QStringLiteral("UPDATE Clientes_Pacotes Set Data_Venda=?, Hora_Venda=? "
                         "Where Coalesce(Data_Venda,'')='' Or Coalesce(Hora_Venda,'')=''"),
          {stored::date(now.date(), db.regionalFormat()), stored::time(now.time())});
  QList<qint64> ended;
  db.forEach(QStringLiteral("Select * From Clientes_Pacotes"), {}, [&](const Row& r) {
    if (expired(r, now, days, db.regionalFormat())) ended << r.integer(QStringLiteral("Codigo"));
  });
  for (qint64 key : ended) db.exec(QStringLiteral("DELETE FROM Clientes_Pacotes WHERE Codigo=?"), {key});
  tx.commit();
  return int(ended.size());
}

}  // namespace packages
