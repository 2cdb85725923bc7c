#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <optional>

// The texts of a station's data request and of the server's reply (docs/protocol.md, "Data
// requests"): pure functions, byte for byte.
namespace data_request {

// "<reqspd><Script>NAME</Script>PARAMETERS</reqspd>".
struct Request {
  QByteArray script;
  QByteArray body;  // everything between "<reqspd>" and "</reqspd>"

  // Nothing unless both "<reqspd>" … "</reqspd>" and "<Script>" … "</Script>" are there.
  static std::optional<Request> parse(const QByteArray& text);
  // A parameter's raw bytes; empty when it is missing.
  QByteArray raw(const char* tag) const;
  // A parameter as text (code page 1252 decoded).
  QString text(const char* tag) const;
};

// A code holding an apostrophe names no code: it is refused before the database is asked.
inline bool refusedCode(const QString& code) { return code.contains(u'\''); }

// The answer of a request refused as a whole: the failure reply of the operations that change
// rows (InserirLog, Atualizar, Deletar), nothing for the others.
QByteArray refusal(const QByteArray& script);

// "<reqspd><Script>NAME</Script>" + parameters + "</reqspd>": what a station sends.
QByteArray request(const QByteArray& script, const QByteArray& parameters = {});

// "<resppd><Script>NAME</Script>" + results + "</resppd>".
QByteArray reply(const QByteArray& script, const QByteArray& results);

// The customer data of a positive ValidarCodigo answer.
struct CustomerData {
  QString name, nick, group, discount, type, url, credit;
  int ide = 0;
};
QByteArray customerData(const CustomerData& c);

// ValidarCodigo's reply: result (an outcome word or the customer data) and the menu size
// written as an unsigned 8-bit number.
QByteArray validationReply(const QByteArray& result, int menuSize);

// "<adate>" + date in `pattern` + " " + "hh:mm:ss" + " " + "</adate>": the clock element.
QByteArray clockElement(const QDateTime& now, const QString& datePattern);

// One mileage rule of InfoMilhagem.
struct MileageRule {
  QString name, time, validity, discount;
};
QByteArray mileageRule(const MileageRule& r);

// The accumulated time of InfoMilhagem: hours (at least two digits), minutes and seconds,
// "hh:mm:ss"; 100 hours and more keep every digit ("123:04:05"). Negative counts as 0.
QString accumulatedTime(qint64 seconds);

}  // namespace data_request
