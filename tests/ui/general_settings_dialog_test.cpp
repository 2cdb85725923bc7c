/*
 * Tests the general settings dialog: it loads its controls from the shop's config.ini, writes
 * every key back when OK is pressed, refuses a malformed credit value, and changes the language
 * only while no session runs. Each test gets a fresh temporary directory as XDG_CONFIG_HOME and a
 * ServerFixture whose start() returns the Server the dialog edits. The first test writes
 * config.ini before calling start(). After confirmation it checks the stored keys and also the
 * server's start-up cache, which is refreshed from the new values.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

#include "store/database/database.h"
#include "support/find_child.h"
#include "support/qt_app.h"
#include "support/screenshot.h"
#include "support/server_fixture.h"
#include "ui/main_window.h"
#include "ui/settings/general_settings_dialog.h"
#include "ui/translate_window.h"

namespace {

class GeneralSettingsDialogTest : public ::testing::Test {
 protected:
  // ensureApplication must come before any widget is built. XDG_CONFIG_HOME points at the
  // temporary home, so the autostart file written on confirmation lands under home.path(), where
  // the first test looks for it.
  void SetUp() override {
    ensureApplication();
    qputenv("XDG_CONFIG_HOME", home.path().toUtf8());
  }

  // QTemporaryDir removes its directory when the fixture is destroyed, so each test starts with an
  // empty config home.
  QTemporaryDir home;
  ServerFixture f;
};

}  // namespace

TEST_F(GeneralSettingsDialogTest, ShowsTheKeysAtOpeningAndWritesThemAllOnConfirmation) {
  // Msg is not in [Som], yet chksom_msg opens ticked, so a missing key shows as ticked.
  f.shop.writeFile("config.ini",
                   "[Som]\nCritico=0\n[Matricial]\nAtivo=1\nPorta=LPT2\n[Tempo Rede]\nNivel=3\n[Codigo Rapido]\nTipo=2\n"
                   "Valor Disp=5,00\n[Moeda]\nSimbolo=US$\n");
  Server& server = f.start();
  GeneralSettingsDialog dialog(server);
  EXPECT_EQ(dialog.windowTitle(), "Configurações gerais");
  EXPECT_FALSE(child<QCheckBox>(&dialog, "chksom_critico")->isChecked());
  EXPECT_TRUE(child<QCheckBox>(&dialog, "chksom_msg")->isChecked());
  EXPECT_EQ(child<QComboBox>(&dialog, "cmbporta_matricial")->currentText(), "LPT2");
  EXPECT_TRUE(child<QComboBox>(&dialog, "cmbporta_matricial")->isEnabled());
  // Nivel=3 in the file shows as combo index 2. It is written back as "3" after confirmation, so
  // the index is the level minus one.
  EXPECT_EQ(child<QComboBox>(&dialog, "cmbnivel_rede")->currentIndex(), 2);
  // Tipo=2 selects the post-paid radio button.
  EXPECT_TRUE(child<QRadioButton>(&dialog, "optcodigo_pos_pago")->isChecked());
  EXPECT_EQ(child<QLineEdit>(&dialog, "txtvalor_codigo_rapido")->text(), "5,00");
  EXPECT_EQ(child<QLineEdit>(&dialog, "txtsimbolo_moeda")->text(), "US$");
  EXPECT_EQ(child<QComboBox>(&dialog, "cmbidioma")->currentText(), "Portuguese");
  EXPECT_EQ(child<QComboBox>(&dialog, "cmbmodo_inicio")->currentText(), "Normal");
  // The cache still holds the sound setting from start-up. It is checked again after OK to show
  // the cache was reloaded.
  EXPECT_TRUE(server.cache().messageSound);

  child<QCheckBox>(&dialog, "chksom_msg")->setChecked(false);
  child<QCheckBox>(&dialog, "chkmonitor_impressao")->setChecked(false);
  child<QCheckBox>(&dialog, "chkiniciar_sistema")->setChecked(true);
  child<QComboBox>(&dialog, "cmbmodo_inicio")->setCurrentIndex(1);
  // "7,5" is stored as "7,50", always with two decimals and a comma.
  child<QLineEdit>(&dialog, "txtvalor_codigo_rapido")->setText("7,5");
  child<QPushButton>(&dialog, "cmdok")->click();

  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  const Settings& s = server.settings();
  EXPECT_EQ(s.read("Som", "Msg"), "0");
  EXPECT_EQ(s.read("Som", "Critico"), "0");
  // The key is inverted: an unticked print monitor box is stored as Desativar=1.
  EXPECT_EQ(s.read("Monitor Impressao", "Desativar"), "1");
  EXPECT_EQ(s.read("Iniciar", "Ativo"), "1");
  // Start mode index 1 is stored as Normal=0.
  EXPECT_EQ(s.read("Iniciar", "Normal"), "0");
  EXPECT_EQ(s.read("Codigo Rapido", "Valor Disp"), "7,50");
  EXPECT_EQ(s.read("Tempo Rede", "Nivel"), "3");
  // Ticking chkiniciar_sistema creates this desktop entry under the XDG config home set in SetUp.
  EXPECT_TRUE(QFile::exists(home.path() + "/autostart/cronoleta.desktop"));
  // The start-up cache was read again.
  EXPECT_FALSE(server.cache().messageSound);
  EXPECT_TRUE(server.cache().printMonitorOff);
}

// Unticking chksom_ativo disables the per-event sound boxes such as chksom_caixa. Unticking
// chkmatricial disables the printer port combo.
TEST_F(GeneralSettingsDialogTest, SoundSwitchesFollowTheMainSwitch) {
  GeneralSettingsDialog dialog(f.start());
  auto* all = child<QCheckBox>(&dialog, "chksom_ativo");
  auto* cash = child<QCheckBox>(&dialog, "chksom_caixa");
  EXPECT_TRUE(cash->isEnabled());
  all->setChecked(false);
  EXPECT_FALSE(cash->isEnabled());
  child<QCheckBox>(&dialog, "chkmatricial")->setChecked(false);
  EXPECT_FALSE(child<QComboBox>(&dialog, "cmbporta_matricial")->isEnabled());
}

// A credit value that is not a number shows MsgBox2, and the dialog is left without an Accepted
// result.
TEST_F(GeneralSettingsDialogTest, AWrongCreditKeepsTheDialogOpen) {
  GeneralSettingsDialog dialog(f.start());
  child<QLineEdit>(&dialog, "txtvalor_codigo_rapido")->setText("cinco");
  child<QPushButton>(&dialog, "cmdok")->click();
  EXPECT_EQ(f.prompt.shown(), QStringList{"frmconfigurações_gerais/MsgBox2"});
  EXPECT_NE(dialog.result(), QDialog::Accepted);
}

TEST_F(GeneralSettingsDialogTest, LanguageChangeTranslatesTheOpenWindows) {
  Server& server = f.start();
  MainWindow window(server);
  // The main window is given as parent, so the language switch must also retitle that window, not
  // only the dialog.
  GeneralSettingsDialog dialog(server, &window);
  auto* languages = child<QComboBox>(&dialog, "cmbidioma");
  languages->setCurrentIndex(languages->findText("English"));
  child<QPushButton>(&dialog, "cmdok")->click();
  // Both the stored setting and the server's loaded Language change to the new file.
  EXPECT_EQ(server.settings().languageFile(), "English.tcl");
  EXPECT_EQ(server.language().fileName(), "English.tcl");
  EXPECT_EQ(window.windowTitle(), "Cronoleta - Administration");
}

TEST_F(GeneralSettingsDialogTest, LanguageStaysWhileASessionRuns) {
  Server& server = f.start();
  // A Log row with Status 'S' counts as a running session. It makes OK refuse the language change
  // with MsgBox1.
  server.database().exec("Insert into Log (Codigo_Acesso, Status) values ('000000000007', 'S')");
  GeneralSettingsDialog dialog(server);
  auto* languages = child<QComboBox>(&dialog, "cmbidioma");
  languages->setCurrentIndex(languages->findText("English"));
  child<QPushButton>(&dialog, "cmdok")->click();
  EXPECT_EQ(f.prompt.shown(), QStringList{"frmconfigurações_gerais/MsgBox1"});
  EXPECT_EQ(server.settings().languageFile(), "Portuguese.tcl");
  EXPECT_EQ(server.language().fileName(), "Portuguese.tcl");
}

TEST_F(GeneralSettingsDialogTest, EveryCaptionIsInBothLanguages) {
  Server& server = f.start();
  GeneralSettingsDialog dialog(server);
  for (const QString& file : {QStringLiteral("Portuguese.tcl"), QStringLiteral("English.tcl")}) {
    // Each language file is loaded on its own, separate from the server's current Language, so
    // both files are checked whatever language is active.
    const Language language(server.shop().languagesFolder(), file);
    for (const QString& key : captionKeys(&dialog))
      EXPECT_FALSE(language.text(dialog.objectName(), key).isEmpty()) << file.toStdString() << " " << key.toStdString();  // language-keys: dynamic
  }
  // The dialog is resized and shown before the screenshot, so the picture has a known size and
  // drawn contents.
  dialog.resize(560, 520);
  dialog.show();
  EXPECT_FALSE(saveScreenshot(&dialog, "frmconfiguracoes_gerais-portuguese").isEmpty());
}
