/*
 * Drives the owner's web page in headless Chromium and checks what an administrator sees. The
 * first test runs the application binary as separate processes: a one-off setup run, then the
 * headless server. The second embeds the server core through StationLinkFixture and starts a
 * WebPanel on it. Both sign in, make a reference station report uses, and poll the page with
 * JavaScript conditions under time limits. They also write screenshots into a "screens" folder
 * beside the binary. signIn and writeScreenshot use ASSERTs inside void helpers, which end only
 * the helper, so callers wrap them in ASSERT_NO_FATAL_FAILURE.
 */
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include "charging/discounts/discounts.h"
#include "station_link_fixture.h"
#include "store/cash/cash_register.h"
#include "store/operators/operator_files.h"
#include "store/operators/operator_session.h"
#include "store/products/product_sale.h"
#include "support/headless_browser.h"
#include "support/product_fixture.h"
#include "web/server_readings.h"
#include "web/web_panel.h"

namespace {

// mkpath creates the folder on the first run and is harmless when it already exists.
void writeScreenshot(HeadlessBrowser& browser, const QString& name) {
  const QString folder = QFileInfo(QStringLiteral(CRONOLETA_BINARY)).path() + QStringLiteral("/screens");
  QDir().mkpath(folder);
  QFile png(folder + u'/' + name);
  ASSERT_TRUE(png.open(QIODevice::WriteOnly));
  const QByteArray image = browser.screenshot();
  // Checks the PNG signature. The image is written even when this expectation fails, so it can
  // still be inspected.
  EXPECT_TRUE(image.startsWith("\x89PNG"));
  png.write(image);
}

// Signs in as the administrator "dono" (password "segredo") on the page at `url`.
void signIn(HeadlessBrowser& browser, const QString& url) {
  ASSERT_TRUE(browser.navigate(url));
  // The form must stop being hidden before its fields are filled, with up to 20 s allowed for the
  // first page load.
  ASSERT_TRUE(browser.waitFor(QStringLiteral("!document.getElementById('signin').hidden"), 20000));
  browser.evaluate(QStringLiteral("document.getElementById('name').value='dono';"
                                  "document.getElementById('password').value='segredo';"
                                  "document.querySelector('#signin button').click(); true"));
  // Sign-in counts as done only when the shop section becomes visible.
  ASSERT_TRUE(browser.waitFor(QStringLiteral("!document.getElementById('shop').hidden"), 10000));
}

// The owner's view in a real browser: `cronoleta --headless` with the page on, an administrator
// signs in with headless Chromium, a reference station starts a use and the page shows it (as
// text) within two seconds of the server taking it; a screenshot is written to look at.
TEST(WebPageInABrowser, TheOwnerSignsInAndWatchesAStationsUseAppear) {
  // The test is skipped, not failed, on machines without Chromium.
  if (!HeadlessBrowser::available()) GTEST_SKIP() << "no Chromium";
  ensureApplication();
  TempShop shop;
  QProcess setup;
  // The setup run with the "stations" arguments must finish with exit code 0 before the server
  // starts. The page is later expected to show three terminal cards.
  setup.start(QStringLiteral(CRONOLETA_BINARY), {QStringLiteral("--headless"), QStringLiteral("--dir"), shop.shop().root(),
                                                  QStringLiteral("stations"), QStringLiteral("SALA"), QStringLiteral("127.0.0.10"),
                                                  QStringLiteral("3")});
  ASSERT_TRUE(setup.waitForFinished(20000));
  ASSERT_EQ(setup.exitCode(), 0);
  // Two free ports are used: one goes into the server file for stations, the other enables the web
  // page in the config file.
  const quint16 port = freePort();
  const quint16 webPort = freePort();
  GravarINI(shop.shop().serverInf(), QStringLiteral("Servidor"), QStringLiteral("Porta"), QString::number(port));
  ini::writeEntries(shop.shop().configIni(), {{QStringLiteral("Painel Web"), QStringLiteral("Ativo"), QStringLiteral("1")},
                                              {QStringLiteral("Painel Web"), QStringLiteral("Porta"), QString::number(webPort)}});
  // The lowest hashing cost keeps saving and checking the administrator password quick in the
  // test.
  ASSERT_TRUE(OperatorFiles(shop.shop().systemFolder(), password_hash::Cost::minimum())
                  .save(QStringLiteral("dono"), QStringLiteral("segredo"), true));

  QProcess server;
  QString out;
  // Appends whatever the server printed since the last call and returns everything so far, so each
  // poll sees the whole log.
  auto said = [&] { return out += QString::fromUtf8(server.readAllStandardOutput()); };
  server.start(QStringLiteral(CRONOLETA_BINARY), {QStringLiteral("--headless"), QStringLiteral("--dir"), shop.shop().root()});
  ASSERT_TRUE(waitUntil([&] { return said().contains(QStringLiteral("running headless")); })) << out.toStdString();
  const QString url = QStringLiteral("http://127.0.0.1:%1/").arg(webPort);
  // The server announces the page address, and it must match the web port written above.
  ASSERT_TRUE(out.contains(QStringLiteral("web page at ") + url)) << out.toStdString();

  HeadlessBrowser browser;
  QString why;
  ASSERT_TRUE(browser.start(&why)) << why.toStdString();
  ASSERT_TRUE(browser.navigate(url));
  ASSERT_TRUE(browser.waitFor(QStringLiteral("!document.getElementById('signin').hidden"), 20000));
  EXPECT_EQ(browser.evaluate(QStringLiteral("document.querySelector('#signin button').textContent")).toString(), "Entrar");
  // A wrong password comes first, and the error message must then appear before the right password
  // is tried.
  browser.evaluate(QStringLiteral("document.getElementById('name').value='dono';"
                                  "document.getElementById('password').value='errada';"
                                  "document.querySelector('#signin button').click(); true"));
  ASSERT_TRUE(browser.waitFor(QStringLiteral("!document.getElementById('signin-message').hidden"), 10000));
  browser.evaluate(QStringLiteral("document.getElementById('password').value='segredo';"
                                  "document.querySelector('#signin button').click(); true"));
  ASSERT_TRUE(browser.waitFor(QStringLiteral("!document.getElementById('shop').hidden"), 10000));
  // Three cards, one for each station set up above.
  ASSERT_TRUE(browser.waitFor(QStringLiteral("document.querySelectorAll('#terminals .card').length === 3"), 5000));
  EXPECT_EQ(browser.evaluate(QStringLiteral("getComputedStyle(document.getElementById('signin')).display")).toString(), "none");
  // The session cookie is out of the page's reach.
  EXPECT_EQ(browser.evaluate(QStringLiteral("document.cookie")).toString(), QString());

  StationProcess station(port, QStringLiteral("127.0.0.11"));
  ASSERT_TRUE(station.waitFor(QStringLiteral("station=01"))) << station.output().toStdString();
  // The customer name carries markup, so the page can be checked to show it as text rather than
  // build elements from it.
  station.command(QStringLiteral("report cod=000000000001 tcod=I hini=09:00:00 hdur=00:10:00 nome=\"<b>Ana</b> Souza\" stus=C"));
  // The timer starts only once the server's log shows it took the report. This way the 2 s limit
  // measures from the server taking the report to the page showing it.
  ASSERT_TRUE(waitUntil([&] { return said().contains(QStringLiteral("terminal Terminal001: Online, Conectado")); })) << out.toStdString();
  QElapsedTimer shown;
  shown.start();
  // True only when a busy card exists and its text contains the literal tags, which means the
  // markup was shown as characters.
  const QString busyCard = QStringLiteral("(() => { const c = document.querySelector('#terminals .card.busy');"
                                          " return !!c && c.textContent.includes('<b>Ana</b>'); })()");
  ASSERT_TRUE(browser.waitFor(busyCard, 10000));
  EXPECT_LT(shown.elapsed(), 2000);
  // The customer's name is text: no element came from it.
  EXPECT_EQ(browser.evaluate(QStringLiteral("document.querySelectorAll('#terminals b').length")).toInt(), 0);
  EXPECT_EQ(browser.evaluate(QStringLiteral("document.getElementById('count-busy').textContent")).toString(), "1");

  ASSERT_NO_FATAL_FAILURE(writeScreenshot(browser, QStringLiteral("web_page_browser.png")));

  station.command(QStringLiteral("quit"));
  // The server is expected to end with exit code 0 when terminated, not crash.
  server.terminate();
  ASSERT_TRUE(waitUntil([&] { return server.state() == QProcess::NotRunning; }));
  EXPECT_EQ(server.exitCode(), 0);
  // Nothing secret reached the server's log.
  EXPECT_FALSE(out.contains(QStringLiteral("segredo")));
}

// The rest of the owner's watch, with the server core in this process so that the counter can
// sell: the page open in Chromium shows a station's use run and finish, and the takings move,
// written as the counter writes money, once a product is sold at the counter.
class WebPageInABrowserDay : public StationLinkFixture {};

// Runs the server core in this process so the test can sell at the counter. A register is opened
// only if none is open. The product is created so that two units come to the 2.500,00 checked
// later.
TEST_F(WebPageInABrowserDay, TheOwnerSeesAUseFinishAndTheTakingsMoveAfterASale) {
  if (!HeadlessBrowser::available()) GTEST_SKIP() << "no Chromium";
  startServer();
  ASSERT_TRUE(server->operators().files().save(QStringLiteral("dono"), QStringLiteral("segredo"), true));
  CashRegister& cash = server->cash();
  if (!cash.Caixa_Aberto_Atual()) cash.Abrir_Caixa();
  const ProductContext products{server->database(), clock, server->regional(), server->settings(), prompt};
  ASSERT_GT(addTestProduct(products, QStringLiteral("REFRIGERANTE"), QStringLiteral("10"), QStringLiteral("1250,00")), 0);

  // The panel reads this server through ServerReadings and uses the fixture clock, on a free port.
  ServerReadings readings(*server);
  WebPanelSettings settings;
  settings.port = freePort();
  WebPanel panel(readings, clock, settings);
  QString why;
  ASSERT_TRUE(panel.start(&why)) << why.toStdString();
  HeadlessBrowser browser;
  ASSERT_TRUE(browser.start(&why)) << why.toStdString();
  ASSERT_NO_FATAL_FAILURE(signIn(browser, panel.url()));
  // Before anything happens, the takings show zero in the shop's money format.
  ASSERT_TRUE(browser.waitFor(QStringLiteral("document.getElementById('reg-total').textContent === 'R$ 0,00'"), 5000))
      << browser.evaluate(QStringLiteral("document.getElementById('reg-total').textContent")).toString().toStdString();

  // A use runs ...
  StationProcess station(port, QStringLiteral("127.0.0.11"));
  ASSERT_TRUE(station.waitFor(QStringLiteral("station=01"))) << station.output().toStdString();
  station.command(QStringLiteral("report cod=000000000077 tcod=I hini=09:00:00 hdur=00:10:00 nome=\"Ana Souza\" stus=C"));
  ASSERT_TRUE(browser.waitFor(QStringLiteral("!!document.querySelector('#terminals .card.busy')"), 5000));
  ASSERT_TRUE(browser.waitFor(QStringLiteral("document.querySelector('#terminals .card.busy').textContent.includes('Ana')"),
                              5000));
  // ... and finishes: the card is idle again and the finished connections list it.
  station.command(QStringLiteral("report cod=- tcod=- hini=- hdur=- vala=- nome=- nick=- gpr=- stus=L serv=-"));
  // The timer starts right after the station reports the use finished.
  QElapsedTimer shown;
  shown.start();
  // Both conditions must hold together: no busy card is left, and the finished connections name
  // the terminal.
  ASSERT_TRUE(browser.waitFor(QStringLiteral("!document.querySelector('#terminals .card.busy') &&"
                                             " document.getElementById('finished').textContent.includes('Terminal001')"),
                              10000))
      << browser.evaluate(QStringLiteral("document.getElementById('finished').textContent")).toString().toStdString();
  EXPECT_LT(shown.elapsed(), 2000);
  EXPECT_EQ(browser.evaluate(QStringLiteral("document.getElementById('count-busy').textContent")).toString(), "0");

  // The counter sells two products: the page's takings move, in the shop's money format.
  const auto line = products::cartLine(SaleContext{products, cash, server->sounds(), {}}, QStringLiteral("REFRIGERANTE"),
                                       QStringLiteral("2"), {});
  // No cart line means the sale could not be prepared. The prompts shown explain why.
  ASSERT_TRUE(line) << prompt.shown().join(u',').toStdString();
  products::SaleInput sale;
  sale.lines = {*line};
  // The amount paid equals two units at 1250,00.
  sale.paid = QStringLiteral("2500,00");
  prompt.answer(true);  // the summary the operator confirms
  // This context checks discount reasons with discounts::allowedReason, unlike the empty check
  // used when the cart line was built.
  const SaleContext context{products, cash, server->sounds(),
                            [this](qint64 reason) { return discounts::allowedReason(server->database(), server->operators(), reason); }};
  ASSERT_TRUE(products::sell(context, sale)) << prompt.shown().join(u',').toStdString();
  // The 2 s limit now measures from the sale's return to the page update.
  shown.restart();
  // Products and total must both read R$ 2.500,00, with a dot for grouping and a comma for
  // decimals.
  ASSERT_TRUE(browser.waitFor(QStringLiteral("document.getElementById('reg-products').textContent === 'R$ 2.500,00' &&"
                                             " document.getElementById('reg-total').textContent === 'R$ 2.500,00'"),
                              10000))
      << browser.evaluate(QStringLiteral("document.getElementById('reg-products').textContent")).toString().toStdString();
  EXPECT_LT(shown.elapsed(), 2000);
  ASSERT_NO_FATAL_FAILURE(writeScreenshot(browser, QStringLiteral("web_page_browser_day.png")));
  station.command(QStringLiteral("quit"));
}

}  // namespace
