/*
 * Tests the remote administration window against live station processes. It checks the captions
 * and the keys read by name in both languages. It covers an operator session that sets the volume,
 * lists and ends a task, sends a message and restarts a station, and it covers the screen-capture
 * window and the scheduling dialog's time checks. SetUp starts the server, clears the prompt log,
 * builds the main window and installs the remote-admin menu, keeping the window that call returns
 * for the tests. TearDown destroys the main window.
 */
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>

#include "integration/station_link_fixture.h"
#include "station_link/remote_admin/remote_admin.h"
#include "station_link/remote_admin/screen_capture.h"
#include "store/config/settings.h"
#include "support/find_child.h"
#include "support/screenshot.h"
#include "support/window_captions.h"
#include "ui/main_window.h"
#include "ui/remote_admin/capture_window.h"
#include "ui/remote_admin/remote_admin_menu.h"
#include "ui/remote_admin/remote_admin_window.h"
#include "ui/remote_admin/schedule_dialog.h"

namespace {

// The section of the language files that holds the window's own texts, including the names of the
// terminal-list entries.
const QString kSection = QStringLiteral("frmconexão_avançada");

class RemoteAdminWindowsTest : public StationLinkFixture {
 protected:
  void SetUp() override {
    StationLinkFixture::SetUp();
    startServer();
    prompt.clear();
    main = std::make_unique<MainWindow>(*server);
    window = installRemoteAdminMenu(*main, *server);
  }
  void TearDown() override { main.reset(); }

  void choose(const QString& terminal) {
    auto* list = child<QComboBox>(window, "cmbterminal");
    // findText gives -1 for a name that is not listed, which leaves the combo box with no current
    // item.
    list->setCurrentIndex(list->findText(terminal));
  }
  void click(const char* name) { child<QPushButton>(window, name)->click(); }

