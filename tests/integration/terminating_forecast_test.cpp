#include "charging/tariffs/tariff_file.h"
#include "sessions/session_clock.h"
#include "station_link/station_sessions.h"
#include "station_link_fixture.h"
#include "store/database/database.h"

namespace {

// tab_terminando's forecast keeps the tariff files and the customers' discounts in memory
// between ticks; these tests change what it keeps and expect the forecast to follow.
class TerminatingForecastTest : public StationLinkFixture {
 protected:
  void SetUp() override {
    StationLinkFixture::SetUp();
    startServer();
  }
  QString internet() { return server->tariffs().names().services[1]; }
  // Every day of the week at `price` a minute.
  void everyDayAt(double price) {
    const TariffFolder folder = server->tariffs();
    for (const QString& day : folder.names().days) writeTariff(TariffNames::weekdayFile(internet(), day), price);
  }
  void writeTariff(const QString& file, double price) {
    TariffSet set;
    set.entries.push_back(TariffEntry{});
    set.entries.back().valor = price;
    ASSERT_TRUE(tariff_file::write(server->tariffs().path(file), set, u','));
  }
  // Terminal t runs a pre-paid use of the customer with `credit` left.
  void runPrepaid(const QString& customer, int t = 0, const QString& credit = QStringLiteral("3,00")) {
    TerminalRecord& r = record(t);
    r.Status_Texto = link().terminals().texts().sessionRunning;
    r.Tipo_Codigo = link().terminals().texts().prepaidType;
    r.Codigo = QStringLiteral("00000000000%1").arg(t + 1);
    r.Nome = customer;
    r.Servico = internet();
    r.Creditos = credit;
  }
  QString forecast() {
    SessionClock& c = server->sessions().sessionClock();
    c.tick();
    return c.terminating().cell(0, 3);
  }
};

TEST_F(TerminatingForecastTest, FollowsATariffChangeAndADateFile) {
  everyDayAt(0.05);
  runPrepaid(QStringLiteral("-"));
  EXPECT_EQ(forecast(), "01:00");
  // The tariff editor, a restored backup and the regional settings all revoke the tariffs.
  everyDayAt(0.10);
  server->revokeTariffs();
  EXPECT_EQ(forecast(), "00:30");
  // A file for tomorrow's date serves tomorrow, once the day has come.
  writeTariff(server->tariffs().names().dateFile(internet(), clock.today().addDays(1)), 0.20);
  server->revokeTariffs();
  EXPECT_EQ(forecast(), "00:30");
  clock.set(clock.now().addDays(1));
  EXPECT_EQ(forecast(), "00:15");
}

TEST_F(TerminatingForecastTest, FollowsADiscountChangeWithinAMinute) {
  everyDayAt(0.05);
  server->database().exec("Insert into Clientes (Codigo, Nome, Nick, Grupo) values (50, 'Ana', 'ana', 'Ouro')");
  server->database().exec("Insert into Grupo_Clientes (Codigo, Grupo, Desconto) values (50, 'Ouro', '0')");
  runPrepaid(QStringLiteral("Ana"));
  EXPECT_EQ(forecast(), "01:00");
  server->database().exec("Update Grupo_Clientes Set Desconto='50' Where Grupo='Ouro'");
  clock.advanceMs(61 * 1000);
  EXPECT_EQ(forecast(), "02:00");
}

TEST_F(TerminatingForecastTest, SpecialCustomersAreLeftOutWithinAMinuteOfTheirGroupsChange) {
  everyDayAt(0.05);
  server->database().exec("Insert into Grupo_Clientes (Codigo, Grupo, Desconto) values (50, 'Ouro', '100')");
  server->database().exec("Insert into Grupo_Clientes (Codigo, Grupo, Desconto) values (51, 'Prata', '50')");
  server->database().exec("Insert into Clientes (Codigo, Nome, Nick, Grupo) values (50, 'Ana', 'ana', 'Ouro')");
  server->database().exec("Insert into Clientes (Codigo, Nome, Nick, Grupo) values (51, 'Bia', 'bia', 'Prata')");
  runPrepaid(QStringLiteral("Ana"), 0, QStringLiteral("1,00"));  // the least credit, but special
  runPrepaid(QStringLiteral("Bia"), 1, QStringLiteral("2,00"));
  runPrepaid(QStringLiteral("-"), 2, QStringLiteral("3,00"));
  SessionClock& c = server->sessions().sessionClock();
  auto shown = [&] {
    c.tick();
    QStringList rows;
    for (int row = 0; row < c.terminating().rowCount(); ++row) rows << c.terminating().cell(row, 1);
    return rows.join(u',');
  };
  const QString ana = record(0).Identificacao, bia = record(1).Identificacao, none = record(2).Identificacao;
  EXPECT_EQ(shown(), bia + u',' + none);
  EXPECT_EQ(c.terminating().cell(0, 0), QStringLiteral("1º"));
  // Bia's group becomes special, Ana's no longer: the list follows within a minute.
  server->database().exec("Update Grupo_Clientes Set Desconto='100' Where Grupo='Prata'");
  server->database().exec("Update Grupo_Clientes Set Desconto='99' Where Grupo='Ouro'");
  clock.advanceMs(61 * 1000);
  EXPECT_EQ(shown(), ana + u',' + none);
  // Only the rows shown are asked about: a special customer frees its place for the next one.
  c.setTerminatingRows(1);
  server->database().exec("Update Grupo_Clientes Set Desconto='100' Where Grupo='Ouro'");
  clock.advanceMs(61 * 1000);
  EXPECT_EQ(shown(), none);
}

}  // namespace
