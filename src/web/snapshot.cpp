#include "web/snapshot.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

using Terminal = ShopReadings::Terminal;

const char* stateName(Terminal::State s) {
  switch (s) {
    case Terminal::State::Down: return "down";
    case Terminal::State::Idle: return "idle";
    case Terminal::State::Busy: return "busy";
    case Terminal::State::CriticalCredit: return "critical";
    case Terminal::State::SpecialScreen: return "special";
  }
  return "idle";
}

// The page's texts: the keys of the language files' section painel_web.
constexpr const char* kTextSection = "painel_web";
constexpr const char* kTextKeys[] = {
    "Titulo", "Entrar", "Sair", "Operador", "Senha", "Senha_Errada", "Sessao_Expirada", "Sem_Conexao",
    "Aviso_Inseguro", "Em_Uso", "Livres", "Fora_Do_Ar", "Fila_Espera", "Caixa", "Caixa_Fechado", "Conexoes",
    "Produtos", "Codigos", "Total", "Finalizadas", "Alertas", "Alerta_Credito", "Alerta_Link", "Terminais",
    "Codigo", "Cliente", "Inicio", "Duracao", "Credito", "Valor", "Nenhuma", "Atualizado"};

QByteArray compact(const QJsonObject& o) { return QJsonDocument(o).toJson(QJsonDocument::Compact); }

// `text` as a JSON string: quoted, with the quote, the backslash and every control character
// escaped (RFC 8259). The runs between escapes are copied whole; the row is made UTF-8 once.
void appendJsonString(QString& out, const QString& text) {
  static constexpr char16_t kHex[] = u"0123456789abcdef";
  out += u'"';
  qsizetype run = 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t c = text[i].unicode();
    if (c >= 0x20 && c != u'"' && c != u'\\') continue;
    out += QStringView(text).sliced(run, i - run);
    run = i + 1;
    switch (c) {
      case u'"': out += u"\\\""; break;
      case u'\\': out += u"\\\\"; break;
      case u'\n': out += u"\\n"; break;
      case u'\r': out += u"\\r"; break;
      case u'\t': out += u"\\t"; break;
      default:
        out += u"\\u00";
        out += QChar(kHex[c >> 4]);
        out += QChar(kHex[c & 0xf]);
    }
  }
  out += QStringView(text).sliced(run);
  out += u'"';
}

// Everything but the terminals' rows: the counters and alerts they give, the waiting list, the
// register and the finished connections.
QJsonObject rest(const web_snapshot::Reading& r) {
  QJsonArray alerts, finished;
  int busy = 0, idle = 0, down = 0;
  for (const Terminal& t : r.terminals) {
    if (t.state == Terminal::State::Down) ++down;
    else if (t.state == Terminal::State::Idle) ++idle;
    else ++busy;
    if (t.state == Terminal::State::CriticalCredit)
      alerts.append(QJsonObject{{QStringLiteral("kind"), QStringLiteral("credit")}, {QStringLiteral("terminal"), t.name}});
  }
  for (const Terminal& t : r.terminals)
    if (t.lostLink)
      alerts.append(QJsonObject{{QStringLiteral("kind"), QStringLiteral("link")}, {QStringLiteral("terminal"), t.name}});
  for (const ShopReadings::FinishedConnection& f : r.finished)
    finished.append(QJsonObject{{QStringLiteral("terminal"), f.terminal}, {QStringLiteral("identification"), f.identification}});
  const ShopReadings::Register& c = r.cashRegister;
  const web_snapshot::Reading::RegisterTexts& texts = r.registerTexts;
  return QJsonObject{
      {QStringLiteral("counters"), QJsonObject{{QStringLiteral("busy"), busy}, {QStringLiteral("idle"), idle},
                                               {QStringLiteral("down"), down}}},
      {QStringLiteral("waiting"), r.waiting},
      {QStringLiteral("register"),
       QJsonObject{{QStringLiteral("open"), c.open}, {QStringLiteral("id"), c.id},
                   {QStringLiteral("connections"), c.connections}, {QStringLiteral("products"), c.products},
                   {QStringLiteral("codes"), c.codes}, {QStringLiteral("total"), c.total()},
                   // The same amounts as the counter writes them, for the page to show.
                   {QStringLiteral("texts"),
                    QJsonObject{{QStringLiteral("connections"), texts.connections},
                                {QStringLiteral("products"), texts.products},
                                {QStringLiteral("codes"), texts.codes}, {QStringLiteral("total"), texts.total}}}}},
      {QStringLiteral("finished"), finished},
      {QStringLiteral("alerts"), alerts}};
}

}  // namespace

namespace web_snapshot {

Reading read(const ShopReadings& shop) {
  Reading r;
  r.terminals = shop.terminals();
  r.cashRegister = shop.cashRegister();
  const ShopReadings::Register& c = r.cashRegister;
  r.registerTexts = {shop.moneyText(c.connections), shop.moneyText(c.products), shop.moneyText(c.codes),
                     shop.moneyText(c.total())};
  r.finished = shop.finishedConnections();
  r.waiting = shop.waitingCount();
  return r;
}

// Written by hand rather than through a QJsonObject: stations report a new program title or
// credit every second, so most rows change between readings, and a QJsonObject per row cost
// about ten times as much.
QByteArray terminalJson(const Terminal& t) {
  const std::pair<const char16_t*, const QString*> fields[] = {
      {u"name", &t.name},         {u"code", &t.code},         {u"firstName", &t.firstName},
      {u"start", &t.start},       {u"duration", &t.duration}, {u"credit", &t.credit},
      {u"amount", &t.amount},     {u"program", &t.program}};
  QString out;
  out.reserve(320);
  out += u'{';
  for (const auto& [key, value] : fields) {
    out += u'"';
    out += QStringView(key);
    out += u"\":";
    appendJsonString(out, *value);
    out += u',';
  }
  out += u"\"state\":\"";
  out += QLatin1String(stateName(t.state));
  out += u"\"}";
  return out.toUtf8();
}

QJsonObject texts(const ShopReadings& shop, bool insecure) {
  QJsonObject texts;
  for (const char* key : kTextKeys)
    texts.insert(QString::fromLatin1(key),
                 shop.text(QString::fromLatin1(kTextSection), QString::fromLatin1(key)));  // language-keys: dynamic
  return QJsonObject{{QStringLiteral("texts"), texts}, {QStringLiteral("insecure"), insecure}};
}

QStringList textKeys() {
  QStringList keys;
  for (const char* key : kTextKeys) keys << QString::fromLatin1(key);
  return keys;
}

}  // namespace web_snapshot

const QByteArray& StateDocument::update(const ShopReadings& shop) {
  web_snapshot::Reading now = web_snapshot::read(shop);
  const bool first = bytes_.isEmpty();
  if (!first && now == last_) return bytes_;
  terminalJson_.resize(now.terminals.size());
  for (size_t i = 0; i < now.terminals.size(); ++i)
    if (first || i >= last_.terminals.size() || now.terminals[i] != last_.terminals[i])
      terminalJson_[i] = web_snapshot::terminalJson(now.terminals[i]);
  // {"terminals":[rows],<the rest's members>}: the rest is never an empty object.
  QByteArray bytes = "{\"terminals\":[";
  for (size_t i = 0; i < terminalJson_.size(); ++i) {
    if (i > 0) bytes += ',';
    bytes += terminalJson_[i];
  }
  bytes += "],";
  bytes += compact(rest(now)).mid(1);
  bytes_ = std::move(bytes);
  last_ = std::move(now);
  return bytes_;
}
