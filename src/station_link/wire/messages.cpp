/*
 * Builds the server's greeting, operator header and ping as text, and encodes each to code page
 * 1252 only once it is fully assembled.
 */
#include "station_link/wire/messages.h"

#include "station_link/wire/cp1252.h"

namespace wire {

QString formatDate(const QDate& date, const QString& pattern) {
  QString qtPattern = pattern;
  // Every lowercase m becomes Qt's month letter, so "dd/mm/yyyy" turns into "dd/MM/yyyy".
  qtPattern.replace(u'm', u'M');
  return date.toString(qtPattern);
}

QString stationNumber(const QString& terminalName) {
  const QString last = terminalName.right(3);
  bool numeric = false;
  const int n = last.trimmed().toInt(&numeric);
  // Width 2 is only a minimum, and a negative number keeps its sign unpadded: "A-12" gives -12,
  // sent as "-12". "PC-5" ends in "C-5", which is not a number and is sent unchanged.
  if (!numeric) return last;
  return n < 0 ? QString::number(n) : QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

QByteArray greeting(const Greeting& g) {
  const ShopConventions& c = g.conventions;
  QString text = QStringLiteral("<id>Adm</id><verpi>1</verpi><idioma>") + g.languageFile +
                 QStringLiteral("</idioma><simbd>") + c.decimal + QStringLiteral("</simbd><simba>") + c.grouping;
  // Without a time the date element is left out entirely. With one, a space joins date and time,
  // and another space comes before the closing tag.
  if (g.now)
    text += QStringLiteral("</simba><adate>") + formatDate(g.now->date(), c.datePattern) + u' ' +
            g.now->time().toString(QStringLiteral("hh:mm:ss")) + QStringLiteral(" </adate><Moeda>");
  else
    text += QStringLiteral("</simba><Moeda>");
  text += c.currency + QStringLiteral("</Moeda><FDataComp>") + c.datePattern + QStringLiteral("</FDataComp>") +
          QStringLiteral("<numid>") + g.stationNumber + QStringLiteral("</numid>");
  return cp1252::encode(text);
}

QByteArray identityHeader(const ShopConventions& c) {
  return cp1252::encode(QStringLiteral("<id>Ordovane</id><simbd>") + c.decimal + QStringLiteral("</simbd><simba>") +
                        c.grouping + QStringLiteral("</simba><Moeda>") + c.currency +
                        QStringLiteral("</Moeda><FDataComp>") + c.datePattern + QStringLiteral("</FDataComp>"));
}

QByteArray ping(int answerLimit) { return "<p></p><trt>" + QByteArray::number(answerLimit) + "<\\trt>"; }

}  // namespace wire
