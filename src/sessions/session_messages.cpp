/*
 * Builds the operator's session messages as plain text by joining tagged fields. Most functions
 * start from the identity header they are given and append their own tags. The disconnect message
 * instead writes its id, currency and date-pattern tags itself. Every field passes through tag,
 * and its content is put between the tags as given.
 */
#include "sessions/session_messages.h"

namespace session_message {

namespace {
// For example, tag("Cod", "ABC") gives "<Cod>ABC</Cod>", with the name read as UTF-8.
QString tag(const char* name, const QString& content) {
  const QString n = QString::fromUtf8(name);
  return u'<' + n + u'>' + content + QStringLiteral("</") + n + u'>';
}
}  // namespace

QString release(const QString& header, const Release& r) {
  QString m = header + tag("acao", QStringLiteral("Conectar")) + tag("Cod", r.code) + tag("serv", r.service) +
              tag("bloqid", QString::number(r.blockedHours));
  // A plain release sends debtReleased as 1 or 0, then the blocked block and the package fragment,
  // and ends with Transf 0. The package fragment goes out only on this path.
  if (r.transferFlag == 0) {
    m += tag("LibDeb", r.debtReleased ? QStringLiteral("1") : QStringLiteral("0")) + r.blockedBlock + r.packageFragment +
         tag("Transf", QStringLiteral("0"));
    return m;
  }
  const TransferredSession& s = r.source;
  // A transferred release always sends LibDeb 1, whatever debtReleased holds. It carries the
  // source's start, duration, service, code key, credit, pause and amount, so the target continues
  // the same session; no package fragment is added.
  m += tag("LibDeb", QStringLiteral("1")) + tag("Transf", QString::number(r.transferFlag)) + tag("THora_i", s.start) +
       tag("TDuração", s.duration) + tag("TServiço", s.service) + tag("TCod_BD", s.codeKey) + tag("TCred", s.credit) +
       tag("TPausa", s.paused) + tag("TValor_Atual", s.amount) + r.blockedBlock;
  return m;
}

QString pause(const QString& header, bool pause, bool all) {
  return header + tag("paus", pause ? QStringLiteral("Sim") : QStringLiteral("Não")) +
         (all ? tag("todos", QStringLiteral("sim")) : QString());
}

QString disconnect(const QString& currency, const QString& datePattern, int transferByte, bool all) {
  return tag("id", QStringLiteral("Ordovane")) + tag("Moeda", currency) + tag("FDataComp", datePattern) +
         tag("acao", QStringLiteral("Desconectar")) + tag("DTrans", QString::number(transferByte)) +
         (all ? tag("todos", QStringLiteral("sim")) : QString());
}

QString reconnect(const QString& header, const QString& code, int blockedHours, bool debtReleased,
                  const QString& blockedBlock) {
  return header + tag("acao", QStringLiteral("Reconectar")) + tag("Cod", code) +
         tag("bloqid", QString::number(blockedHours)) +
         tag("LibDeb", debtReleased ? QStringLiteral("1") : QStringLiteral("0")) + tag("Transf", QStringLiteral("0")) +
         blockedBlock;
}

// The empty HTerminal tag is the request; the station fills it in its answer.
QString askDuration(const QString& header) { return header + QStringLiteral("<HTerminal></HTerminal>"); }

}  // namespace session_message
