#include "station_link/data_requests/data_requests.h"
#include "station_link/wire/elements.h"
#include "station_link_fixture.h"
#include "store/customers/customer_blocks.h"
#include "store/database/database.h"
#include "support/shop_database.h"

#include <QThread>

namespace {

// The room of the station-link fixture with codes, customers and a raw station on a chosen
// address for the byte-level checks.
class DataRequestsTest : public StationLinkFixture {
 protected:
  Database& db() { return server->database(); }

  void addCode(const QString& code, const QString& type, const QString& credit) {
    // Codes start unlinked (Vinculado 0); only addCustomer ties one to a customer.
    db().exec(QStringLiteral("Insert into Codigo_Acesso (Codigo_Acesso,status,Valor_Disponivel,Tipo_Codigo,URL,"
                             "Data_Criacao,Vendido,Vinculado) values (?,'N',?,?,'http://cafe','14/03/2026',1,0)"),
              {code, credit, type});
  }
  void addCustomer(const QString& name, const QString& nick, const QString& group, const QString& code) {
    db().exec(QStringLiteral("Insert into Clientes (Codigo,Nome,Nick,Grupo) values (?,?,?,?)"),
              {db().nextKey(QStringLiteral("Clientes")), name, nick, group});
    db().exec(QStringLiteral("Insert into Links (Codigo,Nome,Codigo_Acesso) values (?,?,?)"),
              {db().nextKey(QStringLiteral("Links")), name, code});
    // Marking the code linked is what makes replies carry the customer's name, nick and group
    // instead of "-".
    db().exec(QStringLiteral("UPDATE Codigo_Acesso SET Vinculado=True Where Codigo_Acesso=?"), {code});
  }

