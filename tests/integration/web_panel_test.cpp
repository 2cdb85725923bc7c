/*
 * Exercises the web panel's HTTP interface against the in-process server core through a plain HTTP
 * client. It covers who may sign in and the delays after failures, the session cookie and idle
 * expiry, the bearer-protected metrics with their round-trip histogram, the state JSON and its
 * headers, how quickly the register takings follow writes, and the refusal of changing methods.
 * SetUp builds ServerReadings, then WebPanel, then HttpClient. The panel reads from the readings,
 * and the client needs the port the panel got. The shared client keeps the session cookie from a
 * successful sign-in, as later requests on it succeed.
 */
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QElapsedTimer>
#include <algorithm>
#include <functional>

#include "station_link_fixture.h"
#include "store/database/database.h"
#include "store/cash/cash_register.h"
#include "store/operators/operator_files.h"
#include "store/operators/operator_session.h"
#include "store/products/product_sale.h"
#include "support/http_client.h"
#include "support/product_fixture.h"
#include "web/server_readings.h"
#include "web/web_panel.h"

namespace {

// The raw bearer token sent by the tests. The panel is given only its hash.
const QString kToken = QStringLiteral("token-de-teste-0123456789");

// The real server core with three registered terminals, an administrator "dono" and a counter
// operator "balcao", and the web page on a free loopback port.
class WebPanelTest : public StationLinkFixture {
 protected:
  // Operators are saved before the panel starts, so sign-in can find them. The third argument
  // marks "dono" as administrator and "balcao" as not.
  void SetUp() override {
    StationLinkFixture::SetUp();
    startServer();
    ASSERT_TRUE(server->operators().files().save(QStringLiteral("dono"), QStringLiteral("segredo"), true));
    ASSERT_TRUE(server->operators().files().save(QStringLiteral("balcao"), QStringLiteral("balcao1"), false));
    readings = std::make_unique<ServerReadings>(*server);
    WebPanelSettings settings;
    settings.port = freePort();
    // Only the token's hash reaches the panel's settings.
    settings.metricsTokenHash = metrics_token::hash(kToken);
    panel = std::make_unique<WebPanel>(*readings, clock, settings);
    QString why;
    ASSERT_TRUE(panel->start(&why)) << why.toStdString();
    http = std::make_unique<HttpClient>(QStringLiteral("http://127.0.0.1:%1").arg(panel->port()));
  }

  // Posts the name and password as JSON to /api/signin. A second client can be passed to sign in
  // apart from the shared one.
  HttpClient::Response signIn(const QString& name, const QString& password, HttpClient* client = nullptr) {
    const QJsonObject o{{QStringLiteral("name"), name}, {QStringLiteral("password"), password}};
    return (client ? *client : *http).postJson(QStringLiteral("/api/signin"), QJsonDocument(o).toJson());
  }
  // A non-200 reply is recorded as a failure, but the body is still parsed. A body that is not a
  // JSON object gives an empty object.
  QJsonObject state() {
    const HttpClient::Response r = http->get(QStringLiteral("/api/state"));
    EXPECT_EQ(r.status, 200) << r.body.toStdString();
    return QJsonDocument::fromJson(r.body).object();
  }
  // Rows follow the terminals array, so row 1 is the second terminal, Terminal002.
  QJsonObject terminal(const QJsonObject& s, int row) { return s.value(QStringLiteral("terminals")).toArray().at(row).toObject(); }

