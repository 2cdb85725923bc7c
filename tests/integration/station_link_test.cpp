#include <QDir>
#include <QRegularExpression>
#include <QTcpSocket>
#include <algorithm>

#include "station/station_script.h"
#include "station_link_fixture.h"
#include "store/database/database.h"

namespace {

using Grid = TerminalGridModel;

// %1 fills the code's last digit, the name and the nick, and %2 fills the amount; for example,
// kReport.arg(3).arg("3,5") reports code 0000000003 for "Cliente 3" with amount 3,5, a run of
// 00:30:15 and status C.
const QString kReport = QStringLiteral(
    "report cod=000000000%1 tcod=I hini=09:30:00 hdur=00:30:15 vala=%2 nome=\"Cliente %1\" nick=c%1 gpr=Geral "
    "stus=C prog=Navegador serv=Internet paus=Nao");

// The room of the acceptance: three stations greeted, their reports in the table and the grid,
// and a terminal whose station leaves is reset.
TEST_F(StationLinkFixture, ThreeStationsAreGreetedReportAndAreResetWhenTheyLeave) {
  // The information log is switched on so the connection and reception lines asserted at the end
  // get written.
  config(QStringLiteral("Log_Info"), QStringLiteral("Ativo"), QStringLiteral("1"));
  startServer();
  std::vector<std::unique_ptr<StationProcess>> stations;
  for (int i = 1; i <= 3; ++i) stations.push_back(std::make_unique<StationProcess>(port, QStringLiteral("127.0.0.1%1").arg(i)));
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(stations[size_t(i)]->waitFor(QStringLiteral("station=0%1").arg(i + 1))) << stations[size_t(i)]->output().toStdString();
    EXPECT_TRUE(stations[size_t(i)]->output().contains(
        QStringLiteral("greeting language=Portuguese.tcl decimal=%1 grouping=%2 currency=R$ date-pattern=dd/mm/yyyy station=0%3 date=14/03/2026 10:00:00")
            .arg(link().conventions().decimal, link().conventions().grouping)
            .arg(i + 1)));
    // For i = 0 the amount is "1" plus the decimal sign plus "5"; the grid shows it with two
    // decimals as "1<decimal>50".
    stations[size_t(i)]->command(kReport.arg(i + 1).arg(QString::number(i + 1) + link().conventions().decimal + QStringLiteral("5")));
  }
  // Reports arrive in any order, so the test waits for the third record and then separately for
  // the first two before reading the grid.
  ASSERT_TRUE(waitUntil([&] { return record(2).Codigo == QStringLiteral("0000000003"); }));
  ASSERT_TRUE(waitUntil([&] { return record(0).Servico == QStringLiteral("Internet") && record(1).Servico == QStringLiteral("Internet"); }));
  const Grid& grid = link().grid();
  for (int t = 0; t < 3; ++t) {
    EXPECT_EQ(record(t).Nome, QStringLiteral("Cliente %1").arg(t + 1));
    EXPECT_EQ(record(t).Status_Texto, link().terminals().texts().sessionRunning);
    EXPECT_EQ(grid.cell(t, Grid::Name), QStringLiteral("Terminal00%1").arg(t + 1));
    EXPECT_EQ(grid.cell(t, Grid::Code), QStringLiteral("000000000%1").arg(t + 1));
    // Only the first word of "Cliente 1" goes to the first-name column, and the 00:30:15 duration
    // is cut to hours and minutes in the next check.
    EXPECT_EQ(grid.cell(t, Grid::FirstName), QStringLiteral("Cliente"));
    EXPECT_EQ(grid.cell(t, Grid::Duration), QStringLiteral("00:30"));
    EXPECT_EQ(grid.cell(t, Grid::Amount), QString::number(t + 1) + link().conventions().decimal + QStringLiteral("50"));
    EXPECT_EQ(grid.cell(t, Grid::Link), link().terminals().texts().linkUp);
    EXPECT_EQ(grid.colour(t), RowColour::Busy);
  }
  // The running session is kept in the terminal's file.
  EXPECT_TRUE(waitUntil([&] { return shop.readFile(QStringLiteral("Terminais/Terminal002.dat")).contains("Codigo=0000000002"); }));

