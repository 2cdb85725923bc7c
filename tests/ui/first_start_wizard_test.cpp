#include <QApplication>
#include <QAbstractButton>
#include <QLineEdit>
#include <QSpinBox>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

#include "integration/station_link_fixture.h"
#include "station_link/station_link.h"
#include "station_link/station_setup.h"
#include "store/cash/cash_register.h"
#include "store/operators/operator_session.h"
#include "support/find_child.h"
#include "support/screenshot.h"
#include "support/window_captions.h"
#include "ui/first_run/first_run.h"
#include "ui/first_run/first_start_wizard.h"
#include "ui/operators/window_startup.h"

namespace {

void type(QWidget* window, const char* field, const QString& text) { child<QLineEdit>(window, field)->setText(text); }

// The owner at the wizard the real start-up windows open, page by page, with the mistakes an
// owner makes on the way.
void ownerFillsTheWizard(ScriptedPrompt& prompt, const Language& english, int* pagesSeen) {
  auto* wizard = qobject_cast<FirstStartWizard*>(QApplication::activeModalWidget());
  ASSERT_NE(wizard, nullptr) << "the first start opens the wizard";
  EXPECT_EQ(missingCaptions(wizard, english), QStringList());
  EXPECT_EQ(wizard->currentId(), 0);
  type(wizard, "txtnome", "Joana");
  type(wizard, "txtsenha", "segredo");
  type(wizard, "txtconfirma", "segredx");
  wizard->next();
  EXPECT_EQ(wizard->currentId(), 0) << "two different passwords are refused";
  EXPECT_TRUE(prompt.showed("frmsegurança_adm/MsgBox12"));
  type(wizard, "txtconfirma", "segredo");
  wizard->next();
  ASSERT_EQ(wizard->currentId(), 1);
  ++*pagesSeen;

  // This computer's address is proposed as a whole address, ready to accept.
  EXPECT_FALSE(StationSetup::cleanAddress(child<QLineEdit>(wizard, "txtip")->text()).isEmpty());
  type(wizard, "txtidentificacao", "Balcao");
  type(wizard, "txtip", "127.0.0.250");
  child<QSpinBox>(wizard, "txtquantidade")->setValue(10);
  wizard->next();
  EXPECT_EQ(wizard->currentId(), 1) << "ten terminals do not fit after .250";
  EXPECT_TRUE(prompt.showed("frmcomputadores/MsgBox6"));
  type(wizard, "txtip", "127.0.0.20");
  child<QSpinBox>(wizard, "txtquantidade")->setValue(3);
  wizard->next();
  ASSERT_EQ(wizard->currentId(), 2);
  ++*pagesSeen;

  // Comma decimal, dot grouping: "50.00" is not fifty (nor five thousand): refused.
  auto* finish = wizard->button(QWizard::FinishButton);
  type(wizard, "txtvalor", "50.00");
  finish->click();
  EXPECT_TRUE(wizard->isVisible());
  EXPECT_TRUE(prompt.showed("frmabertura_caixa/MsgBox1"));
  type(wizard, "txtvalor", "50,00");
  saveScreenshot(wizard, "first_start_wizard_register");
  finish->click();
  EXPECT_FALSE(wizard->isVisible());
  ++*pagesSeen;
}

// Runs `act` on the modal window named `name` once the start-up opens it.
void whenModal(const char* name, std::function<void(QWidget*)> act) {
  auto* poll = new QTimer;
  QObject::connect(poll, &QTimer::timeout, [poll, name, act] {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || modal->objectName() != QLatin1String(name)) return;
    poll->stop();
    poll->deleteLater();
    act(modal);
  });
  poll->start(20);
}

class FirstStartWizardTest : public StationLinkFixture {};

TEST_F(FirstStartWizardTest, LeadsANewShopFromTheAdministratorToTerminalsAndAnOpenRegister) {
  server = std::make_unique<Server>(shop.shop(), clock, prompt, testServerOptions());
  WindowStartup windows(*server);
  server->setStartupDialogs(&windows);
  const Language english(QStringLiteral(CRONOLETA_LANGUAGES_DIR), QStringLiteral("English.tcl"));
  int pagesSeen = 0;
  whenModal("frmprimeiro_inicio", [&](QWidget*) { ownerFillsTheWizard(prompt, english, &pagesSeen); });
  QString why;
  ASSERT_TRUE(server->start(&why)) << qPrintable(why);
  EXPECT_EQ(pagesSeen, 3);

  // The administrator is logged in without a second login window; the name keeps its case.
  EXPECT_EQ(server->operators().name(), "Joana");
  EXPECT_TRUE(server->operators().administrator());
  EXPECT_EQ(server->cash().current(), 1);
  EXPECT_EQ(server->cash().Caixa_Inicial(1), "50,00");

  // The terminals are defined after the start with the stations command's operation.
  EXPECT_EQ(link().pool().LocalPort, 0);
  const quint16 stationsPort = freePort();
  GravarINI(shop.shop().serverInf(), QStringLiteral("Servidor"), QStringLiteral("Porta"), QString::number(stationsPort));
  completeFirstStart(*server, nullptr, windows.firstStartPlan());
  StationSetup setup(server->database(), server->shop(), server->language(), server->prompt(), server->stationLink());
  const auto stations = setup.list();
  ASSERT_EQ(stations.size(), 4u);
  EXPECT_TRUE(stations[0].server);
  EXPECT_EQ(stations[0].ip, "127.0.0.20");
  EXPECT_EQ(stations[3].ip, "127.0.0.23");
  EXPECT_EQ(link().pool().listeningPort(), stationsPort);
  EXPECT_EQ(server->cash().current(), 1) << "defining the terminals opens no other register";
}

TEST_F(FirstStartWizardTest, AWizardClosedOnTheWayOpensNoRegisterWithAnAmountNobodyGave) {
  server = std::make_unique<Server>(shop.shop(), clock, prompt, testServerOptions());
  WindowStartup windows(*server);
  server->setStartupDialogs(&windows);
  // The owner leaves at once: the server runs password-free and asks the amount on its own.
  whenModal("frmprimeiro_inicio", [](QWidget* wizard) {
    wizard->close();
    whenModal("frmabertura_caixa", [](QWidget* amount) {
      child<QLineEdit>(amount, "txtvalor")->setText("12,50");
      child<QAbstractButton>(amount, "cmdok")->click();
    });
  });
  ASSERT_TRUE(server->start(nullptr));
  EXPECT_FALSE(server->operators().loggedIn());
  EXPECT_FALSE(windows.firstStartPlan().terminals);
  EXPECT_EQ(server->cash().Caixa_Inicial(1), "12,50");
}

}  // namespace