  std::unique_ptr<ServerReadings> readings;
  std::unique_ptr<WebPanel> panel;
  std::unique_ptr<HttpClient> http;
};

// Three failures happen in a row: a wrong password, a non-administrator and an unknown name. The
// non-administrator counts as a failure like the others.
TEST_F(WebPanelTest, OnlyAnAdministratorSignsInAndRepeatedFailuresAreDelayed) {
  EXPECT_EQ(http->get(QStringLiteral("/api/state")).status, 401);
  EXPECT_EQ(signIn(QStringLiteral("dono"), QStringLiteral("errada")).status, 401);
  EXPECT_EQ(signIn(QStringLiteral("balcao"), QStringLiteral("balcao1")).status, 401);  // not an administrator
  EXPECT_EQ(http->get(QStringLiteral("/api/state")).status, 401);
  const HttpClient::Response third = signIn(QStringLiteral("ninguem"), QStringLiteral("x"));
  EXPECT_EQ(third.status, 401);
  // Even the third failure is answered at once. Only the attempt after it waits.
  EXPECT_LT(third.elapsedMs, 900);  // the first failures cost nothing

  // From the third failure on, the next attempt waits, even with the right password.
  const HttpClient::Response delayed = signIn(QStringLiteral("dono"), QStringLiteral("segredo"));
  EXPECT_EQ(delayed.status, 200);
  EXPECT_GE(delayed.elapsedMs, 950);
  EXPECT_FALSE(delayed.body.contains("segredo"));

  // The cookie must be out of script reach and same-site only. It carries no Secure flag because
  // the page is served over plain HTTP.
  const QByteArray cookie = delayed.header("Set-Cookie");
  EXPECT_TRUE(cookie.startsWith("cronoleta_sessao=")) << cookie.toStdString();
  EXPECT_TRUE(cookie.contains("HttpOnly"));
  EXPECT_TRUE(cookie.contains("SameSite=Strict"));
  EXPECT_FALSE(cookie.contains("Secure"));  // plain HTTP
  EXPECT_EQ(http->get(QStringLiteral("/api/state")).status, 200);

  // A success forgets the failures.
  HttpClient other(QStringLiteral("http://127.0.0.1:%1").arg(panel->port()));
  // The failure after the success comes from another client and is not delayed, so the earlier
  // count was cleared.
  EXPECT_LT(signIn(QStringLiteral("dono"), QStringLiteral("errada"), &other).elapsedMs, 900);
}

// Each request within the idle limit renews the session. Two advances of the limit minus 60 s
// therefore pass, and only a full limit without use ends it.
TEST_F(WebPanelTest, SessionsExpireWhenUnusedAndEndOnSignOut) {
  ASSERT_EQ(signIn(QStringLiteral("dono"), QStringLiteral("segredo")).status, 200);
  clock.advanceMs(WebAccess::kIdleLimitMs - 60000);
  EXPECT_EQ(http->get(QStringLiteral("/api/state")).status, 200);  // a use renews it
  clock.advanceMs(WebAccess::kIdleLimitMs - 60000);
  EXPECT_EQ(http->get(QStringLiteral("/api/state")).status, 200);
  clock.advanceMs(WebAccess::kIdleLimitMs);
  EXPECT_EQ(http->get(QStringLiteral("/api/state")).status, 401);

  ASSERT_EQ(signIn(QStringLiteral("dono"), QStringLiteral("segredo")).status, 200);
  // Sign-out answers 204 with no body, and the cookie stops working at once.
  EXPECT_EQ(http->request("POST", QStringLiteral("/api/signout")).status, 204);
  EXPECT_EQ(http->get(QStringLiteral("/api/state")).status, 401);
}

TEST_F(WebPanelTest, MetricsNeedTheBearerToken) {
  StationProcess station(port, QStringLiteral("127.0.0.11"));
  ASSERT_TRUE(station.waitFor(QStringLiteral("station=01"))) << station.output().toStdString();
  station.command(QStringLiteral("report cod=000000000001 tcod=I hini=09:00:00 hdur=00:10:00 nome=\"Ana\" stus=C"));
  // Waits until the readings count the started session, so the metrics include it.
  ASSERT_TRUE(waitUntil([&] { return readings->sessionsStarted() == 1; }));

  EXPECT_EQ(http->get(QStringLiteral("/metrics")).status, 401);
  // A wrong token is refused the same way as no token.
  EXPECT_EQ(http->get(QStringLiteral("/metrics"), {{"Authorization", "Bearer outro-token"}}).status, 401);
  const HttpClient::Response r = http->get(QStringLiteral("/metrics"), {{"Authorization", "Bearer " + kToken.toLatin1()}});
  ASSERT_EQ(r.status, 200);
  // The metrics use the text exposition format, version 0.0.4.
  EXPECT_TRUE(r.header("Content-Type").startsWith("text/plain; version=0.0.4"));
  // Of the three terminals, one is busy and two are down, with one station connected.
  for (const char* line : {"cronoleta_terminals{state=\"busy\"} 1", "cronoleta_terminals{state=\"down\"} 2",
                           "cronoleta_connected_stations 1", "cronoleta_sessions_started_total 1"})
    EXPECT_TRUE(r.body.contains(line)) << line << "\n" << r.body.toStdString();
  EXPECT_FALSE(r.body.contains(kToken.toLatin1()));
}

// Every data request a station sends and the server answers is one observation of the round-trip
// histogram: the buckets are cumulative, +Inf and _count are the number of answered requests.
TEST_F(WebPanelTest, MetricsCountTheRoundTripOfEveryDataRequest) {
  StationProcess station(port, QStringLiteral("127.0.0.11"));
  ASSERT_TRUE(station.waitFor(QStringLiteral("station=01"))) << station.output().toStdString();
  // Each unknown code is refused, and the loop waits for the i-th refusal before sending again.
  // Each request is therefore answered, giving exactly kRequests observations.
  constexpr int kRequests = 5;
  for (int i = 1; i <= kRequests; ++i) {
    station.command(QStringLiteral("login 000000000099"));
    ASSERT_TRUE(waitUntil([&] { return station.output().count(QStringLiteral("login refused")) == i; }))
        << station.output().toStdString();
  }
  const HttpClient::Response r = http->get(QStringLiteral("/metrics"), {{"Authorization", "Bearer " + kToken.toLatin1()}});
  ASSERT_EQ(r.status, 200);
  EXPECT_TRUE(r.body.contains("# TYPE cronoleta_data_request_seconds histogram\n")) << r.body.toStdString();
  std::vector<qint64> buckets;
  double sum = -1;
  qint64 count = -1;
  // Only "name value" lines have two space-separated parts. "# TYPE" lines have more and are
  // skipped, and bucket labels contain no spaces.
  for (const QByteArray& line : r.body.split('\n')) {
    const QList<QByteArray> parts = line.split(' ');
    if (parts.size() != 2) continue;
    if (parts[0].startsWith("cronoleta_data_request_seconds_bucket{le=")) buckets.push_back(parts[1].toLongLong());
    if (parts[0] == "cronoleta_data_request_seconds_sum") sum = parts[1].toDouble();
    if (parts[0] == "cronoleta_data_request_seconds_count") count = parts[1].toLongLong();
  }
  // One bucket per bound, plus the +Inf bucket.
  ASSERT_EQ(buckets.size(), RoundTripHistogram::kBounds.size() + 1);
  EXPECT_TRUE(r.body.contains("cronoleta_data_request_seconds_bucket{le=\"+Inf\"} " + QByteArray::number(kRequests)))
      << r.body.toStdString();
  EXPECT_EQ(count, kRequests);
  // Buckets are cumulative, so their counts never decrease along the list.
  EXPECT_TRUE(std::is_sorted(buckets.begin(), buckets.end()));
  // The second-to-last entry is the bucket for the largest finite bound.
  EXPECT_GT(buckets[buckets.size() - 2], 0);  // answering a refused code takes well under a second
  EXPECT_GT(sum, 0.0);
  // A sum under kRequests seconds means the average round trip was under one second.
  EXPECT_LT(sum, double(kRequests));
}

TEST_F(WebPanelTest, StateShowsStationsAsTextAndTheTakings) {
  ASSERT_EQ(signIn(QStringLiteral("dono"), QStringLiteral("segredo")).status, 200);
  // The second station address becomes station 02, which is terminal row 1.
  StationProcess station(port, QStringLiteral("127.0.0.12"));
  ASSERT_TRUE(station.waitFor(QStringLiteral("station=02"))) << station.output().toStdString();
  station.command(QStringLiteral("report cod=000000000002 tcod=I hini=09:00:00 hdur=00:10:00 "
                                 "nome=\"<script>alert(1)</script>\" stus=C"));
  QJsonObject s;
  ASSERT_TRUE(waitUntil([&] {
    s = state();
    return terminal(s, 1).value(QStringLiteral("state")).toString() == QStringLiteral("busy");
  })) << QJsonDocument(s).toJson().toStdString();
  const QJsonObject t = terminal(s, 1);
  EXPECT_EQ(t.value(QStringLiteral("name")).toString(), QStringLiteral("Terminal002"));
  // The name comes back unchanged as a JSON string. Turning it into text is left to the page.
  EXPECT_EQ(t.value(QStringLiteral("firstName")).toString(), QStringLiteral("<script>alert(1)</script>"));
  EXPECT_EQ(t.value(QStringLiteral("code")).toString(), QStringLiteral("000000000002"));
  EXPECT_EQ(t.value(QStringLiteral("start")).toString(), QStringLiteral("09:00:00"));
  const QJsonObject counters = s.value(QStringLiteral("counters")).toObject();
  EXPECT_EQ(counters.value(QStringLiteral("busy")).toInt(), 1);
  EXPECT_EQ(counters.value(QStringLiteral("down")).toInt(), 2);

  // Every response: JSON as JSON, the strict policy, no sniffing.
  const HttpClient::Response r = http->get(QStringLiteral("/api/state"));
  EXPECT_EQ(r.header("Content-Type"), "application/json; charset=utf-8");
  // A path with no page also gets the headers, so they hold for every response.
  for (const QString& path : {QStringLiteral("/"), QStringLiteral("/app.js"), QStringLiteral("/api/state"), QStringLiteral("/nada")}) {
    const HttpClient::Response any = http->get(path);
    EXPECT_TRUE(any.header("Content-Security-Policy").startsWith("default-src 'none'; script-src 'self'")) << path.toStdString();
    EXPECT_EQ(any.header("X-Content-Type-Options"), "nosniff");
  }

  // The shop hides its codes: the page does too.
  config(QStringLiteral("Codigo_Acesso"), QStringLiteral("Ocultar"), QStringLiteral("1"));
  // Once the shop hides codes, the code reads "******".
  ASSERT_TRUE(waitUntil([&] { return terminal(state(), 1).value(QStringLiteral("code")).toString() == QStringLiteral("******"); }));

  // Takings move after a sale paid in the open register.
  CashRegister& cash = server->cash();
  if (!cash.Caixa_Aberto_Atual()) cash.Abrir_Caixa();
  const qint64 id = cash.current();
  // The sale is written straight into the table, with the open register as both sale and payment
  // register. The amount '12,50' appears as 12.5.
  server->database().exec(QStringLiteral("INSERT INTO Venda_Produtos (Codigo, Valor_Total, Desconto, Debito, Id_Caixa, Id_Caixa_Pago) "
                                         "VALUES (1, '12,50', '0', 0, ?, ?)"), {id, id});
  ASSERT_TRUE(waitUntil([&] {
    s = state();
    return s.value(QStringLiteral("register")).toObject().value(QStringLiteral("products")).toDouble() == 12.5;
  })) << QJsonDocument(s).toJson().toStdString();
  EXPECT_TRUE(s.value(QStringLiteral("register")).toObject().value(QStringLiteral("open")).toBool());

  // The page shows amounts as the counter writes them: currency, the shop's decimal and grouping.
  config(QStringLiteral("Moeda"), QStringLiteral("Simbolo"), QStringLiteral("US$"));
  server->database().exec(QStringLiteral("INSERT INTO Venda_Produtos (Codigo, Valor_Total, Desconto, Debito, Id_Caixa, Id_Caixa_Pago) "
                                         "VALUES (2, '1000,00', '0', 0, ?, ?)"), {id, id});
  ASSERT_TRUE(waitUntil([&] {
    s = state();
    return s.value(QStringLiteral("register")).toObject().value(QStringLiteral("products")).toDouble() == 1012.5;
  })) << QJsonDocument(s).toJson().toStdString();
  const QJsonObject texts = s.value(QStringLiteral("register")).toObject().value(QStringLiteral("texts")).toObject();
  EXPECT_EQ(texts.value(QStringLiteral("products")).toString(), QStringLiteral("US$ 1.012,50"));
  EXPECT_EQ(texts.value(QStringLiteral("total")).toString(), QStringLiteral("US$ 1.012,50"));
  EXPECT_EQ(texts.value(QStringLiteral("codes")).toString(), QStringLiteral("US$ 0,00"));
}

// The page keeps its data and the register's takings between polls: every write they are read
// from reaches the page within its two seconds, from the server's own operations as from another
// connection to the file, once the page has been read (and kept) before it.
TEST_F(WebPanelTest, TheKeptRegisterFollowsEveryWriteToWhatItIsReadFrom) {
  // For each case, the register is read first, and that reading must not already show the result.
  // The write is made, and the page must then show it within 2 s. Reading before each write is
  // what makes the page keep its data between polls.
  ASSERT_EQ(signIn(QStringLiteral("dono"), QStringLiteral("segredo")).status, 200);
  CashRegister& cash = server->cash();
  if (!cash.Caixa_Aberto_Atual()) cash.Abrir_Caixa();
  const qint64 id = cash.current();
  const ProductContext products{server->database(), clock, server->regional(), server->settings(), prompt};
  ASSERT_GT(addTestProduct(products, QStringLiteral("AGUA"), QStringLiteral("10"), QStringLiteral("2,50")), 0);
  // A second connection to the same database file, for writes the server does not make itself.
  Database other(server->database().path());  // another program on the same shop file

  // A case pairs a label, the write and the test that finds the write's result in the register
  // object.
  struct Case {
    const char* write;
    std::function<void()> run;
    std::function<bool(const QJsonObject& reg)> shown;
  };
  const Case cases[] = {
      {"a product sold at the counter",
       [&] {
         const auto line = products::cartLine(SaleContext{products, cash, server->sounds(), {}}, QStringLiteral("AGUA"),
                                              QStringLiteral("2"), {});
         ASSERT_TRUE(line);
         products::SaleInput sale;
         sale.lines = {*line};
         // Paid 5,00 for two units at 2,50, which gives the 5.0 products total.
         sale.paid = QStringLiteral("5,00");
         prompt.answer(true);  // the summary the operator confirms
         ASSERT_TRUE(products::sell(SaleContext{products, cash, server->sounds(), {}}, sale))
             << prompt.shown().join(u',').toStdString();
       },
       [](const QJsonObject& reg) { return reg.value(QStringLiteral("products")).toDouble() == 5.0; }},
      {"a use paid in this register",
       [&] {
         // A paid use worth 3,00 shows up as 3.0 in connections.
         server->database().exec(QStringLiteral("INSERT INTO Log (Codigo_Acesso, Tipo_Codigo, Pagamento, Valor_Total, Desconto, "
                                                "Id_Caixa, Id_Caixa_Pago) VALUES ('000000000005', 'I', 1, '3,00', '0', ?, ?)"),
                                 {id, id});
       },
       [](const QJsonObject& reg) { return reg.value(QStringLiteral("connections")).toDouble() == 3.0; }},
      {"a code sold by another connection",
       [&] {
         // A code sale worth 7,00 made by the other connection shows up as 7.0 in codes.
         other.exec(QStringLiteral("INSERT INTO Venda_Codigos (Codigo, Valor, Desconto, Id_Caixa) VALUES (1, '7,00', '0', ?)"),
                    {id});
       },
       [](const QJsonObject& reg) { return reg.value(QStringLiteral("codes")).toDouble() == 7.0; }},
      {"the register closed",
       [&] { ASSERT_TRUE(cash.close(id, QStringLiteral("dono"), QString())); },
       [](const QJsonObject& reg) { return !reg.value(QStringLiteral("open")).toBool(); }},
      {"the next register opened",
       [&] { ASSERT_EQ(cash.Abrir_Caixa(), id + 1); },
       [&](const QJsonObject& reg) {
         // The next register is id + 1 and starts with a zero total.
         return reg.value(QStringLiteral("open")).toBool() && reg.value(QStringLiteral("id")).toInteger() == id + 1 &&
                reg.value(QStringLiteral("total")).toDouble() == 0.0;
       }},
  };
  // ASSERTs inside run end only the lambda, so ASSERT_NO_FATAL_FAILURE is what stops the loop.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.write);
    const QJsonObject before = state().value(QStringLiteral("register")).toObject();
    // The case must not already hold, so a pass can only come from the write.
    ASSERT_FALSE(c.shown(before));
    ASSERT_NO_FATAL_FAILURE(c.run());
    QElapsedTimer shown;
    shown.start();
    QJsonObject reg;
    ASSERT_TRUE(waitUntil([&] {
      reg = state().value(QStringLiteral("register")).toObject();
      return c.shown(reg);
    })) << QJsonDocument(reg).toJson().toStdString();
    EXPECT_LT(shown.elapsed(), 2000);
  }
}