  // Only the second station leaves, and an Indice_Conexao of -1 is the sign that its terminal was
  // reset.
  stations[1]->command(QStringLiteral("quit"));
  ASSERT_TRUE(waitUntil([&] { return record(1).Indice_Conexao == -1; }));
  EXPECT_EQ(record(1).Codigo, QStringLiteral("-"));
  EXPECT_EQ(record(1).Nome, QStringLiteral("-"));
  EXPECT_EQ(grid.cell(1, Grid::Code), QStringLiteral("-"));
  EXPECT_EQ(grid.cell(1, Grid::Pause), QStringLiteral("-"));
  EXPECT_EQ(grid.colour(1), RowColour::LinkDown);
  EXPECT_EQ(record(0).Codigo, QStringLiteral("0000000001"));  // the others keep their sessions

  const QString log = logFile();
  EXPECT_TRUE(log.startsWith(QStringLiteral("10:00:00 - ")));
  // Three connections were requested and established, and only the one station that quit closed.
  const std::pair<const char*, int> lines[] = {
      {" - Conexão requisitada...\r\n", 3}, {" - Nova conexão estabelecida...\r\n", 3}, {" - Conexão foi fechada: \r\n", 1}};
  for (const auto& [line, count] : lines) EXPECT_EQ(log.count(QString::fromUtf8(line)), count) << line;
  EXPECT_TRUE(log.contains(QRegularExpression(QStringLiteral("\r\n10:00:00 Recebeu de [1-3]: <Cod>0000000001</Cod>.* Bytes: \\d+\r\n"))));
}

// A room whose sessions all changed has its files written in batches spread over half the
// period, not all in one event: a batch holds up only a few replies.
TEST_F(StationLinkFixture, ARoomsTerminalFilesAreWrittenInBatchesSpreadOverHalfThePeriod) {
  // With 24 sessions changing at once, three batches of eight are expected.
  constexpr int kStations = 24;
  constexpr int kPeriodMs = 600;
  startServer(kStations);
  link().setFileSaveInterval(kPeriodMs);
  std::vector<std::unique_ptr<QTcpSocket>> stations;
  for (int i = 0; i < kStations; ++i) {
    stations.push_back(rawStation(QStringLiteral("127.0.0.%1").arg(11 + i)));
    QString error;
    // mid(7) drops the "report " command word, and sessionReport turns the rest into the bytes a
    // station would send, with codes from 00000000010 upward.
    stations.back()->write(sessionReport(kReport.arg(i + 10).arg(QStringLiteral("1,00")).mid(7), &error));
  }
  const QDir folder(shop.path(QStringLiteral("Terminais")));
  auto written = [&] { return folder.entryList({QStringLiteral("*.dat")}, QDir::Files).size(); };
  ASSERT_TRUE(waitUntil([&] { return written() == kStations; }, 5000)) << written();
  QList<QDateTime> times;
  for (const QFileInfo& file : folder.entryInfoList({QStringLiteral("*.dat")}, QDir::Files)) times << file.lastModified();
  std::sort(times.begin(), times.end());
  // Three batches of eight, the last two a sixth of the period after the one before.
  EXPECT_GE(times.first().msecsTo(times.last()), kPeriodMs / 6);
  EXPECT_LE(times.first().msecsTo(times.last()), kPeriodMs);
}

