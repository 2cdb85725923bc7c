#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include "station_link_fixture.h"
#include "store/operators/operator_files.h"
#include "support/headless_browser.h"

namespace {

// The owner's view in a real browser: `cronoleta --headless` with the page on, an administrator
// signs in with headless Chromium, a reference station starts a use and the page shows it (as
// text) within two seconds of the server taking it; a screenshot is written to look at.
TEST(WebPageInABrowser, TheOwnerSignsInAndWatchesAStationsUseAppear) {
  if (!HeadlessBrowser::available()) GTEST_SKIP() << "no Chromium";
  ensureApplication();
  TempShop shop;
  QProcess setup;
  setup.start(QStringLiteral(CRONOLETA_BINARY), {QStringLiteral("--headless"), QStringLiteral("--dir"), shop.shop().root(),
                                                  QStringLiteral("stations"), QStringLiteral("SALA"), QStringLiteral("127.0.0.10"),
                                                  QStringLiteral("3")});
  ASSERT_TRUE(setup.waitForFinished(20000));
  ASSERT_EQ(setup.exitCode(), 0);
  const quint16 port = freePort();
  const quint16 webPort = freePort();
  GravarINI(shop.shop().serverInf(), QStringLiteral("Servidor"), QStringLiteral("Porta"), QString::number(port));
  ini::writeEntries(shop.shop().configIni(), {{QStringLiteral("Painel Web"), QStringLiteral("Ativo"), QStringLiteral("1")},
                                              {QStringLiteral("Painel Web"), QStringLiteral("Porta"), QString::number(webPort)}});
  ASSERT_TRUE(OperatorFiles(shop.shop().systemFolder(), password_hash::Cost::minimum())
                  .save(QStringLiteral("dono"), QStringLiteral("segredo"), true));

  QProcess server;
  QString out;
  auto said = [&] { return out += QString::fromUtf8(server.readAllStandardOutput()); };
  server.start(QStringLiteral(CRONOLETA_BINARY), {QStringLiteral("--headless"), QStringLiteral("--dir"), shop.shop().root()});
  ASSERT_TRUE(waitUntil([&] { return said().contains(QStringLiteral("running headless")); })) << out.toStdString();
  const QString url = QStringLiteral("http://127.0.0.1:%1/").arg(webPort);
  ASSERT_TRUE(out.contains(QStringLiteral("web page at ") + url)) << out.toStdString();

  HeadlessBrowser browser;
  QString why;
  ASSERT_TRUE(browser.start(&why)) << why.toStdString();
  ASSERT_TRUE(browser.navigate(url));
  ASSERT_TRUE(browser.waitFor(QStringLiteral("!document.getElementById('signin').hidden"), 20000));
  EXPECT_EQ(browser.evaluate(QStringLiteral("document.querySelector('#signin button').textContent")).toString(), "Entrar");
  browser.evaluate(QStringLiteral("document.getElementById('name').value='dono';"
                                  "document.getElementById('password').value='errada';"
                                  "document.querySelector('#signin button').click(); true"));
  ASSERT_TRUE(browser.waitFor(QStringLiteral("!document.getElementById('signin-message').hidden"), 10000));
  browser.evaluate(QStringLiteral("document.getElementById('password').value='segredo';"
                                  "document.querySelector('#signin button').click(); true"));
  ASSERT_TRUE(browser.waitFor(QStringLiteral("!document.getElementById('shop').hidden"), 10000));
  ASSERT_TRUE(browser.waitFor(QStringLiteral("document.querySelectorAll('#terminals .card').length === 3"), 5000));
  EXPECT_EQ(browser.evaluate(QStringLiteral("getComputedStyle(document.getElementById('signin')).display")).toString(), "none");
  // The session cookie is out of the page's reach.
  EXPECT_EQ(browser.evaluate(QStringLiteral("document.cookie")).toString(), QString());

  StationProcess station(port, QStringLiteral("127.0.0.11"));
  ASSERT_TRUE(station.waitFor(QStringLiteral("station=01"))) << station.output().toStdString();
  station.command(QStringLiteral("report cod=000000000001 tcod=I hini=09:00:00 hdur=00:10:00 nome=\"<b>Ana</b> Souza\" stus=C"));
  ASSERT_TRUE(waitUntil([&] { return said().contains(QStringLiteral("terminal Terminal001: Online, Conectado")); })) << out.toStdString();
  QElapsedTimer shown;
  shown.start();
  const QString busyCard = QStringLiteral("(() => { const c = document.querySelector('#terminals .card.busy');"
                                          " return !!c && c.textContent.includes('<b>Ana</b>'); })()");
  ASSERT_TRUE(browser.waitFor(busyCard, 10000));
  EXPECT_LT(shown.elapsed(), 2000);
  // The customer's name is text: no element came from it.
  EXPECT_EQ(browser.evaluate(QStringLiteral("document.querySelectorAll('#terminals b').length")).toInt(), 0);
  EXPECT_EQ(browser.evaluate(QStringLiteral("document.getElementById('count-busy').textContent")).toString(), "1");

  const QString folder = QFileInfo(QStringLiteral(CRONOLETA_BINARY)).path() + QStringLiteral("/screens");
  QDir().mkpath(folder);
  QFile png(folder + QStringLiteral("/web_page_browser.png"));
  ASSERT_TRUE(png.open(QIODevice::WriteOnly));
  const QByteArray image = browser.screenshot();
  EXPECT_TRUE(image.startsWith("\x89PNG"));
  png.write(image);
  png.close();

  station.command(QStringLiteral("quit"));
  server.terminate();
  ASSERT_TRUE(waitUntil([&] { return server.state() == QProcess::NotRunning; }));
  EXPECT_EQ(server.exitCode(), 0);
  // Nothing secret reached the server's log.
  EXPECT_FALSE(out.contains(QStringLiteral("segredo")));
}

}  // namespace
