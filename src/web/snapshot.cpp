#include "web/snapshot.h"

#include <QJsonArray>

namespace {

using Terminal = ShopReadings::Terminal;

QString stateName(Terminal::State s) {
  switch (s) {
    case Terminal::State::Down: return QStringLiteral("down");
    case Terminal::State::Idle: return QStringLiteral("idle");
    case Terminal::State::Busy: return QStringLiteral("busy");
    case Terminal::State::CriticalCredit: return QStringLiteral("critical");
    case Terminal::State::SpecialScreen: return QStringLiteral("special");
  }
  return QStringLiteral("idle");
}

// The page's texts: the keys of the language files' section painel_web.
constexpr const char* kTextSection = "painel_web";
constexpr const char* kTextKeys[] = {
    "Titulo", "Entrar", "Sair", "Operador", "Senha", "Senha_Errada", "Sessao_Expirada", "Sem_Conexao",
    "Aviso_Inseguro", "Em_Uso", "Livres", "Fora_Do_Ar", "Fila_Espera", "Caixa", "Caixa_Fechado", "Conexoes",
    "Produtos", "Codigos", "Total", "Finalizadas", "Alertas", "Alerta_Credito", "Alerta_Link", "Terminais",
    "Codigo", "Cliente", "Inicio", "Duracao", "Credito", "Valor", "Nenhuma", "Atualizado"};

}  // namespace

namespace web_snapshot {

QJsonObject state(const ShopReadings& shop) {
  QJsonArray terminals, alerts;
  int busy = 0, idle = 0, down = 0;
  for (const Terminal& t : shop.terminals()) {
    const QString state = stateName(t.state);
    terminals.append(QJsonObject{{QStringLiteral("name"), t.name}, {QStringLiteral("code"), t.code},
                                 {QStringLiteral("firstName"), t.firstName}, {QStringLiteral("start"), t.start},
                                 {QStringLiteral("duration"), t.duration}, {QStringLiteral("credit"), t.credit},
                                 {QStringLiteral("amount"), t.amount}, {QStringLiteral("program"), t.program},
                                 {QStringLiteral("state"), state}});
    if (t.state == Terminal::State::Down) ++down;
    else if (t.state == Terminal::State::Idle) ++idle;
    else ++busy;
    if (t.state == Terminal::State::CriticalCredit)
      alerts.append(QJsonObject{{QStringLiteral("kind"), QStringLiteral("credit")}, {QStringLiteral("terminal"), t.name}});
  }
  for (const Terminal& t : shop.terminals())
    if (t.lostLink)
      alerts.append(QJsonObject{{QStringLiteral("kind"), QStringLiteral("link")}, {QStringLiteral("terminal"), t.name}});

  const ShopReadings::Register r = shop.cashRegister();
  QJsonArray finished;
  for (const ShopReadings::FinishedConnection& f : shop.finishedConnections())
    finished.append(QJsonObject{{QStringLiteral("terminal"), f.terminal}, {QStringLiteral("identification"), f.identification}});
  return QJsonObject{
      {QStringLiteral("terminals"), terminals},
      {QStringLiteral("counters"), QJsonObject{{QStringLiteral("busy"), busy}, {QStringLiteral("idle"), idle},
                                               {QStringLiteral("down"), down}}},
      {QStringLiteral("waiting"), shop.waitingCount()},
      {QStringLiteral("register"),
       QJsonObject{{QStringLiteral("open"), r.open}, {QStringLiteral("id"), r.id},
                   {QStringLiteral("connections"), r.connections}, {QStringLiteral("products"), r.products},
                   {QStringLiteral("codes"), r.codes}, {QStringLiteral("total"), r.total()},
                   // The same amounts as the counter writes them, for the page to show.
                   {QStringLiteral("texts"),
                    QJsonObject{{QStringLiteral("connections"), shop.moneyText(r.connections)},
                                {QStringLiteral("products"), shop.moneyText(r.products)},
                                {QStringLiteral("codes"), shop.moneyText(r.codes)},
                                {QStringLiteral("total"), shop.moneyText(r.total())}}}}},
      {QStringLiteral("finished"), finished},
      {QStringLiteral("alerts"), alerts}};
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