TEST_F(StationLinkFixture, GreetingBytesAndTheInformationLogLines) {
  config(QStringLiteral("Log_Info"), QStringLiteral("Ativo"), QStringLiteral("1"));
  // The greeting carries this currency symbol as the single byte \x80, while the log shows it as
  // €.
  config(QStringLiteral("Moeda"), QStringLiteral("Simbolo"), QStringLiteral("€"));
  startServer();
  QTcpSocket socket;
  // Address .13 is the third terminal, so the greeting ends with numid 03 and the record checked
  // is index 2.
  ASSERT_TRUE(socket.bind(QHostAddress(QStringLiteral("127.0.0.13"))));
  socket.connectToHost(QHostAddress::LocalHost, port);
  QByteArray got;
  // endsWith rather than contains makes got hold exactly the greeting, with nothing after it.
  ASSERT_TRUE(waitUntil([&] { return (got += socket.readAll()).endsWith("</numid>"); }));
  const QByteArray d = link().conventions().decimal.toLatin1(), g = link().conventions().grouping.toLatin1();
  EXPECT_EQ(got, "<id>Adm</id><verpi>1</verpi><idioma>Portuguese.tcl</idioma><simbd>" + d + "</simbd><simba>" + g +
                     "</simba><adate>14/03/2026 10:00:00 </adate><Moeda>\x80</Moeda><FDataComp>dd/mm/yyyy</FDataComp>"
                     "<numid>03</numid>");

  // These 14 bytes are logged as "Bytes: 14".
  socket.write("<Cod>ABC</Cod>");
  ASSERT_TRUE(waitUntil([&] { return record(2).Codigo == QStringLiteral("ABC"); }));
  // Enviar_Seguro sends its text unchanged, while mensagem_terminal puts the id and conventions
  // header before the message, as the expected bytes show.
  link().Enviar_Seguro(2, "<p></p><trt>18<\\trt>");
  link().mensagem_terminal(2, "<msg>ol\xe1</msg>");
  ASSERT_TRUE(waitUntil([&] { return (got += socket.readAll()).endsWith("</msg>"); }));
  EXPECT_TRUE(got.endsWith("<p></p><trt>18<\\trt><id>Ordovane</id><simbd>" + d + "</simbd><simba>" + g +
                           "</simba><Moeda>\x80</Moeda><FDataComp>dd/mm/yyyy</FDataComp><msg>ol\xe1</msg>"));
  // Closing from the server side resets the terminal's code to "-".
  link().Fechar_Conexao(2);
  ASSERT_TRUE(waitUntil([&] { return socket.state() == QAbstractSocket::UnconnectedState; }));
  EXPECT_EQ(record(2).Codigo, QStringLiteral("-"));

  // The log is compared whole, so its lines must come in this order, all under socket number 1.
  EXPECT_EQ(logFile(), QStringLiteral("10:00:00 - 1 - Conexão requisitada...\r\n"
                                      "10:00:00 - 1 - Nova conexão estabelecida...\r\n"
                                      "10:00:00 Recebeu de 1: <Cod>ABC</Cod> Bytes: 14\r\n"
                                      "10:00:00 Enviou : <p></p><trt>18<\\trt> \r\n"
                                      "10:00:00 Enviou : <id>Ordovane</id><simbd>%1</simbd><simba>%2</simba><Moeda>€</Moeda>"
                                      "<FDataComp>dd/mm/yyyy</FDataComp><msg>olá</msg> \r\n"
                                      "10:00:00 - 1 - Conexão foi fechada: \r\n")
                           .arg(link().conventions().decimal, link().conventions().grouping));
}

TEST_F(StationLinkFixture, WithoutClockSettingTheGreetingHasNoDateAndTheLogStaysOff) {
  // With the clock setting off, the greeting sends "-" for the date; since Log_Info is not set,
  // the log file stays empty.
  config(QStringLiteral("NTP"), QStringLiteral("Desativado"), QStringLiteral("1"));
  startServer();
  StationProcess station(port, QStringLiteral("127.0.0.11"));
  ASSERT_TRUE(station.waitFor(QStringLiteral("station=01 date=-")));
  EXPECT_TRUE(station.output().contains(QStringLiteral("</simba><Moeda>R$</Moeda>")));
  link().Enviar_Seguro(0, "<x></x>");
  ASSERT_TRUE(station.waitFor(QStringLiteral("received: <x></x>")));
  EXPECT_TRUE(logFile().isEmpty());
}

