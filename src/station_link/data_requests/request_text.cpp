/*
 * Builds and reads the byte texts of the data-request exchange. Request::parse finds the reqspd
 * body and the Script name inside it, and raw/text later read parameters from that stored body.
 * The free functions build replies by wrapping elements and joining them, and every QString is
 * encoded to code page 1252 before it is wrapped. Nothing here keeps state, so the calls may come
 * in any order.
 */
#include "station_link/data_requests/request_text.h"

#include <algorithm>

#include "charging/pricing/time_text.h"
#include "station_link/wire/cp1252.h"
#include "station_link/wire/elements.h"
#include "station_link/wire/messages.h"

namespace data_request {

// Script is searched only inside the body, so a Script element outside reqspd does not count; the
// stored body still contains the Script element itself.
std::optional<Request> Request::parse(const QByteArray& text) {
  const auto body = wire::element(text, "reqspd");
  if (!body) return std::nullopt;
  const auto script = wire::element(*body, "Script");
  if (!script) return std::nullopt;
  return Request{*script, *body};
}

QByteArray Request::raw(const char* tag) const { return wire::element(body, tag).value_or(QByteArray()); }

QString Request::text(const char* tag) const { return cp1252::decode(raw(tag)); }

QByteArray request(const QByteArray& script, const QByteArray& parameters) {
  return "<reqspd>" + wire::wrap("Script", script) + parameters + "</reqspd>";
}

QByteArray reply(const QByteArray& script, const QByteArray& results) {
  return "<resppd>" + wire::wrap("Script", script) + results + "</resppd>";
}

QByteArray refusal(const QByteArray& script) {
  // The three row-changing scripts get a zero count (InserirLog also a Null key); any other script
  // gets an empty array.
  if (script == "InserirLog") return reply(script, "<Insert>0</Insert><ACod>Null</ACod>");
  if (script == "Atualizar") return reply(script, "<Update>0</Update>");
  if (script == "Deletar") return reply(script, "<Delete>0</Delete>");
  return {};
}

QByteArray customerData(const CustomerData& c) {
  auto e = [](const char* tag, const QString& value) { return wire::wrap(tag, cp1252::encode(value)); };
  return e("No", c.name) + e("Ni", c.nick) + e("Gru", c.group) + e("Des", c.discount) + e("Ti", c.type) +
         e("Url", c.url) + e("Cre", c.credit) + e("Ide", QString::number(c.ide));
}

QByteArray validationReply(const QByteArray& result, int menuSize) {
  // The clamp keeps the menu size in the unsigned 8-bit range: 300 is written "255" and -4 is
  // written "0".
  return reply("ValidarCodigo",
               wire::wrap("CodAcesso", result) + wire::wrap("CardOnline", QByteArray::number(std::clamp(menuSize, 0, 255))));
}

QByteArray clockElement(const QDateTime& now, const QString& datePattern) {
  // The space before "</adate>" belongs to the wire format.
  return cp1252::encode(QStringLiteral("<adate>") + wire::formatDate(now.date(), datePattern) + u' ' +
                        now.time().toString(QStringLiteral("hh:mm:ss")) + QStringLiteral(" </adate>"));
}

QByteArray mileageRule(const MileageRule& r) {
  auto e = [](const char* tag, const QString& value) { return wire::wrap(tag, cp1252::encode(value)); };
  return wire::wrap("indm", e("NomeM", r.name) + e("TempoM", r.time) + e("DataM", r.validity) + e("DesM", r.discount));
}

// A negative count is raised to 0 before the conversion, so -5 is formatted as time_text::of(0.0).
QString accumulatedTime(qint64 seconds) { return time_text::of(double(std::max<qint64>(0, seconds))); }

}  // namespace data_request
