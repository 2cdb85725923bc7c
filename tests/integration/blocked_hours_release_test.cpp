#include "sessions/blocked_hours.h"
#include "sessions/session_control.h"
#include "station_link/station_sessions.h"
#include "station_link_fixture.h"
#include "store/database/database.h"

namespace {

// Releases inside and before the shop's blocked hours, with a reference station.
class BlockedHoursReleaseTest : public StationLinkFixture {
 protected:
  Database& db() { return server->database(); }
  void customerWithCode(const QString& name, const QString& code, const QString& birth) {
    // The code is pre-paid ('E') with 5,00 of credit and already linked (Vinculado 1), so a
    // release carries the customer's name.
    db().exec("Insert into Codigo_Acesso (Codigo_Acesso,status,Valor_Disponivel,Tipo_Codigo,URL,Data_Criacao,Vendido,"
              "Vinculado) values (?,'N','5,00','E','http://cafe','14/03/2026',1,1)",
              {code});
    db().exec("Insert into Links (Codigo,Nome,Codigo_Acesso) values (?,?,?)", {db().nextKey("Links"), name, code});
    // The birth date is what age rules judge: 1990 makes an adult on the fixture's date, 2015 a
    // child under 18.
    db().exec("Insert into Clientes (Codigo,Nome,Nick,Grupo,Data_Nasc) values (?,?,?,'',?)",
              {db().nextKey("Clientes"), name, name.left(3), birth});
  }
  // Today's weekday file (the fixture's clock stands on a Saturday at 10:00).
  void todaysRules(const QList<blocked_hours::Rule>& rules) {
    const TariffFolder folder = server->tariffs();
    // The clock's weekday picks the day name whose rules file is written, so the rules apply to
    // the day the server believes it is.
    const QString day = folder.names().days.at(TariffNames::dayIndex(clock.today()));
    ASSERT_TRUE(blocked_hours::writeRules(folder.path(blocked_hours::fileName(day)), rules));
  }
  static blocked_hours::Rule rule(const QString& start, const QString& end, std::optional<int> age = {}) {
    blocked_hours::Rule r;
    r.start = start;
    r.end = end;
    r.age = age;
    // A rule given no age applies to everyone; one with an age is active only as an age rule.
    r.ageActive = age.has_value();
    return r;
  }
  SessionControl::Outcome release(const QString& code) {
    // Releases on terminal 0; the tests pass short codes such as "21" and expect the station to
    // report the twelve-digit 000000000021.
    return server->sessions().control().Enviar_Codigo({0, code, "Internet"});
  }
};

TEST_F(BlockedHoursReleaseTest, InsideABlockedHourTheOperatorDecidesAndTheStationIsTold) {
  startServer();
  customerWithCode("Ana Souza", "000000000021", "02/05/1990");
  todaysRules({rule("09:00", "11:00")});
  StationProcess a(port, "127.0.0.11");
  ASSERT_TRUE(a.waitFor("station=01"));
  // The release is only tried once the server sees terminal 0's link up.
  ASSERT_TRUE(waitUntil([&] { return record(0).linkIsUp(link().terminals().texts()); }));

  // At 10:00 the 09:00–11:00 block applies, so the operator is asked; answering no refuses the
  // release.
  prompt.answer(false);
  EXPECT_EQ(release("21"), SessionControl::Outcome::Refused);
  EXPECT_EQ(prompt.shown().last(), "frmprincipal_adm/MsgBox46");

  prompt.answer(true);
  ASSERT_EQ(release("21"), SessionControl::Outcome::Sent);
  ASSERT_TRUE(a.waitFor("released 000000000021"));
  // After the operator's yes the release goes out with bloqid -1 and no block times, since the
  // block is already under way.
  EXPECT_TRUE(a.output().contains("<bloqid>-1</bloqid><LibDeb>0</LibDeb><Transf>0</Transf>")) << a.output().toStdString();
  EXPECT_FALSE(a.output().contains("<Ini_PHBloq>"));
}

TEST_F(BlockedHoursReleaseTest, ABlockLaterTodayTravelsWithTheReleaseAndAnswersTheStationsQuestion) {
  startServer();
  customerWithCode("Ana Souza", "000000000022", "02/05/1990");
  // At 10:00 the age rule is in force, but the customer is an adult, so only the evening block is
  // sent, with bloqid 0.
  todaysRules({rule("18:00", "20:00"), rule("09:00", "11:00", 18)});  // the age rule leaves an adult alone
  StationProcess a(port, "127.0.0.11");
  ASSERT_TRUE(a.waitFor("station=01"));
  ASSERT_TRUE(waitUntil([&] { return record(0).linkIsUp(link().terminals().texts()); }));

  ASSERT_EQ(release("22"), SessionControl::Outcome::Sent) << prompt.shown().join(' ').toStdString();
  ASSERT_TRUE(a.waitFor("released 000000000022"));
  const QString block = "<Ini_PHBloq>18:00</Ini_PHBloq><Fim_PHBloq>20:00</Fim_PHBloq>";
  EXPECT_TRUE(a.output().contains("<bloqid>0</bloqid><LibDeb>0</LibDeb>" + block + "<Transf>0</Transf>"))
      << a.output().toStdString();
  ASSERT_TRUE(a.waitFor("login accepted: name=Ana Souza"));
  ASSERT_TRUE(waitUntil([&] { return record(0).Nome == "Ana Souza"; }));

  const int before = a.output().count(block);
  // The station asks about the block by the session's Identificacao and gets the same block fields
  // again.
  a.command("send <PHIDBloq>" + record(0).Identificacao + "</PHIDBloq>");
  EXPECT_TRUE(waitUntil([&] { return a.output().count(block) > before; })) << a.output().toStdString();
}

TEST_F(BlockedHoursReleaseTest, AStationsOwnLoginIsRefusedInsideAnAgeRuleUnlessReleased) {
  startServer();
  customerWithCode("Bia Lima", "000000000023", "02/05/2015");
  todaysRules({rule("09:00", "11:00", 18)});
  StationProcess a(port, "127.0.0.11");
  ASSERT_TRUE(a.waitFor("station=01"));
  // A child's own login inside the age rule is answered IdadeBloq; sent again with bloqid True, it
  // is accepted.
  a.command("send <reqspd><Script>ValidarCodigo</Script><CodAcesso>000000000023</CodAcesso></reqspd>");
  EXPECT_TRUE(a.waitFor("<CodAcesso>IdadeBloq</CodAcesso>")) << a.output().toStdString();
  a.command("send <reqspd><Script>ValidarCodigo</Script><CodAcesso>000000000023</CodAcesso><bloqid>True</bloqid>"
            "</reqspd>");
  EXPECT_TRUE(a.waitFor("<No>Bia Lima</No>")) << a.output().toStdString();
}

}  // namespace
