#include "store/cash/stored_text.h"

#include <QStringList>

#include "store/config/ini_file.h"

namespace stored {

QString date(const QDate& d, const RegionalFormat& regional) {
  return d.toString(regional.dayFirst ? QStringLiteral("dd/MM/yyyy") : QStringLiteral("MM/dd/yyyy"));
}

std::optional<QDate> parseDate(const QString& text, const RegionalFormat& regional) {
  const QStringList parts = text.trimmed().split(u'/');
  if (parts.size() != 3) return std::nullopt;
  bool okA = false, okB = false, okY = false;
  const int a = parts[0].trimmed().toInt(&okA);
  const int b = parts[1].trimmed().toInt(&okB);
  const int y = parts[2].trimmed().toInt(&okY);
  if (!okA || !okB || !okY || parts[2].trimmed().size() != 4) return std::nullopt;
  const QDate d = regional.dayFirst ? QDate(y, b, a) : QDate(y, a, b);
  if (!d.isValid()) return std::nullopt;
  return d;
}

QString time(const QTime& t) { return t.toString(QStringLiteral("HH:mm:ss")); }

std::optional<QTime> parseTime(const QString& text) {
  const QString t = text.trimmed();
  QTime parsed = QTime::fromString(t, QStringLiteral("HH:mm:ss"));
  if (!parsed.isValid()) parsed = QTime::fromString(t, QStringLiteral("HH:mm"));
  if (!parsed.isValid()) return std::nullopt;
  return parsed;
}

RegionalFormat regionalFromConfig(const QString& configIni) {
  RegionalFormat r;
  const QString decimal = LerINI(configIni, QStringLiteral("Digitos"), QStringLiteral("Decimal"));
  const QString grouping = LerINI(configIni, QStringLiteral("Digitos"), QStringLiteral("Agrupamento"));
  const QString pattern = LerINI(configIni, QStringLiteral("FormatoData"), QStringLiteral("Completo"));
  if (decimal.size() == 1) r.decimal = decimal.at(0);
  if (grouping.size() == 1) r.grouping = grouping.at(0);
  if (!pattern.isEmpty()) r.dayFirst = !pattern.trimmed().startsWith(QStringLiteral("mm"), Qt::CaseInsensitive);
  return r;
}

}  // namespace stored
