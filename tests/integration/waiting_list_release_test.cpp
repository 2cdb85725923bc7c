/*
 * Checks that only the head of the waiting list is released once the single terminal frees up.
 * Setup makes a reference station report a busy use, then queues two access codes through
 * WaitingList. The test first checks that serving is refused while the terminal is busy, and that
 * sending the second code directly is refused. It then serves the head and checks that the station
 * is told it was released and that the remaining code moves up to position 1.
 */
#include "sessions/session_control.h"
#include "sessions/waiting_list.h"
#include "sessions/waiting_list_head.h"
#include "station_link/station_sessions.h"
#include "station_link_fixture.h"
#include "store/database/database.h"

namespace {

// The head of the waiting list is served first, with reference stations.
class WaitingListReleaseTest : public StationLinkFixture {
 protected:
  Database& db() { return server->database(); }
  // Inserts an access code row whose other columns are fixed, so each call differs only in the
  // code.
  void addCode(const QString& code) {
    db().exec("Insert into Codigo_Acesso (Codigo_Acesso,status,Valor_Disponivel,Tipo_Codigo,URL,Data_Criacao,Vendido,"
              "Vinculado) values (?,'N','5,00','E','http://cafe','14/03/2026',1,0)",
              {code});
  }
  // Renders the waiting list as space-separated "position:code" items, or "position:name" when the
  // entry has no code. For example, one entry at position 1 holding code 000000000032 gives
  // "1:000000000032".
  QString order() {
    QStringList out;
    for (const auto& e : waiting_list::entries(db())) out << QString::number(e.position) + ":" + (e.isCode() ? e.code : e.name);
    return out.join(' ');
  }
};

TEST_F(WaitingListReleaseTest, OnlyTheHeadIsReleasedAndItsStationTakesItOffTheQueue) {
  startServer(1);
  addCode("000000000031");
  addCode("000000000032");
  StationProcess a(port, "127.0.0.11");
  ASSERT_TRUE(a.waitFor("station=01"));
  a.command("report cod=000000000099 tcod=I nome=Zé stus=C");  // the only terminal is busy
  ASSERT_TRUE(waitUntil([&] { return record(0).Codigo == "000000000099"; }));
  SessionControl& control = server->sessions().control();
  WaitingList list(db(), server->settings(), prompt);
  // Queues one true answer for each of the two additions below, for any confirmation they ask for.
  prompt.answer(true);
  prompt.answer(true);
  ASSERT_EQ(list.Adicionar_Cliente_Lista_Espera("000000000031", "-", "-"), 1);
  ASSERT_EQ(list.Adicionar_Cliente_Lista_Espera("000000000032", "-", "-"), 2);
  // With the only terminal still busy, serving the head is refused, and the message shown is
  // checked.
  EXPECT_EQ(serveWaitingHead(db(), server->sessions(), control, prompt, "Internet"), SessionControl::Outcome::Refused);
  EXPECT_EQ(prompt.shown().last(), "frmprincipal_adm/MsgBox59");

  a.command("report cod=- tcod=- nome=- stus=D");  // the terminal frees
  ASSERT_TRUE(waitUntil([&] { return !record(0).sessionRuns(link().terminals().texts()); }));
  // The terminal is now free, but sending the second queued code to row 0 directly is still
  // refused.
  EXPECT_EQ(control.Enviar_Codigo({0, "32", "Internet"}), SessionControl::Outcome::Refused);
  EXPECT_EQ(prompt.shown().last(), "frmprincipal_adm/MsgBox36");

  prompt.answer(true);
  // Serving the head now succeeds. On failure, every message shown so far is printed to explain
  // why.
  ASSERT_EQ(serveWaitingHead(db(), server->sessions(), control, prompt, "Internet"), SessionControl::Outcome::Sent)
      << prompt.shown().join(' ').toStdString();
  ASSERT_TRUE(a.waitFor("released 000000000031"));
  // The station asks the server about each queued code in turn, and the answers must differ
  // between the code still waiting and the one just released.
  a.command("send <reqspd><Script>ListaEspera</Script><LCodAcesso>000000000032</LCodAcesso><LNome>-</LNome></reqspd>");
  ASSERT_TRUE(a.waitFor("<LEspera>False</LEspera>")) << a.output().toStdString();
  a.command("send <reqspd><Script>ListaEspera</Script><LCodAcesso>000000000031</LCodAcesso><LNome>-</LNome></reqspd>");
  ASSERT_TRUE(a.waitFor("<LEspera>True</LEspera>")) << a.output().toStdString();
  // The released head is gone and the other code moved from position 2 to 1.
  EXPECT_EQ(order(), "1:000000000032");
}

}  // namespace
