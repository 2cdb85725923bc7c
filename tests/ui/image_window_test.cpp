/*
 * Tests the image window, which copies one station's set-up to others. It checks captions and
 * run-time message keys in both language files, the rule tying chktelas to chkconfig and chklista,
 * and a full copy between two station processes connected to the server. The fixture builds on
 * StationLinkFixture: it starts the server, clears recorded prompts, builds a MainWindow and
 * installs the image menu. That call returns the ImageWindow the tests drive, and the main window
 * is released in TearDown.
 */
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QMainWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>

#include "integration/station_link_fixture.h"
#include "station_link/image/station_image.h"
#include "support/find_child.h"
#include "support/screenshot.h"
#include "support/window_captions.h"
#include "ui/image/image_menu.h"
#include "ui/image/image_window.h"
#include "ui/main_window.h"

namespace {

// This is the language-file section that holds this window's captions and messages.
const QString kSection = QStringLiteral("frmimagem");

class ImageWindowTest : public StationLinkFixture {
 protected:
  void SetUp() override {
    StationLinkFixture::SetUp();
    startServer();
    // Prompts left over from server start-up are cleared, so the copy test can require that none
    // were shown.
    prompt.clear();
    main = std::make_unique<MainWindow>(*server);
    window = installImageMenu(*main, *server);
  }
  void TearDown() override { main.reset(); }

  QCheckBox* box(const char* name) { return child<QCheckBox>(window, name); }

  std::unique_ptr<MainWindow> main;
  // The ImageWindow is not owned by the fixture. It is the pointer returned by installImageMenu.
  ImageWindow* window = nullptr;
};

TEST_F(ImageWindowTest, EveryCaptionAndMessageIsInBothLanguages) {
  for (const QString& file : {QStringLiteral("Portuguese.tcl"), QStringLiteral("English.tcl")}) {
    // The language files are read straight from the folder given by CRONOLETA_LANGUAGES_DIR, not
    // through the server.
    const Language language(QStringLiteral(CRONOLETA_LANGUAGES_DIR), file);
    EXPECT_EQ(missingCaptions(window, language), QStringList()) << file.toStdString();
    // These keys are only looked up when a message is built, so missingCaptions cannot find them
    // from the widgets. Each one is checked by name.
    for (const char* key : {"MsgBox1_4", "MsgBox2", "MsgBox3", "MsgBox4", "MsgBox5", "MsgBox6_2", "MsgBox7", "MsgBox8",
                            "MsgBox9", "String1", "String2", "String3", "String4", "String5", "String6", "String7", "String8"})
      EXPECT_FALSE(language.text(kSection, QString::fromLatin1(key)).isEmpty()) << key;  // language-keys: dynamic
  }
}

// chktelas follows chkconfig and chklista: with only chkdesligar ticked it is off and disabled.
TEST_F(ImageWindowTest, ThePicturesFollowTheConfigurationAndTheList) {
  EXPECT_FALSE(box("chktelas")->isEnabled());
  box("chkdesligar")->setChecked(true);
  EXPECT_FALSE(box("chktelas")->isEnabled());
  box("chkconfig")->setChecked(true);
  ASSERT_TRUE(box("chktelas")->isEnabled());
  box("chktelas")->setChecked(true);
  box("chklista")->setChecked(true);
  box("chkconfig")->setChecked(false);
  EXPECT_TRUE(box("chktelas")->isChecked());  // the list still names a picture
  box("chklista")->setChecked(false);
  // With both chkconfig and chklista unticked, chktelas is cleared and disabled.
  EXPECT_FALSE(box("chktelas")->isChecked());
  EXPECT_FALSE(box("chktelas")->isEnabled());
}

// The operator opens the window from the menu and copies station A's set-up to all stations:
// the apply button stays disabled until the copy ends; B ends with A's files.
TEST_F(ImageWindowTest, OperatorCopiesAnImageToAllStations) {
  // Two station processes with different loopback addresses register as stations 01 and 02.
  StationProcess a(port, QStringLiteral("127.0.0.11")), b(port, QStringLiteral("127.0.0.12"));
  ASSERT_TRUE(a.waitFor(QStringLiteral("station=01")));
  ASSERT_TRUE(b.waitFor(QStringLiteral("station=02")));
  // This waits until station 1 has a connection index, so the station is linked before the copy
  // starts.
  ASSERT_TRUE(waitUntil([&] { return record(1).Indice_Conexao >= 0; }));
  // A known file is written on A, so B's copy can be compared byte for byte.
  QDir(a.folder()).mkpath(QStringLiteral("Sistema"));
  QFile wt(QDir(a.folder()).filePath(QStringLiteral("Sistema/wt")));
  ASSERT_TRUE(wt.open(QIODevice::WriteOnly));
  wt.write("senha");
  wt.close();

  auto* entry = main->findChild<QAction*>(QStringLiteral("mnuimagem"));
  ASSERT_NE(entry, nullptr);
  EXPECT_TRUE(entry->isEnabled());
  entry->trigger();
  ASSERT_TRUE(window->isVisible());
  auto* origin = child<QComboBox>(window, "cmbmicro_origem");
  auto* destination = child<QComboBox>(window, "cmbmicro_destino");
  ASSERT_EQ(origin->count(), 3);
  ASSERT_EQ(destination->count(), 4);
  // The all entry is the terminal table's own text.
  EXPECT_EQ(destination->itemText(3), server->language().text(QStringLiteral("frmprincipal_adm"), QStringLiteral("String3")));
  EXPECT_EQ(origin->currentIndex(), 0);
  // Index 3 of the destination list is the entry for all stations.
  destination->setCurrentIndex(3);
  box("chksenha")->setChecked(true);
  // Short pauses: the window drives the copy the menu built.
  auto* image = main->findChild<StationImage*>();
  ASSERT_NE(image, nullptr);
  image->setTiming({5000, 50, 50, 50});
  auto* apply = child<QPushButton>(window, "cmdaplicar");
  apply->click();
  // The apply button is disabled as soon as the copy starts. The test waits up to 30000 ms for it
  // to come back.
  EXPECT_FALSE(apply->isEnabled());
  ASSERT_TRUE(waitUntil([&] { return apply->isEnabled(); }, 30000));
  QFile copied(QDir(b.folder()).filePath(QStringLiteral("Sistema/wt")));
  ASSERT_TRUE(copied.open(QIODevice::ReadOnly));
  EXPECT_EQ(copied.readAll(), QByteArray("senha"));
  EXPECT_FALSE(child<QStatusBar>(window, "stbstatus")->currentMessage().isEmpty());
  // No prompt was shown during the copy, so no error message was raised.
  EXPECT_TRUE(prompt.shown().isEmpty());

  EXPECT_FALSE(saveScreenshot(window, QStringLiteral("frmimagem_pt")).isEmpty());
  // The window is already open, so its captions must change in place. The chksenha label is
  // compared with the English file's text.
  server->changeLanguage(QStringLiteral("English.tcl"));
  EXPECT_EQ(box("chksenha")->text(), server->language().text(kSection, QStringLiteral("chksenha")));
  EXPECT_FALSE(saveScreenshot(window, QStringLiteral("frmimagem_en")).isEmpty());
}

}  // namespace