  std::unique_ptr<MainWindow> main;
  RemoteAdminWindow* window = nullptr;
};

TEST_F(RemoteAdminWindowsTest, EveryCaptionAndListedKeyIsInBothLanguages) {
  ScheduleDialog schedule(server->language(), prompt, clock);
  for (const QString& file : {QStringLiteral("Portuguese.tcl"), QStringLiteral("English.tcl")}) {
    // Each language file is loaded from the folder the build defines, so both files are checked
    // whatever language the shop is set to.
    const Language language(QStringLiteral(CRONOLETA_LANGUAGES_DIR), file);
    EXPECT_EQ(missingCaptions(window, language), QStringList()) << file.toStdString();
    EXPECT_EQ(missingCaptions(&window->captureWindow(), language), QStringList()) << file.toStdString();
    EXPECT_EQ(missingCaptions(&schedule, language), QStringList()) << file.toStdString();
    // The keys read by name: the window styles, the all entry and the scheduling refusals.
    for (const char* key : {"cmbjanela0", "cmbjanela1", "cmbjanela2", "cmbjanela3", "String1"})
      EXPECT_FALSE(language.text(kSection, QString::fromLatin1(key)).isEmpty()) << key;  // language-keys: dynamic
    // These keys are looked up in the capture window's own section.
    for (const char* key : {"MsgBox1", "MsgBox2", "TituloForm"})  // the capture's endings
      EXPECT_FALSE(language.text(QStringLiteral("frmcapturar_tela"), QString::fromLatin1(key)).isEmpty()) << key;  // language-keys: dynamic
    EXPECT_FALSE(language.text(QStringLiteral("frmprincipal_adm"), QStringLiteral("MsgBox79")).isEmpty());
    for (const char* key : {"MsgBox1", "MsgBox2", "MsgBox3", "MsgBox1_2"})
      EXPECT_FALSE(language.text(QStringLiteral("frmagendar_msg"), QString::fromLatin1(key)).isEmpty()) << key;  // language-keys: dynamic
  }
}

// The operator opens the window from the menu, sets the volume on all stations, reads a
// station's volume range and task list and ends a task; a station whose link is down refuses.
TEST_F(RemoteAdminWindowsTest, OperatorDrivesStationsFromTheWindow) {
  StationProcess a(port, QStringLiteral("127.0.0.11")), b(port, QStringLiteral("127.0.0.12"));
  ASSERT_TRUE(a.waitFor(QStringLiteral("station=01")));
  ASSERT_TRUE(b.waitFor(QStringLiteral("station=02")));
  // Waits until the second record has a connection index of 0 or more, so the link is up before
  // the window lists the terminals.
  ASSERT_TRUE(waitUntil([&] { return record(1).Indice_Conexao >= 0; }));

  auto* entry = main->findChild<QAction*>(QStringLiteral("mnuconexao_avancada"));
  ASSERT_NE(entry, nullptr);
  EXPECT_TRUE(entry->isEnabled());
  entry->trigger();
  ASSERT_TRUE(window->isVisible());
  auto* list = child<QComboBox>(window, "cmbterminal");
  ASSERT_EQ(list->count(), 4);  // three terminals and the all entry, last
  EXPECT_EQ(list->itemText(3), server->language().text(kSection, QStringLiteral("String1")));

  // Every station: the volume needs no range.
  list->setCurrentIndex(3);
  auto* volume = child<QSlider>(window, "sldvolume");
  ASSERT_TRUE(volume->isEnabled());
  // With the all entry chosen the slider is already enabled, and the value is sent to every
  // connected station as "volume 20000 all".
  volume->setValue(20000);
  click("cmdok_volume");
  EXPECT_TRUE(a.waitFor(QStringLiteral("volume 20000 all")));
  EXPECT_TRUE(b.waitFor(QStringLiteral("volume 20000 all")));

  // One station: its range enables the control.
  list->setCurrentIndex(0);
  // Choosing one station disables the slider until that station's range arrives, which sets the
  // maximum to 65535.
  EXPECT_FALSE(volume->isEnabled());
  ASSERT_TRUE(waitUntil([&] { return volume->isEnabled(); }));
  EXPECT_EQ(volume->maximum(), 65535);

  click("cmdresumida");
  auto* tasks = child<QListWidget>(window, "lsttarefas");
  // The task list fills asynchronously, so the test waits for the one task rather than reading it
  // straight after the click.
  ASSERT_TRUE(waitUntil([&] { return tasks->count() == 1; }));
  click("cmdfinalizar_tarefa");  // nothing selected
  EXPECT_TRUE(prompt.showed(kSection + QStringLiteral("/MsgBox5")));
  tasks->setCurrentRow(0);
  click("cmdfinalizar_tarefa");
  EXPECT_TRUE(a.waitFor(QStringLiteral("task ended: title=Bloco de notas")));

  child<QLineEdit>(window, "txtmensagem")->setText(QStringLiteral("Boa tarde"));
  click("cmdenviar_msg");
  // The message is sent immediately, and the station reports scheduled=0.
  EXPECT_TRUE(a.waitFor(QStringLiteral("message: Boa tarde scheduled=0")));

  prompt.clear();
  list->setCurrentIndex(2);  // not connected
  child<QRadioButton>(window, "optreiniciar")->setChecked(true);
  click("cmdok_desligar");
  // The station whose link is down is refused with MsgBox2 alone.
  EXPECT_EQ(prompt.shown(), QStringList{kSection + QStringLiteral("/MsgBox2")});
  list->setCurrentIndex(1);
  click("cmdok_desligar");
  // Index 1 is station b, which receives the restart option as "power Reiniciar".
  EXPECT_TRUE(b.waitFor(QStringLiteral("power Reiniciar")));

  // The remembered folders are written together when the window closes.
  window->close();
  const QByteArray config = shop.readFile(QStringLiteral("config.ini"));
  EXPECT_TRUE(config.contains("[Enviar Som]") && config.contains("[Executar]")) << config.toStdString();
}

// The capture window shows the progress, then the station's picture with scroll bars.
TEST_F(RemoteAdminWindowsTest, CaptureWindowShowsTheStationsPicture) {
  StationProcess a(port, QStringLiteral("127.0.0.11"));
  ASSERT_TRUE(a.waitFor(QStringLiteral("station=01")));
  ASSERT_TRUE(waitUntil([&] { return record(0).Indice_Conexao >= 0; }));
  window->Listar_Micros();
  window->show();
  click("cmdcapturar_tela");
  CaptureWindow& shown = window->captureWindow();
  EXPECT_TRUE(shown.isVisible());
  // The picture can take a while, so the wait is raised to 20 s, and on failure the station's
  // output is printed.
  ASSERT_TRUE(waitUntil([&] { return shown.hasPicture(); }, 20000)) << a.output().toStdString();
  auto* picture = child<QLabel>(&shown, "TelaCapturada");
  // The label holds the picture at 320 × 200, and saving is enabled once it is there.
  EXPECT_EQ(picture->pixmap().size(), QSize(320, 200));
  EXPECT_TRUE(child<QPushButton>(&shown, "cmdsalvar")->isEnabled());
  saveScreenshot(&shown, QStringLiteral("frmcapturar_tela"));
}

TEST_F(RemoteAdminWindowsTest, ScheduleDialogRefusesAPastOrBadTime) {
  ScheduleDialog dialog(server->language(), prompt, clock);  // the clock says 10:00
  auto* time = child<QLineEdit>(&dialog, "txthora");
  // The cases are empty, an hour past 23, and one minute before the clock's 10:00. Each one shows
  // only its own message and leaves the dialog rejected.
  const std::pair<const char*, const char*> cases[] = {{"", "MsgBox1"}, {"27:10", "MsgBox2"}, {"09:59", "MsgBox3"}};
  for (const auto& [typed, key] : cases) {
    prompt.clear();
    time->setText(QString::fromLatin1(typed));
    child<QPushButton>(&dialog, "cmdok")->click();
    EXPECT_EQ(prompt.shown(), QStringList{QStringLiteral("frmagendar_msg/") + QString::fromLatin1(key)}) << typed;
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
  }
  // A time after the clock is accepted, and the dialog hands back both the time and the sound
  // choice.
  time->setText(QStringLiteral("10:30"));
  child<QCheckBox>(&dialog, "chksom")->setChecked(true);
  child<QPushButton>(&dialog, "cmdok")->click();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(dialog.time(), QStringLiteral("10:30"));
  EXPECT_TRUE(dialog.sound());
}

}  // namespace
