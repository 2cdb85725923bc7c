/*
 * Checks that Server::changeLanguage reaches everything already running. An open SingleCodeDialog
 * gets a new title, a MainWindow menu action is relabelled, and a connected station process prints
 * a renewed greeting in English. The station's first greeting, in Portuguese, is awaited before
 * the switch, so the later renewed greeting can only come from the change.
 */
#include <gtest/gtest.h>

#include <QAction>

#include "integration/station_link_fixture.h"
#include "station_link/station_running_codes.h"
#include "ui/codes/code_windows.h"
#include "ui/codes/new_code_dialogs.h"
#include "ui/main_window.h"

namespace {

class LanguageChange : public StationLinkFixture {};

// A change of language reaches every open window and every station.
TEST_F(LanguageChange, OpenWindowsAndStationsFollowTheNewLanguage) {
  startServer();
  StationProcess station(port, QStringLiteral("127.0.0.11"));
  ASSERT_TRUE(station.waitFor(QStringLiteral("greeting language=Portuguese.tcl")));
  MainWindow window(*server);
  auto* open = new SingleCodeDialog(codeContext(*server), &window);
  EXPECT_EQ(open->windowTitle(), QStringLiteral("Cadastrar código de acesso"));

  server->changeLanguage(QStringLiteral("English.tcl"));
  EXPECT_EQ(open->windowTitle(), QStringLiteral("New access code"));
  EXPECT_EQ(window.findChild<QAction*>(QStringLiteral("mnucadastro_simples"))->text(), QStringLiteral("&New access code..."));
  // The station's output is printed on failure, to show which greeting it last reported.
  EXPECT_TRUE(station.waitFor(QStringLiteral("renewed greeting language=English.tcl")))
      << station.output().toStdString();
}

}  // namespace
