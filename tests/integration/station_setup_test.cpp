/*
 * Integration tests of how the server builds its terminal table from the Computadores rows and how
 * the stations dialog and the headless "stations" command define or change those rows. Each
 * fixture test first starts a server with no server row, then writes rows into the database,
 * Gerenciar into config.ini and a port into the server inf file, and rebuilds through
 * Iniciar_Servidor or StationSetup. The computadores helper turns the table into text lines that
 * compare as a whole. The prompt records which message keys were shown and supplies the yes or no
 * answers.
 */
#include <QProcess>

#include "station_link_fixture.h"
#include "store/database/database.h"

namespace {

// Renders each Computadores row as "Codigo,Identificação,IP,Porta,Adm" sorted by Codigo, with Adm
// written True or False, so a whole table is checked with one list comparison; an empty table
// gives an empty list.
QStringList computadores(Database& db) {
  QStringList rows;
  db.forEach(QStringLiteral("Select * from Computadores Order By Codigo"), {}, [&rows](const Row& r) {
    rows << QStringLiteral("%1,%2,%3,%4,%5")
                .arg(r.integer(QStringLiteral("Codigo")))
                .arg(r.text(QStringLiteral("Identificação")), r.text(QStringLiteral("IP")), r.text(QStringLiteral("Porta")))
                .arg(r.flag(QStringLiteral("Adm")) ? QStringLiteral("True") : QStringLiteral("False"));
  });
  return rows;
}

class StartUpTest : public StationLinkFixture {
 protected:
  // Starts a server over the fixture's shop without inserting any Computadores row; a failed start
  // stops the test and prints the reason, so later steps can rely on server being set and running.
  void startEmpty() {
    server = std::make_unique<Server>(shop.shop(), clock, prompt, testServerOptions());
    QString why;
    ASSERT_TRUE(server->start(&why)) << why.toStdString();
  }
  // Reads a key from the Servidor section of the server inf file.
  QString inf(const char* key) {
    return ini::read(shop.shop().serverInf(), QStringLiteral("Servidor"), QString::fromUtf8(key));
  }
};

// With no server row the link has no terminals and its pool stays closed with no clients, yet
// start-up still fills the inf file (default port 2000, an IP, this machine's host name) and
// writes Gerenciar=100 into config.ini.
TEST_F(StartUpTest, WithoutAServerRowNothingListensAndServerInfNamesThisComputer) {
  startEmpty();
  EXPECT_EQ(link().terminals().count(), 0);
  EXPECT_EQ(link().pool().State(0), SocketPool::Closed);
  EXPECT_EQ(link().pool().MaxClients, 0);
  EXPECT_EQ(inf("Porta"), QStringLiteral("2000"));
  EXPECT_FALSE(inf("IP").isEmpty());
  EXPECT_EQ(inf("Identificação"), link().pool().LocalHostName());
  EXPECT_EQ(ini::read(shop.shop().configIni(), QStringLiteral("Computadores"), QStringLiteral("Gerenciar")), QStringLiteral("100"));
}

TEST_F(StartUpTest, TerminalsAreCreatedFromTheServerRowAndReloadedInCodeOrder) {
  startEmpty();
  Database& db = server->database();
  db.exec(QStringLiteral("Insert into Computadores (Codigo, Identificação,IP,Porta,Adm) values (5,'Sala','192.168.0.10','2000',True)"));
  config(QStringLiteral("Computadores"), QStringLiteral("Gerenciar"), QStringLiteral("3"));
  // The port goes into the inf file before Iniciar_Servidor, which reads it for both the pool and
  // every terminal record.
  const quint16 p = freePort();
  GravarINI(shop.shop().serverInf(), QStringLiteral("Servidor"), QStringLiteral("Porta"), QString::number(p));
  link().Iniciar_Servidor();
  EXPECT_EQ(computadores(db), (QStringList{QStringLiteral("0,Sala,192.168.0.10,2000,True"),
                                           QStringLiteral("1,SALA001,192.168.0.11,0,False"),
                                           QStringLiteral("2,SALA002,192.168.0.12,0,False"),
                                           QStringLiteral("3,SALA003,192.168.0.13,0,False")}));
  EXPECT_EQ(link().pool().MaxClients, 6);
  EXPECT_EQ(link().pool().LocalPort, p);
  EXPECT_EQ(link().pool().listeningPort(), p);
  ASSERT_EQ(link().terminals().count(), 3);
  EXPECT_EQ(record(2).Identificacao, QStringLiteral("SALA003"));
  EXPECT_EQ(record(2).Porta_Servidor, p);
  // No station has connected yet, so the terminal holds no connection index.
  EXPECT_EQ(record(2).Indice_Conexao, -1);
  EXPECT_EQ(link().grid().rowCount(), 3);

  // With terminal rows present Gerenciar is ignored; the table is rebuilt from scratch in the
  // order of Codigo.
  db.exec(QStringLiteral("Insert into Computadores (Codigo, Identificação,IP,Porta,Adm) values (0.5,'CAIXA','192.168.0.9','0',False)"));
  // Codigo 0.5 sorts between the server row and terminal 1, so the added row becomes record 0 and
  // the pool is expected to grow to 8 clients for 4 terminals; an address that no row holds (.14)
  // gives -1.
  link().Iniciar_Servidor();
  ASSERT_EQ(link().terminals().count(), 4);
  EXPECT_EQ(record(0).Identificacao, QStringLiteral("CAIXA"));
  EXPECT_EQ(link().pool().MaxClients, 8);
  EXPECT_EQ(link().pool().Indice_Valido(QStringLiteral("192.168.0.10"), QStringLiteral("192.168.0.12")), 1);
  EXPECT_EQ(link().pool().Indice_Valido(QStringLiteral("192.168.0.10"), QStringLiteral("192.168.0.14")), -1);
}

TEST_F(StartUpTest, AThreeDigitLastGroupSplitsAndServerInfFollowsTheServerRow) {
  startEmpty();
  server->database().exec(
      QStringLiteral("Insert into Computadores (Codigo, Identificação,IP,Porta,Adm) values (0,'Loja X','10.0.0.200','2000',True)"));
  config(QStringLiteral("Computadores"), QStringLiteral("Gerenciar"), QStringLiteral("2"));
  GravarINI(shop.shop().serverInf(), QStringLiteral("Servidor"), QStringLiteral("Porta"), QString::number(freePort()));
  link().writeServerInf();
  link().Iniciar_Servidor();
  EXPECT_EQ(inf("Identificação"), QStringLiteral("Loja X"));
  EXPECT_EQ(inf("IP"), QStringLiteral("10.0.0.200"));
  ASSERT_EQ(link().terminals().count(), 2);
  EXPECT_EQ(record(0).Identificacao, QStringLiteral("LOJAX001"));
  EXPECT_EQ(record(1).IP, QStringLiteral("10.0.0.202"));
}

TEST_F(StartUpTest, TheStationsDialogChecksItsFieldsAndAsksBeforeReplacingTerminals) {
  startEmpty();
  GravarINI(shop.shop().serverInf(), QStringLiteral("Servidor"), QStringLiteral("Porta"), QString::number(freePort()));
  // Each refusal is a server name, an address in the padded mask form, a count and the only
  // message key expected: a blank name, a blank or over-255 group, a count of 0, and ten terminals
  // after .250. No refused call may write a row (checked after the loop).
  StationSetup setup(server->database(), server->shop(), server->language(), prompt, link());
  using O = StationSetup::Outcome;
  const std::tuple<const char*, const char*, int, const char*> refusals[] = {
      {"  ", "192.168.  0. 10", 3, "frmcomputadores/MsgBox1"},
      {"SALA", "192.168.   . 10", 3, "frmcomputadores/MsgBox2"},
      {"SALA", "192.168.  0.300", 3, "frmcomputadores/MsgBox2"},
      {"SALA", "192.168.  0. 10", 0, "frmcomputadores/MsgBox6"},
      {"SALA", "192.168.  0.250", 10, "frmcomputadores/MsgBox6"},
  };
  for (const auto& [name, address, count, key] : refusals) {
    prompt.clear();
    EXPECT_EQ(setup.defineStations(QString::fromUtf8(name), QString::fromUtf8(address), count), O::Refused) << key;
    EXPECT_EQ(prompt.shown(), QStringList{QString::fromUtf8(key)});
  }
  EXPECT_TRUE(computadores(server->database()).isEmpty());

  ASSERT_EQ(setup.defineStations(QStringLiteral("SALA"), QStringLiteral("192.168.  0. 10"), 4), O::Done);
  EXPECT_EQ(computadores(server->database()).size(), 5);
  EXPECT_EQ(computadores(server->database()).at(4), QStringLiteral("4,Terminal004,192.168.0.14,0,False"));
  EXPECT_EQ(link().terminals().count(), 4);
  EXPECT_EQ(ini::read(shop.shop().configIni(), QStringLiteral("Computadores"), QStringLiteral("Gerenciar")), QStringLiteral("4"));
  EXPECT_EQ(inf("IP"), QStringLiteral("192.168.0.10"));

  prompt.clear();
  EXPECT_EQ(setup.defineStations(QStringLiteral("SALA"), QStringLiteral("192.168.0.12"), 2), O::Refused);
  EXPECT_EQ(prompt.shown(), QStringList{QStringLiteral("frmcomputadores/MsgBox3")});

  // "No" to replacing: the terminals keep their names and addresses, those above the count go.
  server->database().exec(QStringLiteral("UPDATE Computadores SET Identificação='BALCAO' WHERE Codigo=1"));
  prompt.clear();
  // Answering "No" to MsgBox7 still ends with MsgBox4 and Done: the server row takes the new name,
  // address and the inf file's port, terminal 1 keeps its edited name, and terminals 3 and 4 are
  // removed.
  prompt.answer(false);
  ASSERT_EQ(setup.defineStations(QStringLiteral("NOVA"), QStringLiteral("10.1.1.1"), 2), O::Done);
  EXPECT_EQ(prompt.shown(), (QStringList{QStringLiteral("frmcomputadores/MsgBox7"), QStringLiteral("frmcomputadores/MsgBox4")}));
  EXPECT_EQ(computadores(server->database()),
            (QStringList{QStringLiteral("0,NOVA,10.1.1.1,%1,True").arg(inf("Porta")), QStringLiteral("1,BALCAO,192.168.0.11,0,False"),
                         QStringLiteral("2,Terminal002,192.168.0.12,0,False")}));
  // "Yes": every row replaced.
  prompt.answer(true);
  ASSERT_EQ(setup.defineStations(QStringLiteral("NOVA"), QStringLiteral("10.1.1.1"), 1), O::Done);
  EXPECT_EQ(computadores(server->database()).at(1), QStringLiteral("1,Terminal001,10.1.1.2,0,False"));
  EXPECT_EQ(setup.listText().size(), 3);
}

TEST_F(StartUpTest, ChangingOneStationsAddress) {
  startServer();
  StationSetup setup(server->database(), server->shop(), server->language(), prompt, link());
  using O = StationSetup::Outcome;
  const std::pair<const char*, const char*> refusals[] = {
      {"   .   .   .   ", "frmnovo_ip/MsgBox1"}, {"127.  0.   . 20", "frmnovo_ip/MsgBox2"}, {"127.0.0.12", "frmnovo_ip/MsgBox3"}};
  for (const auto& [address, key] : refusals) {
    prompt.clear();
    EXPECT_EQ(setup.changeAddress(1, QString::fromUtf8(address)), O::Refused) << key;
    EXPECT_EQ(prompt.shown(), QStringList{QString::fromUtf8(key)});
  }
  ASSERT_EQ(setup.changeAddress(1, QStringLiteral("127.  0.  0. 21")), O::Done);
  EXPECT_EQ(computadores(server->database()).at(1), QStringLiteral("1,Terminal001,127.0.0.21,0,False"));
}

// Runs the built program without a window against a temporary shop, passing "stations" and its
// arguments; each run gives back the exit code and leaves standard error in err, where the user
// texts are expected.
TEST(StationsCommand, SetsUpAShopWithoutAWindowAndRefusesWithTextsOnStandardError) {
  TempShop shop;
  auto run = [&shop](const QStringList& args, QString* err) {
    QProcess p;
    p.setProgram(QStringLiteral(CRONOLETA_BINARY));
    p.setArguments(QStringList{QStringLiteral("--headless"), QStringLiteral("--dir"), shop.shop().root(), QStringLiteral("stations")} + args);
    p.start();
    // Waits up to 20 seconds for the process to end.
    p.waitForFinished(20000);
    *err = QString::fromUtf8(p.readAllStandardError());
    return p.exitCode();
  };
  QString err;
  EXPECT_EQ(run({QStringLiteral("DEMO"), QStringLiteral("127.0.0.10"), QStringLiteral("4")}, &err), 0) << err.toStdString();
  EXPECT_TRUE(err.contains(QStringLiteral("As estações foram definidas com sucesso.")));
  EXPECT_NE(run({QStringLiteral(""), QStringLiteral("127.0.0.10"), QStringLiteral("4")}, &err), 0);
  EXPECT_TRUE(err.contains(QStringLiteral("Informe o nome do servidor."))) << err.toStdString();
  EXPECT_NE(run({QStringLiteral("DEMO"), QStringLiteral("127.0.0.10")}, &err), 0);
  // Opening the database directly after all three runs shows that the two refused runs left the
  // first run's five rows (server plus four terminals) and the default port 2000 in place.
  Database db(shop.path(QStringLiteral("Cronoleta.db")));
  EXPECT_EQ(computadores(db).size(), 5);
  EXPECT_EQ(computadores(db).at(1), QStringLiteral("1,Terminal001,127.0.0.11,0,False"));
  EXPECT_EQ(ini::read(shop.shop().serverInf(), QStringLiteral("Servidor"), QStringLiteral("Porta")), QStringLiteral("2000"));
}

}  // namespace
