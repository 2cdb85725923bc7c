/*
 * Turns one line of a station script into a StationCommand. The first blank-separated word picks
 * the command, and the rest of the line is its argument, taken raw or split into words. Sending
 * commands produce the exact bytes to write: either the text as cp1252, or that text wrapped in
 * one element. The report command builds a run of elements from key=value words in a fixed order.
 * Bad arguments give kind Invalid with a message, and blank or '#' lines give Nothing.
 */
#include "station/station_script.h"

#include <QHash>
#include <QStringList>

#include "station_link/wire/cp1252.h"
#include "station_link/wire/elements.h"

namespace {

// The limit every expect gets; the script syntax parsed here has no way to change it.
constexpr int kDefaultExpectMs = 10000;

// Words separated by blanks; double quotes keep blanks inside a word.
QStringList words(const QString& text) {
  QStringList out;
  QString current;
  bool quoted = false, any = false;
  for (QChar c : text) {
    if (c == u'"') {
      quoted = !quoted;
      any = true;
    } else if (c == u' ' && !quoted) {
      if (any) out << current;
      current.clear();
      any = false;
    } else {
      current += c;
      any = true;
    }
  }
  if (any) out << current;
  return out;
}

struct ReportKey {
  const char* key;
  const char* tag;
};
// Sets both which keys are accepted and the order of elements in the output; the tag is the
// element name written, and some tags differ in case from their key (cod writes Cod).
constexpr ReportKey kReportKeys[] = {
    {"cod", "Cod"},   {"tcod", "tcod"}, {"hini", "hini"}, {"hdur", "hdur"}, {"tpact", "tpact"}, {"vala", "vala"},
    {"cred", "cred"}, {"pcri", "pcri"}, {"nome", "Nome"}, {"nick", "Nick"}, {"gpr", "Gpr"},     {"stus", "stus"},
    {"prog", "prog"}, {"serv", "serv"}, {"paus", "paus"}, {"rec", "rec"}};

}  // namespace

// Keys are lowercased before lookup, so NOME=x is accepted; values keep their case. A repeated key
// keeps its last value, because QHash::insert replaces. Empty arguments give empty bytes and no
// error.
QByteArray sessionReport(const QString& arguments, QString* error) {
  QHash<QString, QString> values;
  for (const QString& w : words(arguments)) {
    const qsizetype eq = w.indexOf(u'=');
    const QString key = w.left(eq).toLower();
    bool known = false;
    for (const ReportKey& k : kReportKeys) known = known || key == QLatin1String(k.key);
    // eq < 1 rejects both a word with no '=' (indexOf gives -1) and one starting with '=' (0).
    if (eq < 1 || !known) {
      if (error) *error = QStringLiteral("unknown report field: %1").arg(w);
      return {};
    }
    values.insert(key, w.mid(eq + 1));
  }
  // Order comes from the table, not the arguments: "nick=a cod=1" writes the Cod element before
  // Nick.
  QByteArray out;
  for (const ReportKey& k : kReportKeys)
    if (values.contains(QLatin1String(k.key)))
      out += wire::wrap(k.tag, cp1252::encode(values.value(QLatin1String(k.key))));
  return out;
}

StationCommand StationCommand::parse(const QString& line) {
  StationCommand c;
  const QString text = line.trimmed();
  if (text.isEmpty() || text.startsWith(u'#')) return c;
  // The verb ends at the first space, so "send  x" leaves rest as " x" with its leading blank.
  // Trailing blanks were already trimmed.
  const qsizetype space = text.indexOf(u' ');
  const QString verb = text.left(space < 0 ? text.size() : space);
  const QString rest = space < 0 ? QString() : text.mid(space + 1);
  auto element = [&c](const char* tag, const QString& content) {
    c.kind = Send;
    c.bytes = wire::wrap(tag, cp1252::encode(content));
  };
  if (verb == QStringLiteral("send")) {
    c.kind = Send;
    // Send writes the rest of the line as-is, without an element around it.
    c.bytes = cp1252::encode(rest);
  } else if (verb == QStringLiteral("report")) {
    c.kind = Send;
    c.bytes = sessionReport(rest, &c.error);
    // sessionReport sets an error only when it fails, so an empty report stays a Send with empty
    // bytes.
    if (!c.error.isEmpty()) c.kind = Invalid;
  } else if (verb == QStringLiteral("chat")) {
    element("msg", rest);
  } else if (verb == QStringLiteral("title")) {
    element("prog", rest);
  } else if (verb == QStringLiteral("version")) {
    element("rversao", rest);
  } else if (verb == QStringLiteral("rec")) {
    // A bare rec sends "Rec" as the element content.
    element("rec", rest.isEmpty() ? QStringLiteral("Rec") : rest);
  } else if (verb == QStringLiteral("wait") || verb == QStringLiteral("expect")) {
    bool ok = verb == QStringLiteral("expect");
    if (verb == QStringLiteral("wait")) {
      c.kind = Wait;
      // toInt sets ok, so "wait" with no number fails; the check below also rejects negatives, so
      // "wait -5" is Invalid.
      c.ms = rest.trimmed().toInt(&ok);
    } else {
      c.kind = Expect;
      c.ms = kDefaultExpectMs;
      c.bytes = cp1252::encode(rest);
      // Expect needs non-empty text; its limit stays at the default.
      ok = !rest.isEmpty();
    }
    if (!ok || c.ms < 0) {
      c.kind = Invalid;
      c.error = QStringLiteral("%1 needs %2").arg(verb, verb == QStringLiteral("wait") ? QStringLiteral("milliseconds")
                                                                                       : QStringLiteral("a text"));
    }
  } else if (verb == QStringLiteral("login")) {
    const QStringList w = words(rest);
    c.kind = w.isEmpty() ? Invalid : Login;
    c.code = w.value(0);
    // A missing service defaults to Internet; words after the second are ignored.
    c.service = w.value(1, QStringLiteral("Internet"));
    if (c.kind == Invalid) c.error = QStringLiteral("login needs a code");
  } else if (verb == QStringLiteral("logout")) {
    c.kind = Logout;
  } else if (verb == QStringLiteral("rate")) {
    bool ok = false;
    // A comma is accepted as the decimal sign: "rate 2,5" gives 2.5.
    c.rate = QString(rest.trimmed()).replace(u',', u'.').toDouble(&ok);
    c.kind = ok && c.rate >= 0 ? Rate : Invalid;
    if (c.kind == Invalid) c.error = QStringLiteral("rate needs an amount per hour");
  } else if (verb == QStringLiteral("tariffs")) {
    c.kind = Tariffs;
  } else if (verb == QStringLiteral("capture")) {
    c.kind = rest.trimmed() == QStringLiteral("whole") || rest.trimmed() == QStringLiteral("stall") ? Capture : Invalid;
    // whole sets on to true and stall sets it to false.
    c.on = rest.trimmed() == QStringLiteral("whole");
    if (c.kind == Invalid) c.error = QStringLiteral("capture takes whole or stall");
  } else if (verb == QStringLiteral("pings")) {
    c.kind = rest.trimmed() == QStringLiteral("on") || rest.trimmed() == QStringLiteral("off") ? Pings : Invalid;
    c.on = rest.trimmed() == QStringLiteral("on");
    if (c.kind == Invalid) c.error = QStringLiteral("pings takes on or off");
  } else if (verb == QStringLiteral("quit")) {
    c.kind = Quit;
  } else {
    c.kind = Invalid;
    c.error = QStringLiteral("unknown command: %1").arg(verb);
  }
  return c;
}
