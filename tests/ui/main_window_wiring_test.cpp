/*
 * Checks how the main window's menus are wired: which entries are enabled, which modal window each
 * opens, that access keys do not clash in either language, and that the large-database warning and
 * the automatic-backup window appear when due. The helpers find actions by their "mnu" object
 * names. They detect an opened window by scheduling a zero-delay timer before triggering an entry,
 * so the check runs inside the dialog's own modal loop. The last test starts real station
 * processes on loopback addresses through a station link fixture to drive the status counters.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTableView>
#include <QTimer>

#include "integration/station_link_fixture.h"
#include "store/database/backup_schedule.h"
#include "store/database/database.h"
#include "support/screenshot.h"
#include "support/server_fixture.h"
#include "ui/main_window.h"
#include "ui/stations/station_events_view.h"

namespace {

// The object name of the modal window that `entry` opens (closed again at once), "" when none.
QString windowOpenedBy(QAction* entry) {
  QString opened;
  // The zero-delay timer fires only once an event loop runs, which is inside the modal loop that
  // trigger() starts; closing the dialog there lets trigger() return. If no modal widget is
  // active, opened stays empty.
  QTimer::singleShot(0, [&opened] {
    if (QWidget* w = QApplication::activeModalWidget()) {
      opened = w->objectName();
      w->close();
    }
  });
  // Blocks until the modal window opened by the entry has been closed by the timer above.
  entry->trigger();
  return opened;
}

QStringList enabledEntries(const MainWindow& window) {
  // Collects the enabled leaf entries, meaning actions whose name starts with "mnu" and which
  // carry no submenu. Sorting makes the comparison independent of the order the actions were
  // created in.
  QStringList names;
  for (const QAction* a : window.findChildren<QAction*>())
    if (a->objectName().startsWith(QStringLiteral("mnu")) && !a->menu() && a->isEnabled()) names << a->objectName();
  names.sort();
  return names;
}

// The access keys ("&x") that more than one caption of `captions` uses.
QStringList clashingKeys(const QStringList& captions) {
  // Only the first '&' of each caption counts; a caption without one, or ending in it, is skipped.
  // Keys compare case-insensitively, so "Cai&xa" followed by "E&Xit" reports "x in E&Xit", and
  // every later repeat is reported as well.
  QStringList seen, clashes;
  for (const QString& c : captions) {
    const qsizetype at = c.indexOf(u'&');
    if (at < 0 || at + 1 >= c.size()) continue;
    const QString key = c.mid(at + 1, 1).toLower();
    if (seen.contains(key)) clashes << key + QStringLiteral(" in ") + c;
    seen << key;
  }
  return clashes;
}

class MainWindowWiringTest : public ::testing::Test {
 protected:
  void SetUp() override { ensureApplication(); }
  ServerFixture f;
};

}  // namespace

TEST_F(MainWindowWiringTest, OnlyWiredEntriesAreEnabledAndEachOpensItsWindow) {
  MainWindow window(f.start());
  window.show();
  // Exactly these nine entries are enabled; any other "mnu" action left enabled, or one of these
  // disabled, fails the comparison.
  EXPECT_EQ(enabledEntries(window),
            QStringList({"mnubackup", "mnucomputadores", "mnuconfiguracoes_gerais",
                         "mnuliberar_conexao_rpd", "mnulimpar_fnl", "mnuotimizar", "mnurestaurar_comunicacao",
                         "mnuretirar_lista_fnl", "mnusair"}));
  // Each pair maps a menu entry to the object name of the modal window it must open. Names are
  // decoded as UTF-8, which the "ç" in one window name needs.
  const struct {
    const char* entry;
    const char* window;
  } cases[] = {{"mnucomputadores", "frmcomputadores"},
               {"mnubackup", "frmconfig_backup"},
               {"mnuotimizar", "frmotimizar"},
               {"mnuconfiguracoes_gerais", "frmconfigurações_gerais"}};
  for (const auto& c : cases) {
    QAction* entry = window.findChild<QAction*>(QString::fromUtf8(c.entry));
    ASSERT_NE(entry, nullptr) << c.entry;
    EXPECT_EQ(windowOpenedBy(entry), QString::fromUtf8(c.window)) << c.entry;
  }
}

TEST_F(MainWindowWiringTest, AccessKeysAreUniqueInTheMenuBarAndInEachMenuInBothLanguages) {
  ServerFixture english;
  english.shop.writeFile("config.ini", "[Config_Regional]\nIdioma=English.tcl\n");
  MainWindow portuguese(f.start());
  MainWindow inEnglish(english.start());
  for (MainWindow* window : {&portuguese, &inEnglish}) {
    QStringList titles;
    // Only menus that are direct children of the menu bar count as titles, and there must be nine
    // of them; each menu's own entries are checked separately.
    for (QMenu* menu : window->menuBar()->findChildren<QMenu*>(Qt::FindDirectChildrenOnly)) {
      titles << menu->title();
      QStringList entries;
      // Separators carry no caption and are left out.
      for (const QAction* a : menu->actions())
        if (!a->isSeparator()) entries << a->text();
      EXPECT_EQ(clashingKeys(entries), QStringList()) << menu->objectName().toStdString();
    }
    EXPECT_EQ(titles.size(), 9);
    EXPECT_EQ(clashingKeys(titles), QStringList());
  }
}

TEST_F(MainWindowWiringTest, LargeDatabaseWarningOpensAtStartOnlyWhenDue) {
  {
    // The first window lives in this block, so it is destroyed before the server it refers to is
    // reset.
    MainWindow window(f.start());
    window.showAsConfigured();
    // With a fresh database the warning dialog is never created.
    EXPECT_EQ(window.findChild<QDialog*>(QStringLiteral("frmaviso_bd")), nullptr);
    // A recursive query inserts 20000 Log rows, so the next start finds a database large enough
    // for the warning.
    f.server->database().exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i < 20000) "
                                             "INSERT INTO Log (Codigo_Acesso) SELECT 'c' FROM n"));
  }
  // Destroys the first server, so the next start opens the same shop and database again, and the
  // check made at start-up now finds the grown database.
  f.server.reset();
  MainWindow window(f.start());
  window.showAsConfigured();
  auto* warning = window.findChild<QDialog*>(QStringLiteral("frmaviso_bd"));
  ASSERT_NE(warning, nullptr);
  EXPECT_TRUE(warning->isVisible());
  EXPECT_FALSE(warning->windowTitle().isEmpty());
}

TEST_F(MainWindowWiringTest, AutomaticBackupWindowShowsWhileTheBackupRuns) {
  Server& server = f.start();
  MainWindow window(server);
  window.show();
  auto* progress = window.findChild<QWidget*>(QStringLiteral("frmbackup_auto"));
  ASSERT_NE(progress, nullptr);
  EXPECT_FALSE(progress->isVisible());
  // Emitting the backup signals directly shows that the progress window follows them, without
  // running a real backup.
  Q_EMIT server.autoBackup().backupStarted();
  EXPECT_TRUE(progress->isVisible());
  Q_EMIT server.autoBackup().backupFinished(true);
  EXPECT_FALSE(progress->isVisible());
}

class MainWindowStationsTest : public StationLinkFixture {};

TEST_F(MainWindowStationsTest, CountersFollowTheStationsAndCommunicationIsRestored) {
  startServer();
  MainWindow window(*server);
  // Routes the link's station events to the window, translated with the server's language.
  connectStationEvents(link(), server->language(), &window);
  window.resize(1280, 420);
  window.show();
  auto* counters = window.findChild<QLabel*>(QStringLiteral("lblcontador"));
  // Before any station connects, all three terminals count as without communication.
  EXPECT_EQ(counters->text(), "0 em uso   |   0 livres   |   3 sem comunicação");

  // Each station process connects from its own loopback address.
  StationProcess one(port, QStringLiteral("127.0.0.11")), two(port, QStringLiteral("127.0.0.12")),
      three(port, QStringLiteral("127.0.0.13"));
  // Waits for each process to print "station=" before the counters are checked.
  for (StationProcess* s : {&one, &two, &three}) ASSERT_TRUE(s->waitFor(QStringLiteral("station=")));
  ASSERT_TRUE(waitUntil([&] { return counters->text() == "0 em uso   |   3 livres   |   0 sem comunicação"; }))
      << counters->text().toStdString();
  // This report puts station one's terminal in use, as the next counter check expects.
  one.command(QStringLiteral("report cod=000000000101 tcod=I hini=09:00:00 hdur=01:00:00 vala=4 nome=\"Ana Souza\" nick=ana "
                             "gpr=Geral stus=C prog=Navegador serv=Internet paus=Nao"));
  ASSERT_TRUE(waitUntil([&] { return counters->text() == "1 em uso   |   2 livres   |   0 sem comunicação"; }))
      << counters->text().toStdString();
  // An environment variable can override the screenshot's file name.
  const QString shot = qEnvironmentVariable("CRONOLETA_SCREENSHOT");
  EXPECT_FALSE(saveScreenshot(&window, shot.isEmpty() ? QStringLiteral("frmprincipal_adm-stations") : shot).isEmpty());

  // Quitting one station drops its link, so one terminal moves from free to without communication.
  three.command(QStringLiteral("quit"));
  ASSERT_TRUE(waitUntil([&] { return counters->text() == "1 em uso   |   1 livres   |   1 sem comunicação"; }))
      << counters->text().toStdString();

  // Restoring communication closes every link, reloads the terminals and tells the operator.
  window.findChild<QAction*>(QStringLiteral("mnurestaurar_comunicacao"))->trigger();
  // The message is looked for among all prompts shown so far, not as the only one.
  EXPECT_TRUE(prompt.shown().contains(QStringLiteral("frmprincipal_adm/MsgBox60")));
  // The counters are already reset when trigger() returns, so no wait is needed here.
  EXPECT_EQ(counters->text(), "0 em uso   |   0 livres   |   3 sem comunicação");
}