// Each method or path that could change something is answered with 405, and the security policy
// header is still present on these refusals.
TEST_F(WebPanelTest, EveryMethodThatCouldChangeSomethingIsRefused) {
  ASSERT_EQ(signIn(QStringLiteral("dono"), QStringLiteral("segredo")).status, 200);
  const std::pair<QByteArray, QString> cases[] = {
      {"POST", QStringLiteral("/api/state")}, {"POST", QStringLiteral("/")}, {"POST", QStringLiteral("/metrics")},
      {"PUT", QStringLiteral("/api/state")}, {"DELETE", QStringLiteral("/api/state")}, {"PATCH", QStringLiteral("/api/state")},
      {"PUT", QStringLiteral("/api/signin")}, {"DELETE", QStringLiteral("/")}};
  for (const auto& [method, path] : cases) {
    const HttpClient::Response r = http->request(method, path, "{}", {{"Content-Type", "application/json"}});
    EXPECT_EQ(r.status, 405) << method.toStdString() << ' ' << path.toStdString();
    EXPECT_FALSE(r.header("Content-Security-Policy").isEmpty());
  }
  // A sign-in that is not JSON (a cross-site form) is refused before any password check.
  EXPECT_EQ(http->request("POST", QStringLiteral("/api/signin"), "name=dono&password=segredo",
                          {{"Content-Type", "application/x-www-form-urlencoded"}}).status, 415);
  // None of the refused requests ended the session.
  EXPECT_EQ(http->get(QStringLiteral("/api/state")).status, 200);
}

}  // namespace
