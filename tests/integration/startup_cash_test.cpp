/*
 * Checks the start-up sequence of operator login and cash register opening over consecutive
 * servers on the same shop folder. ScriptedStartup stands in for the start-up windows. It counts
 * first-start and login calls, records each register id whose opening amount is asked, answers 50,
 * and can raise a stop while the amount is being asked. Each block builds a new Server on the same
 * TempShop, so what one start writes is what the next start reads.
 */
#include <gtest/gtest.h>

#include "station_link/server.h"
#include "store/cash/cash_register.h"
#include "store/operators/operator_files.h"
#include "store/operators/operator_session.h"
#include "store/operators/startup_steps.h"
#include "support/server_fixture.h"
#include "support/fake_clock.h"
#include "support/qt_app.h"
#include "support/scripted_prompt.h"
#include "support/temp_shop.h"

namespace {

// The operator at the start-up windows: logs in with the password it was given, or gives up.
class ScriptedStartup final : public StartupDialogs {
 public:
  bool login(OperatorSession& session) override {
    ++logins;
    // An empty password means giving up. Otherwise the login succeeds only when OperatorSession
    // returns Ok for the name and password.
    return !password.isEmpty() && session.login(name, password) == OperatorSession::Login::Ok;
  }
  void createFirstOperator(OperatorSession& session) override {
    ++firstStarts;
    // With an empty name no operator is saved. The true flag is what makes the saved owner an
    // administrator, as the first start checks.
    if (!name.isEmpty()) session.files().save(name, password, true);
  }
  std::optional<double> openingAmount(CashRegister&, qint64 id) override {
    opened << id;
    // Setting stop here makes stopped() true while the amount is still being asked, before any
    // register opens.
    if (stopDuringAmount) stop = true;
    return 50;
  }
  bool stopped() const override { return stop; }

  // The owner "dono" with the password "segredo".
  static ScriptedStartup owner() {
    ScriptedStartup o;
    o.name = "dono";
    o.password = "segredo";
    return o;
  }

  QString name, password;
  bool stopDuringAmount = false, stop = false;
  int logins = 0, firstStarts = 0;
  QList<qint64> opened;
};

TEST(StartUp, FreshShopStartsPasswordFreeAndOpensRegisterOne) {
  ensureApplication();
  TempShop shop;
  FakeClock clock;
  ScriptedPrompt prompt;
  {
    Server server(shop.shop(), clock, prompt, testServerOptions());
    QString why;
    ASSERT_TRUE(server.start(&why)) << qPrintable(why);
    EXPECT_FALSE(server.operators().loggedIn());
    EXPECT_EQ(server.cash().current(), 1);
    EXPECT_TRUE(server.cash().Caixa_Aberto_Atual());
    // Without dialogs, nobody logs in and register 1 opens with an amount of 0.
    EXPECT_EQ(server.cash().Caixa_Inicial(1), "0");
  }
  // The register still open is kept at the next start.
  Server again(shop.shop(), clock, prompt, testServerOptions());
  ASSERT_TRUE(again.start(nullptr));
  EXPECT_EQ(again.cash().current(), 1);
}

TEST(StartUp, FirstStartCreatesTheAdministratorThenEveryStartAsksForTheLogin) {
  ensureApplication();
  TempShop shop;
  FakeClock clock;
  ScriptedPrompt prompt;
  ScriptedStartup windows = ScriptedStartup::owner();
  {
    Server server(shop.shop(), clock, prompt, testServerOptions());
    server.setStartupDialogs(&windows);
    ASSERT_TRUE(server.start(nullptr));
    EXPECT_EQ(windows.firstStarts, 1);
    EXPECT_EQ(windows.logins, 1);
    EXPECT_EQ(server.operators().name(), "dono");
    EXPECT_TRUE(server.operators().administrator());
    EXPECT_EQ(windows.opened, QList<qint64>{1});
    // The scripted amount of 50 is stored as 50,00.
    EXPECT_EQ(server.cash().Caixa_Inicial(1), "50,00");
    // Closing register 1 makes the next start open register 2.
    server.cash().close(1, "dono", "");
  }
  {
    // The register was closed: the next start opens register 2.
    Server server(shop.shop(), clock, prompt, testServerOptions());
    server.setStartupDialogs(&windows);
    ASSERT_TRUE(server.start(nullptr));
    // The first-start window is not shown again, login is asked a second time, and the opening
    // amount is asked for register 2.
    EXPECT_EQ(windows.firstStarts, 1);
    EXPECT_EQ(windows.logins, 2);
    EXPECT_EQ(windows.opened, QList<qint64>({1, 2}));
  }
  {
    // Giving up the login stops the start.
    windows.password.clear();
    Server server(shop.shop(), clock, prompt, testServerOptions());
    server.setStartupDialogs(&windows);
    QString why;
    EXPECT_FALSE(server.start(&why));
    EXPECT_FALSE(why.isEmpty());
  }
  {
    // With the password-free marker nobody is asked.
    OperatorFiles(shop.shop().systemFolder()).setPasswordFree(true);
    Server server(shop.shop(), clock, prompt, testServerOptions());
    server.setStartupDialogs(&windows);
    ASSERT_TRUE(server.start(nullptr));
    EXPECT_EQ(windows.logins, 3);
    EXPECT_FALSE(server.operators().loggedIn());
  }
}

TEST(StartUp, AStopDuringTheFirstStartOpensNoRegister) {
  ensureApplication();
  TempShop shop;
  FakeClock clock;
  ScriptedPrompt prompt;
  ScriptedStartup windows = ScriptedStartup::owner();
  windows.stopDuringAmount = true;
  {
    Server server(shop.shop(), clock, prompt, testServerOptions());
    server.setStartupDialogs(&windows);
    QString why;
    EXPECT_FALSE(server.start(&why)) << "a termination signal while the amount is asked stops the start";
    EXPECT_EQ(windows.opened, QList<qint64>{1});
    // Register 1 was asked for but not opened, so the current register reads 0.
    EXPECT_EQ(server.cash().Ler_Caixa_Atual(), 0) << "no register 1 opened with 0";
  }
  // The next start asks again for register 1 and opens it with the amount given.
  windows.stopDuringAmount = windows.stop = false;
  Server server(shop.shop(), clock, prompt, testServerOptions());
  server.setStartupDialogs(&windows);
  ASSERT_TRUE(server.start(nullptr));
  // Register 1 is asked for again, and this time it opens with the scripted 50.
  EXPECT_EQ(windows.opened, QList<qint64>({1, 1}));
  EXPECT_EQ(server.cash().Caixa_Inicial(1), "50,00");
}

}  // namespace
