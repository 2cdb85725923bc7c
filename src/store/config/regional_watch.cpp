#include "store/config/regional_watch.h"

#include "store/database/regional_rewrite.h"

#include "store/config/settings.h"

namespace {
const QString kDigits = QStringLiteral("Digitos");
const QString kDecimal = QStringLiteral("Decimal");
const QString kGrouping = QStringLiteral("Agrupamento");
const QString kDateFormat = QStringLiteral("FormatoData");
const QString kFullPattern = QStringLiteral("Completo");

QChar firstChar(const QString& s, QChar fallback) { return s.isEmpty() ? fallback : s.at(0); }
}  // namespace

RegionalFormat regionalFormatOf(const QLocale& locale) {
  RegionalFormat f;
  f.decimal = firstChar(locale.decimalPoint(), u'.');
  f.grouping = firstChar(locale.groupSeparator(), u',');
  const QString shortDate = locale.dateFormat(QLocale::ShortFormat);
  const qsizetype day = shortDate.indexOf(u'd', 0, Qt::CaseInsensitive);
  const qsizetype month = shortDate.indexOf(u'M');
  f.dayFirst = day >= 0 && (month < 0 || day < month);
  return f;
}

RegionalFormat Verificar_Config_Regional(const Settings& settings, const QLocale& locale,
                                         const RegionalRewrite& rewrite) {
  const RegionalFormat now = regionalFormatOf(locale);
  const QString storedDecimal = settings.read(kDigits, kDecimal);
  const QString storedGrouping = settings.read(kDigits, kGrouping);
  const QString storedPattern = settings.read(kDateFormat, kFullPattern);

  RegionalChange change;
  if (storedDecimal.size() == 1 && storedDecimal[0] != now.decimal) {
    change.decimalChanged = true;
    change.oldDecimal = storedDecimal[0];
    change.newDecimal = now.decimal;
  }
  if (storedGrouping.size() == 1 && storedGrouping[0] != now.grouping) {
    change.groupingChanged = true;
    change.oldGrouping = storedGrouping[0];
    change.newGrouping = now.grouping;
  }
  RegionalFormat swapped = now;
  swapped.dayFirst = !now.dayFirst;
  change.dateOrderChanged = storedPattern.compare(swapped.fullDatePattern(), Qt::CaseInsensitive) == 0;

  if (change.any()) {
    if (rewrite) rewrite(change);
    if (change.decimalChanged || change.groupingChanged) {
      const QString credit = settings.quickCodeCredit();
      if (!credit.isEmpty())
        settings.write(QStringLiteral("Codigo Rapido"), QStringLiteral("Valor Disp"), rewriteMoneyText(credit, change));
    }
  }
  if (storedDecimal != QString(now.decimal)) settings.write(kDigits, kDecimal, QString(now.decimal));
  if (storedGrouping != QString(now.grouping)) settings.write(kDigits, kGrouping, QString(now.grouping));
  if (storedPattern != now.fullDatePattern()) settings.write(kDateFormat, kFullPattern, now.fullDatePattern());
  return now;
}
