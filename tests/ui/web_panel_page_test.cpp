/*
 * Drives the web panel page of GeneralSettingsDialog and reads the result back through
 * WebPanelSettings from the server's settings. The first test checks the defaults and that the
 * port field is enabled only while the panel is ticked. It then saves a new address, port and
 * generated token, and checks that only a hash matching the token is kept, with the token absent
 * from config.ini. The second test checks that each bad field is refused with a single message
 * key, leaves the dialog unaccepted and keeps the panel inactive, and that the refusal texts exist
 * in both language files.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <array>

#include "store/language/language_file.h"
#include "support/find_child.h"
#include "support/qt_app.h"
#include "support/screenshot.h"
#include "support/server_fixture.h"
#include "support/window_captions.h"
#include "ui/settings/general_settings_dialog.h"
#include "web/web_settings.h"

namespace {

class WebPanelPageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ensureApplication();
    // Points per-user configuration at the temporary directory before each test calls f.start().
    // Because home is declared before f, it is built first and removed only after f is destroyed.
    qputenv("XDG_CONFIG_HOME", home.path().toUtf8());
  }

  QTemporaryDir home;
  ServerFixture f;
};

TEST_F(WebPanelPageTest, WritesThePageKeysAndKeepsOnlyTheTokensHash) {
  Server& server = f.start();
  GeneralSettingsDialog dialog(server);
  auto* active = child<QCheckBox>(&dialog, "chkpainel_web");
  EXPECT_FALSE(active->isChecked());
  EXPECT_EQ(child<QLineEdit>(&dialog, "txtendereco_web")->text(), "127.0.0.1");
  EXPECT_EQ(child<QLineEdit>(&dialog, "txtporta_web")->text(), "8080");
  EXPECT_FALSE(child<QLineEdit>(&dialog, "txtporta_web")->isEnabled());
  active->setChecked(true);
  EXPECT_TRUE(child<QLineEdit>(&dialog, "txtporta_web")->isEnabled());
  child<QLineEdit>(&dialog, "txtendereco_web")->setText("0.0.0.0");
  child<QLineEdit>(&dialog, "txtporta_web")->setText("8181");
  // The button fills txttoken_web with a new token, which the test keeps to compare with the
  // stored hash.
  child<QPushButton>(&dialog, "cmdtoken_web")->click();
  const QString token = child<QLineEdit>(&dialog, "txttoken_web")->text();
  ASSERT_FALSE(token.isEmpty());
  auto* tabs = child<QTabWidget>(&dialog, "tabconfiguracoes");
  tabs->setCurrentWidget(child<QWidget>(&dialog, "pgpainel_web"));
  saveScreenshot(&dialog, "general_settings_web_page");
  child<QPushButton>(&dialog, "cmdok")->click();
  // On failure, the streamed prompt keys show which refusal kept the dialog open.
  EXPECT_EQ(dialog.result(), QDialog::Accepted) << f.prompt.shown().join(u' ').toStdString();

  const WebPanelSettings s = WebPanelSettings::read(server.settings());
  EXPECT_TRUE(s.active);
  EXPECT_EQ(s.address, "0.0.0.0");
  EXPECT_EQ(s.port, 8181);
  // Only the hash is stored: matches() must accept it for the token, while the raw token bytes
  // must not appear in config.ini.
  EXPECT_TRUE(metrics_token::matches(s.metricsTokenHash, token));
  EXPECT_FALSE(f.shop.readFile("config.ini").contains(token.toUtf8()));
}

TEST_F(WebPanelPageTest, WrongFieldsAreRefusedAndChangeNothing) {
  Server& server = f.start();
  // Each case pairs a refusal key with the address, port, certificate and key fields. "70000" is
  // above the port range of 65535, and a certificate with no key is refused with MsgBoxWeb3.
  const std::pair<const char*, std::array<const char*, 4>> cases[] = {
      {"MsgBoxWeb1", {"localhost; rm", "8080", "", ""}},
      {"MsgBoxWeb2", {"127.0.0.1", "80a", "", ""}},
      {"MsgBoxWeb2", {"127.0.0.1", "70000", "", ""}},
      {"MsgBoxWeb3", {"127.0.0.1", "8443", "painel.pem", ""}}};
  // A fresh dialog and a cleared prompt for each case make the shown list hold exactly the one
  // refusal.
  for (const auto& [key, fields] : cases) {
    f.prompt.clear();
    GeneralSettingsDialog dialog(server);
    child<QCheckBox>(&dialog, "chkpainel_web")->setChecked(true);
    child<QLineEdit>(&dialog, "txtendereco_web")->setText(fields[0]);
    child<QLineEdit>(&dialog, "txtporta_web")->setText(fields[1]);
    child<QLineEdit>(&dialog, "txtcertificado_web")->setText(fields[2]);
    child<QLineEdit>(&dialog, "txtchave_web")->setText(fields[3]);
    child<QPushButton>(&dialog, "cmdok")->click();
    EXPECT_EQ(f.prompt.shown(), QStringList{QStringLiteral("frmconfigurações_gerais/") + key});
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(WebPanelSettings::read(server.settings()).active);
  }
  // The refusals' texts exist in both languages.
  for (const char* file : {"Portuguese.tcl", "English.tcl"}) {
    const Language language(QStringLiteral(CRONOLETA_LANGUAGES_DIR), QString::fromLatin1(file));
    // MsgBoxWeb4 is checked for a text too, although no case above raises it.
    for (const char* key : {"MsgBoxWeb1", "MsgBoxWeb2", "MsgBoxWeb3", "MsgBoxWeb4"})
      EXPECT_FALSE(language.text(QStringLiteral("frmconfigurações_gerais"), QString::fromLatin1(key)).isEmpty()) << file << key;
    GeneralSettingsDialog dialog(server);
    EXPECT_EQ(missingCaptions(&dialog, language), QStringList()) << file;
  }
}

}  // namespace
