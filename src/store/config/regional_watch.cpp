/*
 * Keeps stored conventions in step with the system locale at start-up. regionalFormatOf reads the
 * locale's decimal character, grouping character and date order. conventionsInConfig reads which
 * conventions config.ini says its texts use. Verificar_Config_Regional passes that record and the
 * locale's format to the database rewrite first. Only then does followRegionalFormatInConfig
 * convert the quick-code credit and move the three keys to the locale's values in one write.
 */
#include "store/config/regional_watch.h"

#include "store/database/regional_rewrite.h"

#include "store/config/ini_file.h"
#include "store/config/settings.h"

namespace {
const QString kDigits = QStringLiteral("Digitos");
const QString kDecimal = QStringLiteral("Decimal");
const QString kGrouping = QStringLiteral("Agrupamento");
const QString kDateFormat = QStringLiteral("FormatoData");
const QString kFullPattern = QStringLiteral("Completo");

// An empty locale separator gives the fallback, and a longer one keeps only its first character.
QChar firstChar(const QString& s, QChar fallback) { return s.isEmpty() ? fallback : s.at(0); }
}  // namespace

RegionalFormat regionalFormatOf(const QLocale& locale) {
  RegionalFormat f;
  f.decimal = firstChar(locale.decimalPoint(), u'.');
  f.grouping = firstChar(locale.groupSeparator(), u',');
  const QString shortDate = locale.dateFormat(QLocale::ShortFormat);
  // The day is searched for in either case but the month only as 'M', because lowercase 'm' is
  // minutes in Qt patterns. For "dd/MM/yyyy", day 0 is before month 3, so the day comes first; for
  // "M/d/yy", day 2 is after month 0, so the month comes first. A pattern with no 'd' at all
  // counts as month first.
  const qsizetype day = shortDate.indexOf(u'd', 0, Qt::CaseInsensitive);
  const qsizetype month = shortDate.indexOf(u'M');
  f.dayFirst = day >= 0 && (month < 0 || day < month);
  return f;
}

RecordedConventions conventionsInConfig(const QString& configIni) {
  const QString decimal = LerINI(configIni, kDigits, kDecimal);
  const QString grouping = LerINI(configIni, kDigits, kGrouping);
  RecordedConventions c;
  // Only a value of exactly one character is recorded. An empty or longer value leaves that part
  // unknown, and changeBetween then treats it as already in the locale's conventions.
  if (decimal.size() == 1) c.decimal = decimal[0];
  if (grouping.size() == 1) c.grouping = grouping[0];
  c.dayFirst = dayFirstOfPattern(LerINI(configIni, kDateFormat, kFullPattern));
  return c;
}

bool followRegionalFormatInConfig(const QString& configIni, const RegionalFormat& now) {
  const RegionalChange change = changeBetween(conventionsInConfig(configIni), now);
  QList<ini::Entry> entries;
  // The credit is rewritten only when a money character changed. It goes into the same entry list
  // as the keys, so the file never records new keys next to an old-format credit.
  if (change.decimalChanged || change.groupingChanged) {
    const QString credit = LerINI(configIni, QStringLiteral("Codigo Rapido"), QStringLiteral("Valor Disp"));
    if (!credit.isEmpty()) entries.append({QStringLiteral("Codigo Rapido"), QStringLiteral("Valor Disp"), rewriteMoneyText(credit, change)});
  }
  // Each key is compared with what is already there, so a file already in step gets no entries and
  // is not rewritten at all.
  if (LerINI(configIni, kDigits, kDecimal) != QString(now.decimal)) entries.append({kDigits, kDecimal, QString(now.decimal)});
  if (LerINI(configIni, kDigits, kGrouping) != QString(now.grouping)) entries.append({kDigits, kGrouping, QString(now.grouping)});
  if (LerINI(configIni, kDateFormat, kFullPattern) != now.fullDatePattern())
    entries.append({kDateFormat, kFullPattern, now.fullDatePattern()});
  return entries.isEmpty() || ini::writeEntries(configIni, entries);
}

RegionalFormat Verificar_Config_Regional(const Settings& settings, const QLocale& locale,
                                         const RegionalRewrite& rewrite) {
  const RegionalFormat now = regionalFormatOf(locale);
  const QString configIni = settings.shop().configIni();
  // The database first, with its own record in the same transaction: a crash after it leaves
  // the old keys here, and the next start finds the database already in `now`.
  if (rewrite) rewrite(conventionsInConfig(configIni), now);
  // A file that cannot be written keeps its old keys with the old credit: the next start
  // converts both again, from the same record.
  followRegionalFormatInConfig(configIni, now);
  return now;
}
