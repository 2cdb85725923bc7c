/*
 * Builds tariff file names from the texts of the language in use and the date-order setting.
 * fromLanguage fills the service and day names once, then weekdayFile, dateFile and backupFile
 * compose names from them, so a change of language changes which files are looked for.
 */
#include "charging/tariffs/tariff_names.h"

#include "store/language/language_file.h"

TariffNames TariffNames::fromLanguage(const Language& language, bool dayFirst) {
  TariffNames n;
  const QString s = QStringLiteral("Funcoes");
  n.services = {language.text(s, QStringLiteral("String22")), language.text(s, QStringLiteral("String23")),
                language.text(s, QStringLiteral("String24")), language.text(s, QStringLiteral("String25"))};
  // String7 fills index 0, the slot dayIndex gives to Sunday, and String1 to String6 fill indexes
  // 1 to 6.
  n.days = {language.text(s, QStringLiteral("String7")), language.text(s, QStringLiteral("String1")),
            language.text(s, QStringLiteral("String2")), language.text(s, QStringLiteral("String3")),
            language.text(s, QStringLiteral("String4")), language.text(s, QStringLiteral("String5")),
            language.text(s, QStringLiteral("String6"))};
  n.dayFirst = dayFirst;
  return n;
}

int TariffNames::serviceIndex(const QString& name) const {
  for (int i = 0; i < kServices; ++i)
    if (services[size_t(i)].compare(name, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

QString TariffNames::weekdayFile(const QString& service, const QString& dayName) {
  return QStringLiteral("T_") + service + u'_' + dayName + QStringLiteral(".dat");
}

QString TariffNames::dateText(const QDate& date) const {
  // Follows dayFirst, so a dated file written under one order is not found under the other.
  return date.toString(dayFirst ? QStringLiteral("dd-MM-yyyy") : QStringLiteral("MM-dd-yyyy"));
}

QString TariffNames::dateFile(const QString& service, const QDate& date) const {
  return weekdayFile(service, dateText(date));
}

QString TariffNames::backupFile(const QString& fileName) {
  QString f = fileName;
  // The ".dat" test ignores case; "T_A_B.dat" becomes "T_A_BB.dat", and a name without ".dat" just
  // gets "B.dat" appended.
  if (f.endsWith(QStringLiteral(".dat"), Qt::CaseInsensitive)) f.chop(4);
  return f + QStringLiteral("B.dat");
}