TEST_F(StationLinkFixture, AddressesMapToRegisteredTerminalsOnly) {
  startServer();
  StationProcess known(port, QStringLiteral("127.0.0.12"));
  // Only terminals 0 to 2 exist, so this station is greeted with a blank station number and its
  // socket tag reads -1.
  StationProcess stranger(port, QStringLiteral("127.0.0.14"));  // the arithmetic would give terminal 3: not there
  StationProcess outside(port, QStringLiteral("127.0.0.11"));
  ASSERT_TRUE(known.waitFor(QStringLiteral("station=02")));
  ASSERT_TRUE(stranger.waitFor(QStringLiteral("station= ")));
  ASSERT_TRUE(outside.waitFor(QStringLiteral("station=01")));
  // TagValor holds the terminal number as text for a mapped socket.
  EXPECT_EQ(link().pool().TagValor(record(1).Indice_Conexao), QStringLiteral("1"));
  EXPECT_EQ(link().pool().RemoteHostIP(record(1).Indice_Conexao), QStringLiteral("127.0.0.12"));
  EXPECT_EQ(link().pool().ActiveClients(), 3);

  // An unregistered station is served on the wire but changes no record.
  stranger.command(kReport.arg(9).arg(QStringLiteral("1")));
  // The "sent:" line shows the stranger's report reached the wire before the records are checked.
  ASSERT_TRUE(stranger.waitFor(QStringLiteral("sent: <Cod>")));
  known.command(QStringLiteral("chat pronto"));
  // Waiting for the registered station's chat to land gives the server time to handle traffic
  // before no record is checked for the stranger's code.
  ASSERT_TRUE(waitUntil([&] { return !record(1).Ultima_Msg.isEmpty(); }));
  for (int t = 0; t < 3; ++t) EXPECT_NE(record(t).Codigo, QStringLiteral("000000009")) << t;
  int strangerSocket = -1;
  // Socket 0 is the listener, so connected clients are looked for from slot 1 up to SocketUBound.
  for (int s = 1; s <= link().pool().SocketUBound(); ++s)
    if (link().pool().RemoteHostIP(s) == QStringLiteral("127.0.0.14")) strangerSocket = s;
  EXPECT_EQ(link().pool().TagValor(strangerSocket), QStringLiteral("-1"));
}

TEST_F(StationLinkFixture, AFreedSocketIsReused) {
  startServer(1);
  auto greeted = [](QTcpSocket& s, QByteArray& got) { return (got += s.readAll()).contains("</numid>"); };
  QTcpSocket a, b, c;
  QByteArray ga, gb, gc;
  int n = 0;
  for (QTcpSocket* s : {&a, &b}) {
    // n++ binds a to .40 and b to .41; neither address is registered, yet both are greeted.
    ASSERT_TRUE(s->bind(QHostAddress(QStringLiteral("127.0.0.%1").arg(40 + n++))));
    s->connectToHost(QHostAddress::LocalHost, port);
    ASSERT_TRUE(waitUntil([&] { return greeted(*s, s == &a ? ga : gb); }));
  }
  EXPECT_EQ(link().pool().ActiveClients(), 2);
  a.disconnectFromHost();
  ASSERT_TRUE(waitUntil([&] { return link().pool().ActiveClients() == 1; }));
  ASSERT_TRUE(c.bind(QHostAddress(QStringLiteral("127.0.0.42"))));
  c.connectToHost(QHostAddress::LocalHost, port);
  ASSERT_TRUE(waitUntil([&] { return greeted(c, gc); }));
  EXPECT_EQ(link().pool().ActiveClients(), 2);
  // Had c taken a new slot, SocketUBound would be 3.
  EXPECT_EQ(link().pool().SocketUBound(), 2);  // the new connection took the freed socket
}

