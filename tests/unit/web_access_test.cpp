/*
 * Tests the web panel's pieces. It checks session tokens under a fake clock and the per-address
 * delay after failed logins. It checks how panel settings are read from the shop configuration,
 * with defaults and rejections. It also checks the hashing of the metrics token and that each page
 * text key exists in both language files.
 */
#include <gtest/gtest.h>

#include "store/config/ini_file.h"
#include "store/config/settings.h"
#include "store/language/language_file.h"
#include "support/fake_clock.h"
#include "support/temp_shop.h"
#include "web/snapshot.h"
#include "web/web_access.h"
#include "web/web_settings.h"

namespace {

TEST(WebAccess, SessionsExpireWhenUnusedOrTooOldAndTokensAreUnguessable) {
  FakeClock clock;
  WebAccess access(clock);
  const QString token = access.open(QStringLiteral("dono"));
  // 256 bits at 6 bits per base64 character need ceil(256 / 6) = 43 characters.
  EXPECT_GE(token.size(), 43);  // 256 random bits
  EXPECT_NE(access.open(QStringLiteral("dono")), token);
  EXPECT_EQ(access.use(token), QStringLiteral("dono"));
  // Any unknown token, including a prefixed real one or an empty one, yields an empty user name.
  EXPECT_EQ(access.use(QStringLiteral("x") + token), QString());
  EXPECT_EQ(access.use(QString()), QString());

  // Kept alive by its uses, but never longer than its lifetime.
  const qint64 step = WebAccess::kIdleLimitMs / 2;
  for (qint64 steps = 1; steps < WebAccess::kLifetimeMs / step; ++steps) {
    clock.advanceMs(step);
    ASSERT_EQ(access.use(token), QStringLiteral("dono")) << steps;
  }
  clock.advanceMs(step);
  EXPECT_EQ(access.use(token), QString());

  const QString idle = access.open(QStringLiteral("dono"));
  // Exactly kIdleLimitMs without a use is already too long.
  clock.advanceMs(WebAccess::kIdleLimitMs);
  EXPECT_EQ(access.use(idle), QString());

  const QString closed = access.open(QStringLiteral("dono"));
  access.close(closed);
  EXPECT_EQ(access.use(closed), QString());
}

TEST(WebAccess, TheDelayGrowsWithFailuresPerAddressAndASuccessClearsIt) {
  FakeClock clock;
  WebAccess access(clock);
  // The index is the number of failures so far. The first three failures cost nothing, then the
  // delay doubles from 1000 ms and stops at 60000 ms.
  const qint64 expected[] = {0, 0, 0, 1000, 2000, 4000, 8000, 16000, 32000, 60000, 60000};
  for (int failures = 0; failures < int(std::size(expected)); ++failures) {
    EXPECT_EQ(access.delayFor(QStringLiteral("10.0.0.5")), expected[failures]) << failures;
    access.failed(QStringLiteral("10.0.0.5"));
  }
  // Two hundred further failures must not overflow the doubling; the delay stays at
  // kLongestDelayMs.
  for (int i = 0; i < 200; ++i) access.failed(QStringLiteral("10.0.0.5"));
  EXPECT_EQ(access.delayFor(QStringLiteral("10.0.0.5")), WebAccess::kLongestDelayMs);
  // Counts are per address: another address has no delay, and a success resets the failing one to
  // zero.
  EXPECT_EQ(access.delayFor(QStringLiteral("10.0.0.6")), 0);
  access.succeeded(QStringLiteral("10.0.0.5"));
  EXPECT_EQ(access.delayFor(QStringLiteral("10.0.0.5")), 0);
}

TEST(WebPanelSettings, ReadFromConfigIniWithTheirDefaults) {
  TempShop shop;
  Settings settings(shop.shop());
  WebPanelSettings s = WebPanelSettings::read(settings);
  // The defaults are: inactive, loopback address, port 8080, no HTTPS and not flagged insecure.
  EXPECT_FALSE(s.active);
  EXPECT_EQ(s.address, QStringLiteral("127.0.0.1"));
  EXPECT_EQ(s.port, 8080);
  EXPECT_FALSE(s.https());
  EXPECT_FALSE(s.insecure());

  const QString section = QStringLiteral("Painel Web");
  settings.writeAll({{section, QStringLiteral("Ativo"), QStringLiteral("1")},
                     {section, QStringLiteral("Endereco"), QStringLiteral("0.0.0.0")},
                     {section, QStringLiteral("Porta"), QStringLiteral("99999")},
                     {section, QStringLiteral("Certificado"), QStringLiteral("/etc/ssl/../../outside/painel.pem")}});
  s = WebPanelSettings::read(settings);
  EXPECT_TRUE(s.active);
  // 99999 is outside the port range, so the default 8080 is kept.
  EXPECT_EQ(s.port, 8080);  // not a port
  // The path with ".." is reduced to its file name inside the shop folder.
  EXPECT_EQ(s.certificate, shop.path(QStringLiteral("painel.pem")));  // only a file of the shop folder
  EXPECT_FALSE(s.https());  // a key is missing
  EXPECT_TRUE(s.insecure()); // plain HTTP to other computers

  settings.writeAll({{section, QStringLiteral("Porta"), QStringLiteral("8443")}, {section, QStringLiteral("Chave"), QStringLiteral("painel.key")}});
  s = WebPanelSettings::read(settings);
  EXPECT_EQ(s.port, 8443);
  // With both certificate and key set, HTTPS is on and the insecure flag clears.
  EXPECT_TRUE(s.https());
  EXPECT_FALSE(s.insecure());
}

TEST(MetricsToken, OnlyTheTokenWhoseHashIsStoredMatches) {
  const QString token = metrics_token::generate();
  EXPECT_GE(token.size(), 43);
  EXPECT_NE(metrics_token::generate(), token);
  const QByteArray stored = metrics_token::hash(token);
  // The stored hash must not contain the token's own bytes, and an empty token or an empty hash
  // never matches.
  EXPECT_FALSE(stored.contains(token.toLatin1()));
  EXPECT_TRUE(metrics_token::matches(stored, token));
  EXPECT_FALSE(metrics_token::matches(stored, token + u'x'));
  EXPECT_FALSE(metrics_token::matches(stored, QString()));
  EXPECT_FALSE(metrics_token::matches(QByteArray(), token));
}

// The page's texts are looked up from a table: every key exists in both languages.
TEST(WebPageTexts, EveryKeyExistsInPortugueseAndEnglish) {
  for (const char* file : {"Portuguese.tcl", "English.tcl"}) {
    // Each language file is read from CRONOLETA_LANGUAGES_DIR and every key must give non-empty
    // text in the painel_web section.
    const Language language(QStringLiteral(CRONOLETA_LANGUAGES_DIR), QString::fromLatin1(file));
    for (const QString& key : web_snapshot::textKeys())
      EXPECT_FALSE(language.text(QStringLiteral("painel_web"), key).isEmpty()) << file << ' ' << key.toStdString();
  }
}

}  // namespace
