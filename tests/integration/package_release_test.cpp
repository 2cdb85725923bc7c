#include "sessions/session_control.h"
#include "station_link/station_sessions.h"
#include "station_link_fixture.h"
#include "store/database/database.h"

namespace {

using PackageReleaseTest = StationLinkFixture;

// A code without credit whose package runs now is released, and the station learns the package.
TEST_F(PackageReleaseTest, APackageValidNowTravelsWithTheRelease) {
  startServer(1);
  Database& db = server->database();
  db.exec("Insert into Codigo_Acesso (Codigo_Acesso,status,Valor_Disponivel,Tipo_Codigo,URL,Data_Criacao,Vendido,"
          "Vinculado) values ('000000000051','N','0,00','E','http://cafe','14/03/2026',1,0),"
          "('000000000052','N','0,00','E','http://cafe','14/03/2026',1,0)");
  const QString saturday = server->tariffs().names().days.at(6);  // the fixture's clock: Saturday 10:00
  db.exec("Insert into Clientes_Pacotes (Codigo,Nome,Nick,Codigo_Acesso,Nome_Pacote,Data_I,Hora_I,Data_F,Hora_F) values "
          "(1,'-','-','000000000051','Manhã',?,'08:00',?,'12:00')",
          {saturday, saturday});
  StationProcess a(port, "127.0.0.11");
  ASSERT_TRUE(a.waitFor("station=01"));
  ASSERT_TRUE(waitUntil([&] { return record(0).linkIsUp(link().terminals().texts()); }));

  // Without a package a code without credit is not released (the operator declines to sell credit).
  EXPECT_EQ(server->sessions().control().Enviar_Codigo({0, "52", "Internet"}), SessionControl::Outcome::Refused);
  EXPECT_EQ(prompt.shown().last(), "frmprincipal_adm/MsgBox42");
  ASSERT_EQ(server->sessions().control().Enviar_Codigo({0, "51", "Internet"}), SessionControl::Outcome::Sent)
      << prompt.shown().join(' ').toStdString();
  ASSERT_TRUE(a.waitFor("released 000000000051"));
  EXPECT_TRUE(a.output().contains("<LibDeb>0</LibDeb><despact>1</despact><nomepact>Manhã</nomepact><dpacth_i>08:00"
                                  "</dpacth_i><dpactd_i>" + saturday + "</dpactd_i><dpacth_f>12:00</dpacth_f><dpactd_f>" +
                                  saturday + "</dpactd_f><Transf>0</Transf>"))
      << a.output().toStdString();
}

}  // namespace