TEST_F(StationLinkFixture, TheServerRowMustHaveAnIPv4AddressToListen) {
  startServer();
  // The server row gets an IPv6 address, so restarting the listener leaves socket 0 not listening.
  server->database().exec(QStringLiteral("UPDATE Computadores SET IP='fe80::10' WHERE Adm=True"));
  link().Iniciar_Servidor();
  EXPECT_NE(link().pool().State(0), SocketPool::Listening);
}

TEST_F(StationLinkFixture, TerminalsMadeFromTheServerRowAreDroppedWhenTheirRowsRollBack) {
  startServer();
  Database& db = server->database();
  // Terminals are removed first so that Gerenciar=5 rebuilds five terminals from the server row,
  // starting with key 1.
  db.exec(QStringLiteral("DELETE FROM Computadores WHERE Adm=False"));
  // A row that is neither server nor terminal holds the third key: the third insert fails.
  db.exec(QStringLiteral("Insert into Computadores (Codigo, Identificação, IP, Porta, Adm) values (3,'X','127.0.0.200','0',NULL)"));
  // The insert for key 3 clashes with the row above, so the whole set of terminal rows rolls back
  // to zero, in both the table and the link's terminal list.
  config(QStringLiteral("Computadores"), QStringLiteral("Gerenciar"), QStringLiteral("5"));
  link().Iniciar_Servidor();
  EXPECT_EQ(db.scalar(QStringLiteral("Select Count(*) from Computadores Where Adm=False")).toInt(), 0);
  EXPECT_EQ(link().terminals().count(), 0);
  EXPECT_EQ(link().terminalCount(), 0);
}

TEST_F(StationLinkFixture, DispatcherEdgeCasesOverTheWire) {
  startServer();
  auto player = std::make_unique<RecordingSoundPlayer>(server->settings(), server->cache());
  // The reference is taken before the player is moved into the server; the object behind the
  // unique_ptr keeps its address, so played can still be read.
  const QStringList& sounds = player->played;
  server->setSoundPlayer(std::move(player));
  StationProcess station(port, QStringLiteral("127.0.0.11"));
  ASSERT_TRUE(station.waitFor(QStringLiteral("station=01")));
  station.command(QStringLiteral("report cod=000000000077 tcod=E cred=10 nome=Ana stus=C"));
  ASSERT_TRUE(waitUntil([&] { return record(0).Codigo == QStringLiteral("000000000077"); }));

  // Two messages in one send leave only "um" in Ultima_Msg, stamped with the clock time.
  station.command(QStringLiteral("send <msg>um</msg><msg>dois</msg>"));
  ASSERT_TRUE(waitUntil([&] { return record(0).Ultima_Msg.endsWith(QStringLiteral("um")); }));
  EXPECT_EQ(record(0).Ultima_Msg, QStringLiteral("(10:00:00): um"));

  // The message is split over two sends 300 ms apart, and the tail also carries a code made of
  // blanks.
  station.command(QStringLiteral("send <msg>meta"));
  station.command(QStringLiteral("wait 300"));
  station.command(QStringLiteral("send de</msg><Cod>   </Cod>"));
  station.command(QStringLiteral("wait 300"));
  station.command(QStringLiteral("send <pcri>True</pcri>"));
  station.command(QStringLiteral("wait 300"));
  // pcri True arrives twice, the second time with a name.
  station.command(QStringLiteral("send <pcri>True</pcri><Nome>Ana</Nome>"));
  ASSERT_TRUE(station.waitFor(QStringLiteral("sent: <pcri>True</pcri><Nome>"))) << station.output().toStdString();
  ASSERT_TRUE(waitUntil([&] { return sounds.count() >= 1; }));
  // A 300 ms pause lets any late sound or record change show up before the counts are checked.
  waitUntil([] { return false; }, 300);
  EXPECT_EQ(record(0).Ultima_Msg, QStringLiteral("(10:00:00): um"));  // the split message is lost
  EXPECT_EQ(record(0).Codigo, QStringLiteral("000000000077"));     // blanks change no code
  EXPECT_EQ(record(0).Credito_Critico, 255);
  // Msg.wav for "um" plus Critico.wav once, although critical credit was sent twice.
  ASSERT_EQ(sounds.count(), 2);  // Msg.wav for "um", Critico.wav once
  EXPECT_TRUE(sounds.at(1).endsWith(QStringLiteral("/Critico.wav")));
  EXPECT_EQ(link().grid().colour(0), RowColour::CriticalCredit);
}

