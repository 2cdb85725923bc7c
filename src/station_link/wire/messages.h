#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QTime>
#include <optional>

// The server's own messages to a station, built byte for byte (docs/protocol.md).
namespace wire {

// What every station is told about the shop's conventions.
struct ShopConventions {
  QString decimal = QStringLiteral(",");      // the decimal separator
  QString grouping = QStringLiteral(".");     // the digit-grouping separator
  QString currency = QStringLiteral("R$");    // [Moeda] Simbolo
  QString datePattern = QStringLiteral("dd/mm/yyyy");  // the full date pattern
};

struct Greeting {
  QString languageFile;         // e.g. "Portuguese.tcl"
  ShopConventions conventions;
  std::optional<QDateTime> now;  // empty when [NTP] Desativado is "1": no date element
  QString stationNumber;         // see stationNumber()
};

QByteArray greeting(const Greeting& g);

// "<id>Ordovane</id>…</FDataComp>": the header that opens every operator message.
QByteArray identityHeader(const ShopConventions& c);

// "<p></p><trt>" + limit + "<\trt>" (the closing tag is written with a backslash).
QByteArray ping(int answerLimit);

// The last three characters of the terminal name, formatted "#00" when they are a number,
// sent as they are otherwise ("SALA007" -> "07", "SALA123" -> "123").
QString stationNumber(const QString& terminalName);

// A date written with a pattern of day, month and year letters ("dd/mm/yyyy", "mm/dd/yyyy").
QString formatDate(const QDate& date, const QString& pattern);

}  // namespace wire
