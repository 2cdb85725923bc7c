/*
 * Sells a 5,00 recharge onto access code 000000000077 while a scripted station reports that code
 * as running. It then checks the saved credit, the sale rows and the last box shown, both when the
 * recharge is confirmed and when it goes unanswered. Each test waits until the running-codes table
 * puts the code on terminal 0 before calling recharge(), because the context built there carries
 * that table into the sale.
 */
#include "station_link_fixture.h"

#include "charging/access_codes/code_context.h"
#include "charging/access_codes/code_sales.h"
#include "station_link/station_running_codes.h"
#include "store/database/database.h"
#include "store/operators/operator_session.h"

namespace {

// A recharge of a code that runs on a real station: the station gets <carga> after the identity
// header and confirms with <RecOnline>, or stays silent and nothing is written.
class OnlineCredit : public StationLinkFixture {
 protected:
  void SetUp() override {
    StationLinkFixture::SetUp();
    startServer();
    Database& db = server->database();
    // Starting credit is 10,00, in the comma-decimal text the table stores, so a confirmed 5,00
    // recharge must leave 15,00.
    db.exec("Insert into Codigo_Acesso (Codigo_Acesso,status,Valor_Disponivel,Tipo_Codigo,URL,Data_Criacao,Vendido,"
            "Vinculado) values ('000000000077','S','10,00','E','www','14/03/2026',1,1)");
    db.exec("Insert into Links (Codigo, Nome, Codigo_Acesso) values (1,'Ana','000000000077')");
    running = std::make_unique<StationRunningCodes>(link());
  }

  // Recharges 5,00 on code 77 and waits for the end; the result.
  bool recharge() {
    const CodeContext context{server->database(), clock,  server->regional(), server->settings(),
                              server->language(), server->operators(), server->operators(), prompt,
                              server->cash(),     server->sounds(),    running.get()};
    // Preset yes for any question the sale puts to the operator.
    prompt.answer(true);
    bool finished = false, done = false;
    QObject receiver;
    codes::sell(context, {codes::Buyer::Customer, "Ana", codes::SaleKind::Recharge, "77", "5"}, &receiver,
                [&](bool ok, const codes::SaleRecord&) { finished = true, done = ok; });
    // The result only arrives through the callback, so the wait bounds the whole sale, including
    // one whose station never answers.
    EXPECT_TRUE(waitUntil([&] { return finished; }, 8000));
    return done;
  }
  QString credit() {
    return server->database().scalar("Select Valor_Disponivel From Codigo_Acesso Where Codigo_Acesso='000000000077'").toString();
  }

  std::unique_ptr<StationRunningCodes> running;
};

TEST_F(OnlineCredit, TheStationConfirmsTheRecharge) {
  StationProcess station(port, QStringLiteral("127.0.0.11"));
  ASSERT_TRUE(station.waitFor(QStringLiteral("station=01")));
  station.command(QStringLiteral("report cod=000000000077 tcod=E cred=10 nome=Ana stus=C"));
  // The report must reach the running-codes table first, or recharge() would start before the code
  // is seen running on terminal 0.
  ASSERT_TRUE(waitUntil([&] { return running->terminalRunning(QStringLiteral("000000000077")) == 0; }));
  // The station checks that the amount arrives as 5,00, then answers 1 in RecOnline.
  station.command(QStringLiteral("expect <carga>5,00</carga>"));
  station.command(QStringLiteral("send <RecOnline>1</RecOnline>"));
  EXPECT_TRUE(recharge()) << prompt.shown().join(' ').toStdString();
  EXPECT_EQ(credit(), "15,00");
  EXPECT_EQ(record(0).Resposta_Credito, 0);
  EXPECT_TRUE(station.output().contains("<id>Ordovane</id>")) << station.output().toStdString();
  EXPECT_EQ(prompt.shown().last(), "frmvenda_codigos/MsgBox12");
}

TEST_F(OnlineCredit, ASilentStationChangesNothing) {
  StationProcess station(port, QStringLiteral("127.0.0.11"));
  ASSERT_TRUE(station.waitFor(QStringLiteral("station=01")));
  station.command(QStringLiteral("report cod=000000000077 tcod=E cred=10 nome=Ana stus=C"));
  ASSERT_TRUE(waitUntil([&] { return running->terminalRunning(QStringLiteral("000000000077")) == 0; }));
  // No answer is scripted, so the sale ends false, and the credit, the sales table and the last
  // box all show that nothing was sold.
  EXPECT_FALSE(recharge());
  EXPECT_EQ(credit(), "10,00");
  EXPECT_EQ(server->database().scalar("Select Count(*) From Venda_Codigos").toInt(), 0);
  EXPECT_EQ(prompt.shown().last(), "frmvenda_codigos/MsgBox25");
  // Resposta_Credito of terminal 0 must read 0 again within one second of the failed wait.
  EXPECT_TRUE(waitUntil([&] { return record(0).Resposta_Credito == 0; }, 1000));
}

}  // namespace