TEST_F(StationLinkFixture, AFloodingConnectionIsDropped) {
  startServer();
  QTcpSocket socket;
  ASSERT_TRUE(socket.bind(QHostAddress(QStringLiteral("127.0.0.11"))));
  socket.connectToHost(QHostAddress::LocalHost, port);
  ASSERT_TRUE(waitUntil([&] { return record(0).Indice_Conexao > 0; }));
  // Four times kMaxChunkBytes of untagged bytes count as flooding: the server drops the connection
  // and resets terminal 0's record.
  socket.write(QByteArray(SocketPool::kMaxChunkBytes * 4, 'x'));
  ASSERT_TRUE(waitUntil([&] { return socket.state() == QAbstractSocket::UnconnectedState; }));
  EXPECT_EQ(record(0).Indice_Conexao, -1);
}

TEST_F(StationLinkFixture, ShutdownClosesEveryStationAndThenStops) {
  startServer();
  StationProcess one(port, QStringLiteral("127.0.0.11")), two(port, QStringLiteral("127.0.0.12"));
  ASSERT_TRUE(one.waitFor(QStringLiteral("station=01")));
  ASSERT_TRUE(two.waitFor(QStringLiteral("station=02")));
  int stopped = 0;
  QObject::connect(server.get(), &Server::stopped, [&stopped] { ++stopped; });
  server->shutdown();
  ASSERT_TRUE(waitUntil([&] { return stopped == 1; }, 3000));
  EXPECT_TRUE(one.waitFor(QStringLiteral("link closed")));
  EXPECT_TRUE(two.waitFor(QStringLiteral("link closed")));
  // The listener on socket 0 is closed as part of the shutdown.
  EXPECT_NE(link().pool().State(0), SocketPool::Listening);  // it stopped listening first: nobody new is greeted
  EXPECT_EQ(record(0).Indice_Conexao, -1);
}

TEST_F(StationLinkFixture, RestoringCommunicationReloadsAndStationsComeBack) {
  startServer();
  QTcpSocket socket;
  ASSERT_TRUE(socket.bind(QHostAddress(QStringLiteral("127.0.0.12"))));
  socket.connectToHost(QHostAddress::LocalHost, port);
  ASSERT_TRUE(waitUntil([&] { return record(1).Indice_Conexao > 0; }));
  // restoreCommunication shows MsgBox60, drops the connected station and listens again, so the
  // same address maps back to terminal 1 when it reconnects.
  link().restoreCommunication();
  EXPECT_TRUE(prompt.showed(QStringLiteral("frmprincipal_adm/MsgBox60")));
  ASSERT_TRUE(waitUntil([&] { return socket.state() == QAbstractSocket::UnconnectedState; }));
  EXPECT_EQ(link().pool().State(0), SocketPool::Listening);
  QTcpSocket again;
  ASSERT_TRUE(again.bind(QHostAddress(QStringLiteral("127.0.0.12"))));
  again.connectToHost(QHostAddress::LocalHost, port);
  ASSERT_TRUE(waitUntil([&] { return record(1).Indice_Conexao > 0; }));
}

}  // namespace
