#include "charging/packages/package_validity.h"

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

}  // namespace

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
    Period p{r.text(QStringLiteral("Nome_Pacote")), r.text(QStringLiteral("Data_I")), r.text(QStringLiteral("Hora_I")),
             r.text(QStringLiteral("Data_F")), r.text(QStringLiteral("Hora_F"))};
    if (covers(p, now, days)) return p;
  }
  return std::nullopt;
}

QString stationFragment(const std::optional<Period>& p) {
  if (!p) return tag("despact", QStringLiteral("0"));
  return tag("despact", QStringLiteral("1")) + tag("nomepact", p->name) + tag("dpacth_i", p->startTime) +
         tag("dpactd_i", p->startDay) + tag("dpacth_f", p->endTime) + tag("dpactd_f", p->endDay);
}

}  // namespace packages