  qint64 logRows() { return db().scalar(QStringLiteral("Select Count(*) from Log")).toLongLong(); }
};

TEST_F(DataRequestsTest, ValidarCodigoGivesEachOutcomeInItsOrder) {
  config(QStringLiteral("NTP"), QStringLiteral("Desativado"), QStringLiteral("1"));
  startServer();
  addCode(QStringLiteral("000000000001"), QStringLiteral("E"), QStringLiteral("10,00"));
  addCode(QStringLiteral("000000000002"), QStringLiteral("E"), QStringLiteral("0,00"));
  addCode(QStringLiteral("000000000003"), QStringLiteral("I"), QStringLiteral("0,00"));
  addCustomer(QStringLiteral("Ana Souza"), QStringLiteral("ana"), QStringLiteral("Turma A"), QStringLiteral("000000000001"));
  StationProcess a(port, QStringLiteral("127.0.0.11")), b(port, QStringLiteral("127.0.0.12"));
  ASSERT_TRUE(a.waitFor(QStringLiteral("station=01")));
  ASSERT_TRUE(b.waitFor(QStringLiteral("station=02")));
  auto refusedWith = [&](StationProcess& st, const QString& code, const QString& word) {
    // Counting earlier refusals first makes each check wait for a new refusal, not one left in the
    // output by a previous step.
    const int before = int(st.output().count(QStringLiteral("login refused: ") + word));
    st.command(QStringLiteral("login ") + code);
    return waitUntil([&] { return st.output().count(QStringLiteral("login refused: ") + word) > before; });
  };
  DataRequests& requests = server->dataRequests();

  // With the cash register closed even a valid code is refused, so this check comes before all the
  // others.
  db().exec(QStringLiteral("UPDATE Registro_Caixa SET Caixa_Aberto=False"));
  EXPECT_TRUE(refusedWith(a, QStringLiteral("000000000001"), QStringLiteral("Caixa")));
  db().exec(QStringLiteral("UPDATE Registro_Caixa SET Caixa_Aberto=True"));

  requests.hooks().maintenanceRunning = [] { return true; };
  EXPECT_TRUE(refusedWith(a, QStringLiteral("000000000001"), QStringLiteral("Backup")));
  requests.hooks().maintenanceRunning = {};

  EXPECT_TRUE(refusedWith(a, QStringLiteral("000000000099"), QStringLiteral("Null")));  // no such code
  EXPECT_TRUE(refusedWith(a, QStringLiteral("000000000002"), QStringLiteral("Null")));  // pre-paid, no credit left
  // A code full of quotes is refused like an unknown one.
  EXPECT_TRUE(refusedWith(a, QStringLiteral("0000'OR'1'='1"), QStringLiteral("Null")));

  // The code runs on terminal 1: refused at terminal 0, or moved there by automatic transfer.
  b.command(QStringLiteral("login 000000000003"));
  ASSERT_TRUE(b.waitFor(QStringLiteral("login accepted: name=- nick=- group=- type=I credit=0,00 url=http://cafe")));
  ASSERT_TRUE(waitUntil([&] { return record(1).Codigo == QStringLiteral("000000000003"); }));
  EXPECT_TRUE(refusedWith(a, QStringLiteral("000000000003"), QStringLiteral("InUse")));
  std::pair<int, int> moved{-1, -1};
  requests.hooks().automaticTransfer = [](const QString&, int, int) { return true; };
  requests.setTransfer([&moved](int from, int to) { moved = {from, to}; });
  // With automatic transfer allowed, the refusal becomes AUTOTRANS and the transfer callback gets
  // the use's terminal 1 and the asking terminal 0.
  EXPECT_TRUE(refusedWith(a, QStringLiteral("000000000003"), QStringLiteral("AUTOTRANS")));
  EXPECT_EQ(moved, std::make_pair(1, 0));
  requests.hooks().automaticTransfer = {};

  // The customer's open debt above the group's limit, with [Bloqueio Clientes] Ativo "1".
  config(QStringLiteral("Bloqueio Clientes"), QStringLiteral("Ativo"), QStringLiteral("1"));
  // 50,00 of unpaid use against a 10,00 limit for Turma A puts the customer over the limit.
  db().exec(QStringLiteral("Insert into Log (Codigo_Acesso,Nome,Tipo_Codigo,Pagamento,status,valor_total,Desconto) "
                           "values ('000000000001','Ana Souza','I',False,'N','50,00','0')"));
  db().exec(QStringLiteral("Insert into Grupos_Bloqueados (Codigo,Grupo,Valor) values (99,'Turma A','10,00')"));
  EXPECT_TRUE(refusedWith(a, QStringLiteral("000000000001"), QStringLiteral("DebitoBloq")));
  // Marking the debt paid lets the later checks reach their own refusal.
  db().exec(QStringLiteral("UPDATE Log SET Pagamento=True"));

  // A blocked customer, then a blocked code.
  ASSERT_TRUE(customers::blockCustomer(db(), QStringLiteral("Ana Souza"), QStringLiteral("x")));
  EXPECT_TRUE(refusedWith(a, QStringLiteral("000000000001"), QStringLiteral("ListaBloq")));
  customers::unblockAll(db());
  ASSERT_TRUE(customers::blockCode(db(), QStringLiteral("000000000001"), {}));
  // A blocked code gets the same ListaBloq answer as a blocked customer.
  EXPECT_TRUE(refusedWith(a, QStringLiteral("000000000001"), QStringLiteral("ListaBloq")));
  customers::unblockAll(db());

  config(QStringLiteral("Bloquear Conexão"), QStringLiteral("Ativo"), QStringLiteral("1"));
  EXPECT_TRUE(refusedWith(a, QStringLiteral("000000000001"), QStringLiteral("Stop")));
  // Putting Ana on Lista_Autorizados lets her past the connection block for the remaining steps.
  db().exec(QStringLiteral("Insert into Lista_Autorizados (Codigo,Nome,Nick,Codigo_Acesso) values (1,'Ana Souza','ana','-')"));

  // The age check; during it the same code is under validation, so a second request is InUse.
  QByteArray nested;
  requests.hooks().ageBlocked = [&](const QString& name, bool) {
    const auto again = data_request::Request::parse(
        data_request::request("ValidarCodigo", "<CodAcesso>000000000001</CodAcesso>"));
    // This second request runs while the outer validation of the same code is still under way, so
    // it must get InUse.
    nested = requests.answer(1, 0, *again);
    // Only Ana is age-blocked, so the outer login is refused with IdadeBloq.
    return name == QStringLiteral("Ana Souza");
  };
  EXPECT_TRUE(refusedWith(a, QStringLiteral("000000000001"), QStringLiteral("IdadeBloq")));
  EXPECT_TRUE(nested.contains("<CodAcesso>InUse</CodAcesso>")) << nested.constData();
  requests.hooks().ageBlocked = {};

  a.command(QStringLiteral("login 000000000001"));
  // With every hook cleared and every block lifted, the same code is finally accepted with its
  // customer's data.
  EXPECT_TRUE(a.waitFor(QStringLiteral("login accepted: name=Ana Souza nick=ana group=Turma A type=E credit=10,00"))) << a.output().toStdString();
}

TEST_F(DataRequestsTest, RepliesCarryThePingTheClockAndTheMenu) {
  startServer();
  addCode(QStringLiteral("000000000005"), QStringLiteral("I"), QStringLiteral("0,00"));
  // Only Cardapio items that are services or in stock reach the menu: Suco and Impressão, in name
  // order. Bala has none left and Cabo is off the menu, so CardOnline is 2.
  db().exec(QStringLiteral("Insert into Produtos (Codigo,Descrição,Quantidade,Valor_Unitario,Servico,Cardapio) values "
                           "(10,'Suco','5','3,00',False,True),(11,'Impressão','0','0,50',True,True),"
                           "(12,'Bala','0','0,10',False,True),(13,'Cabo','9','9,00',False,False)"));
  auto s = rawStation(QStringLiteral("127.0.0.13"));
  const QByteArray first = ask(*s, "ValidarCodigo", "<CodAcesso>000000000005</CodAcesso>");
  // The first reply on a connection is prefixed by the ping, the answer limit and the server's
  // clock.
  EXPECT_EQ(first, "<p></p><trt>" + QByteArray::number(server->timers().answerLimit) +
                       "<\\trt><adate>14/03/2026 10:00:00 </adate><resppd><Script>ValidarCodigo</Script><CodAcesso>"
                       "<No>-</No><Ni>-</Ni><Gru>-</Gru><Des>0</Des><Ti>I</Ti><Url>http://cafe</Url><Cre>0,00</Cre>"
                       "<Ide>3</Ide></CodAcesso><CardOnline>2</CardOnline></resppd>");
  // The ping is still outstanding: the next reply comes alone.
  EXPECT_EQ(ask(*s, "SCardapio", {}),
            "<resppd><Script>SCardapio</Script><LCardapio><NProd>Impress\xe3o</NProd><VU>0,50</VU><NProd>Suco</NProd>"
            "<VU>3,00</VU></LCardapio></resppd>");
  // The short wait is the time allowed before concluding no reply came.
  EXPECT_EQ(ask(*s, "Desconhecido", {}, 300), QByteArray());  // an unknown operation gets no reply
}

TEST_F(DataRequestsTest, SessionRowsOnlyChangeThroughTheDocumentedStatements) {
  // Log_Info is on so each refused statement is written to the log file, four of them counted
  // below.
  config(QStringLiteral("Log_Info"), QStringLiteral("Ativo"), QStringLiteral("1"));
  startServer();
  addCode(QStringLiteral("000000000007"), QStringLiteral("E"), QStringLiteral("5,00"));
  auto s = rawStation(QStringLiteral("127.0.0.12"));
  const QByteArray inserted =
      ask(*s, "InserirLog", "<Insert><Codigo_Acesso>000000000007</Codigo_Acesso><hora_i>10:00:00</hora_i>"
                            "<Tipo_Codigo>E</Tipo_Codigo><Nome>-</Nome></Insert>");
  const auto key = wire::element(inserted, "ACod");
  ASSERT_TRUE(key && inserted.contains("<Insert>1</Insert>")) << inserted.constData();
  EXPECT_TRUE(ask(*s, "RDados", "<Cod>" + *key + "</Cod><CodAcesso>000000000007</CodAcesso>").contains("<Resp>255</Resp>"));

  const QByteArray codesBefore = dumpDatabase(db()).toUtf8();
  // A write to another table, an update or delete with no WHERE, and a second stacked statement
  // must all be refused.
  const char* forbidden[][2] = {
      {"Atualizar", "<Update>UPDATE Codigo_Acesso SET Valor_Disponivel='999,00' WHERE Codigo_Acesso='000000000007'</Update>"},
      {"Atualizar", "<Update>UPDATE Log SET status='N'</Update>"},
      {"Deletar", "<Delete>DELETE FROM Log</Delete>"},
      {"Deletar", "<Delete>DELETE FROM Log WHERE codigo=1; DELETE FROM Clientes WHERE 1=1</Delete>"},
  };
  for (const auto& [script, body] : forbidden) {
    const QByteArray tag = QByteArray(script) == "Atualizar" ? "Update" : "Delete";
    EXPECT_TRUE(ask(*s, script, body).endsWith("<Script>" + QByteArray(script) + "</Script><" + tag + ">0</" + tag + "></resppd>")) << body;
  }
  // Comparing full dumps shows that none of the refused statements touched any table.
  EXPECT_EQ(dumpDatabase(db()).toUtf8(), codesBefore);  // nothing changed
  EXPECT_EQ(logFile().count(QStringLiteral(" - Requisição recusada: ")), 4);

  // The statement has the allowed form, but no row 999 exists, so the answer is 0.
  EXPECT_TRUE(ask(*s, "Atualizar", "<Update>UPDATE Log SET status='N' WHERE codigo=999</Update>").contains("<Update>0</Update>"));
  EXPECT_TRUE(ask(*s, "Atualizar", "<Update>UPDATE Log SET hora_f='10:30:00', tempo_total='00:30:00', valor_total='1,00', "
                                   "status='N' WHERE codigo=" + *key + "</Update>")
                  .contains("<Update>1</Update>"));
  const Row row = db().query(QStringLiteral("Select * from Log Where codigo=?"), {QVariant(key->toLongLong())}).front();
  EXPECT_EQ(row.text(QStringLiteral("status")), QStringLiteral("N"));
  EXPECT_EQ(row.text(QStringLiteral("tempo_total")), QStringLiteral("00:30:00"));
  // The row's date is filled from the server's clock, not sent by the station.
  EXPECT_EQ(row.text(QStringLiteral("data")), QStringLiteral("14/03/2026"));
  EXPECT_TRUE(ask(*s, "RDados", "<Cod>" + *key + "</Cod><CodAcesso>000000000007</CodAcesso>").contains("<Resp>0</Resp>"));
  // A closed row is no longer the station's to change; an open one is.
  EXPECT_TRUE(ask(*s, "Deletar", "<Delete>DELETE FROM Log WHERE codigo=" + *key + "</Delete>").contains("<Delete>0</Delete>"));
  const auto second = wire::element(ask(*s, "InserirLog", "<Insert><Codigo_Acesso>000000000007</Codigo_Acesso></Insert>"), "ACod");
  ASSERT_TRUE(second);
  // Deleting the open row succeeds, leaving only the closed one.
  EXPECT_TRUE(ask(*s, "Deletar", "<Delete>DELETE FROM Log WHERE codigo=" + *second + "</Delete>").contains("<Delete>1</Delete>"));
  EXPECT_EQ(logRows(), 1);
  for (const QByteArray& body : {QByteArray("<Nome>x</Nome>"), QByteArray("<Codigo_Acesso>1' OR '1</Codigo_Acesso>")})
    EXPECT_TRUE(ask(*s, "InserirLog", "<Insert>" + body + "</Insert>").contains("<Insert>0</Insert><ACod>Null</ACod>"));
  EXPECT_EQ(logRows(), 1);
}

// RDados is answered from memory between changes of Log: a change the server makes is seen by
// the next request, one another program commits to the file within a second.
TEST_F(DataRequestsTest, RDadosFollowsLogChangedByAnotherConnection) {
  startServer();
  addCode(QStringLiteral("000000000007"), QStringLiteral("E"), QStringLiteral("5,00"));
  auto s = rawStation(QStringLiteral("127.0.0.12"));
  const auto key = wire::element(ask(*s, "InserirLog", "<Insert><Codigo_Acesso>000000000007</Codigo_Acesso></Insert>"), "ACod");
  ASSERT_TRUE(key);
  const QByteArray rDados = "<Cod>" + *key + "</Cod><CodAcesso>000000000007</CodAcesso>";
  EXPECT_TRUE(ask(*s, "RDados", rDados).contains("<Resp>255</Resp>"));
  // A separate connection to the same file stands in for another program writing Log.
  Database other(db().path());
  for (const char* status : {"N", "S"}) {
    other.exec(QStringLiteral("UPDATE Log SET status=? WHERE codigo=?"), {QString::fromLatin1(status), key->toLongLong()});
    // Waiting more than a second gives the server time to notice a change committed by another
    // connection.
    QThread::msleep(1100);
    const QByteArray expected = QByteArray(status) == "S" ? "<Resp>255</Resp>" : "<Resp>0</Resp>";
    EXPECT_TRUE(ask(*s, "RDados", rDados).contains(expected)) << status;
  }
}

TEST_F(DataRequestsTest, AConnectionBoundToNoTerminalIsNotServed) {
  startServer();
  auto stranger = rawStation(QStringLiteral("127.0.0.20"));
  // Address .20 is bound to no terminal: no reply comes within 500 ms and no row is written.
  EXPECT_EQ(ask(*stranger, "InserirLog", "<Insert><Codigo_Acesso>000000000001</Codigo_Acesso></Insert>", 500), QByteArray());
  EXPECT_EQ(logRows(), 0);
  auto known = rawStation(QStringLiteral("127.0.0.11"));
  // A bound station is answered; code 000000000001 was never added, so the nick comes back empty.
  EXPECT_TRUE(ask(*known, "LogarCliente", "<CodAcesso>000000000001</CodAcesso>").contains("<LNick></LNick>"));
}

TEST_F(DataRequestsTest, ShopRequestsCountProgramsTellMileageAndTheQueue) {
  startServer();
  addCode(QStringLiteral("000000000008"), QStringLiteral("I"), QStringLiteral("0,00"));
  addCustomer(QStringLiteral("Bia"), QStringLiteral("bia"), QStringLiteral("Geral"), QStringLiteral("000000000008"));
  // Accumulated time is the sum of tempo_total minus the sum of Milhagem: 99:30:00 + 02:00:10 −
  // 01:00:00 = 100:30:10.
  db().exec(QStringLiteral("Insert into Log (Codigo_Acesso,Nome,Nick,tempo_total,Milhagem) values "
                           "('000000000008','Bia','bia','99:30:00','00:00:00'),('000000000008','Bia','bia','02:00:10','01:00:00')"));
  db().exec(QStringLiteral("Insert into Milhagem (Codigo,Milhagem,Desconto,Tempo_Acumulado,Grupo,Data_Validade) values "
                           "(1,'Ouro','10','10:00:00','Geral','-----'),(2,'Prata','5','05:00:00','Geral','-----')"));
  db().exec(QStringLiteral("Insert into Lista_Espera (Codigo,Nome,Nick,Codigo_Acesso) values "
                           "(1,'-','-','000000000009'),(2,'Bia','bia','-')"));
  auto s = rawStation(QStringLiteral("127.0.0.11"));
  EXPECT_TRUE(ask(*s, "LogarCliente", "<CodAcesso>000000000008</CodAcesso>").contains("<LNick>bia</LNick>"));
  // The tiers are listed by accumulated time, Prata at 05:00:00 before Ouro at 10:00:00.
  EXPECT_TRUE(ask(*s, "InfoMilhagem", "<MGrupo>Geral</MGrupo><MNome>Bia</MNome>")
                  .endsWith("<tempoacu>100:30:10</tempoacu><indm><NomeM>Prata</NomeM><TempoM>05:00:00</TempoM><DataM>-----"
                            "</DataM><DesM>5</DesM></indm><indm><NomeM>Ouro</NomeM><TempoM>10:00:00</TempoM><DataM>-----"
                            "</DataM><DesM>10</DesM></indm></resppd>"));
  // Bia is second in the queue: she waits; the code at the head goes, and Bia moves up.
  EXPECT_TRUE(ask(*s, "ListaEspera", "<LCodAcesso>000000000008</LCodAcesso><LNome>Bia</LNome>").contains("<LEspera>False</LEspera>"));
  // The code at the head may go and its entry is removed.
  EXPECT_TRUE(ask(*s, "ListaEspera", "<LCodAcesso>000000000009</LCodAcesso><LNome>-</LNome>").contains("<LEspera>True</LEspera>"));
  // The queue moves up, so Bia now holds position 1.
  EXPECT_EQ(db().scalar(QStringLiteral("Select Nome from Lista_Espera Where Codigo=1")).toString(), QStringLiteral("Bia"));
  // One request per write: the server reads one request from each chunk.
  auto accesses = [&] {
    return db().scalar(QStringLiteral("Select Acessos from Programas_Utilizados Where Programa='Navegador' And Data='14/03/2026'"))
        .toInt();
  };
  for (int i = 1; i <= 2; ++i) {
    s->write(data_request::request("APrograma", "<NPro>Navegador</NPro>"));
    // Each write waits for its count before the next one, so two requests never share one chunk.
    ASSERT_TRUE(waitUntil([&] { return accesses() == i; }));
  }
}

// A code in Codigo_Acesso logs a customer in at a reference station: the station gets the
// customer's data, the grid shows the running use, and its Log row is written and completed.
TEST_F(DataRequestsTest, ACustomerLogsInAtAStationAndTheUseIsRecorded) {
  startServer();
  addCode(QStringLiteral("000000004711"), QStringLiteral("E"), QStringLiteral("10,00"));
  addCustomer(QStringLiteral("Carla Dias"), QStringLiteral("carla"), QStringLiteral("Geral"), QStringLiteral("000000004711"));
  StationProcess st(port, QStringLiteral("127.0.0.12"));
  ASSERT_TRUE(st.waitFor(QStringLiteral("station=02")));
  st.command(QStringLiteral("login 000000004711"));
  ASSERT_TRUE(st.waitFor(QStringLiteral("login accepted: name=Carla Dias nick=carla group=Geral type=E credit=10,00")))
      << st.output().toStdString();
  ASSERT_TRUE(st.waitFor(QStringLiteral("log row ")));
  ASSERT_TRUE(waitUntil([&] { return record(1).Codigo == QStringLiteral("000000004711"); }));
  EXPECT_EQ(record(1).Nome, QStringLiteral("Carla Dias"));
  EXPECT_TRUE(record(1).sessionRuns(link().terminals().texts()));
  EXPECT_EQ(link().grid().cell(1, TerminalGridModel::Code), QStringLiteral("000000004711"));
  EXPECT_EQ(link().grid().colour(1), RowColour::Busy);
  const auto open = db().query(QStringLiteral("Select * from Log Where Codigo_Acesso='000000004711'"));
  ASSERT_EQ(open.size(), 1u);
  EXPECT_EQ(open.front().text(QStringLiteral("status")), QStringLiteral("S"));
  EXPECT_EQ(open.front().text(QStringLiteral("Nome")), QStringLiteral("Carla Dias"));
  // origem keeps the address the station connected from.
  EXPECT_EQ(open.front().text(QStringLiteral("origem")), QStringLiteral("127.0.0.12"));

  // Waiting over a second guarantees a nonzero tempo_total and hora_f when the use closes.
  waitUntil([] { return false; }, 1200);  // at least a second of use
  st.command(QStringLiteral("logout"));
  // The station confirms its Log row was completed before the row is read back.
  ASSERT_TRUE(st.waitFor(QStringLiteral("completed: 1"))) << st.output().toStdString();
  const Row done = db().query(QStringLiteral("Select * from Log Where Codigo_Acesso='000000004711'")).front();
  EXPECT_EQ(done.text(QStringLiteral("status")), QStringLiteral("N"));
  EXPECT_NE(done.text(QStringLiteral("tempo_total")), QStringLiteral("00:00:00"));
  EXPECT_NE(done.text(QStringLiteral("hora_f")), QStringLiteral("00:00:00"));
  ASSERT_TRUE(waitUntil([&] { return !record(1).sessionRuns(link().terminals().texts()); }));
}

TEST_F(DataRequestsTest, AUseEndsWhenItsCreditRunsOut) {
  startServer();
  addCode(QStringLiteral("000000000042"), QStringLiteral("E"), QStringLiteral("0,01"));
  StationProcess st(port, QStringLiteral("127.0.0.11"));
  ASSERT_TRUE(st.waitFor(QStringLiteral("station=01")));
  st.command(QStringLiteral("rate 36"));  // a cent a second
  st.command(QStringLiteral("login 000000000042"));
  // 0,01 of credit lasts about a second at this rate; the 5 s wait leaves room for the station to
  // notice and end the use.
  ASSERT_TRUE(st.waitFor(QStringLiteral("use ended: credit exhausted"), 5000)) << st.output().toStdString();
  ASSERT_TRUE(st.waitFor(QStringLiteral("completed: 1")));
  EXPECT_EQ(db().scalar(QStringLiteral("Select status from Log Where Codigo_Acesso='000000000042'")).toString(), QStringLiteral("N"));
}

}  // namespace
