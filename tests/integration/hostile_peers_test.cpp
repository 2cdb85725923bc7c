// What a peer on the shop's network may not do: change another terminal's rows, lose or merge
// requests, smuggle control characters, act from an unregistered address, lock stations out,
// or grow the server's memory without bound.
#include "station_link/connection_flags.h"
#include "station_link/wire/elements.h"
#include "station_link_fixture.h"
#include "store/database/database.h"

namespace {

// Fixture helpers over a running server: insertRow and changed read the server's reply elements,
// field reads the Log table directly, and openFrom counts live connections in the socket pool.
class HostilePeersTest : public StationLinkFixture {
 protected:
  Database& db() { return server->database(); }
  // Asks the server to insert a Log row for `code` over this station's own link and returns the
  // new key from the ACod element; empty when the reply has none, which the tests treat as a
  // refused insert.
  QByteArray insertRow(QTcpSocket& s, const QByteArray& code) {
    const QByteArray reply = ask(s, "InserirLog", "<Insert><Codigo_Acesso>" + code + "</Codigo_Acesso></Insert>");
    return wire::element(reply, "ACod").value_or(QByteArray());
  }
  QString field(const QByteArray& key, const QString& name) {
    return db().scalar(QStringLiteral("Select %1 from Log Where codigo=?").arg(name), {key.toLongLong()}).toString();
  }
  // The row count a reply says it changed, taken from element `tag`; "none" when the element is
  // missing, so a malformed reply never passes as "0" or "1".
  static QByteArray changed(const QByteArray& reply, const char* tag) {
    return wire::element(reply, tag).value_or("none");
  }
  // Connections open from `address` right now.
  int openFrom(const QString& address) {
    // Pool slots run from 1 to SocketUBound inclusive; only slots in the Connected state are
    // counted, so closed slots left by dropped peers are skipped.
    int n = 0;
    for (int s = 1; s <= link().pool().SocketUBound(); ++s)
      if (link().pool().State(s) == SocketPool::Connected && link().pool().RemoteHostIP(s) == address) ++n;
    return n;
  }
};

// Two stations each open one row; b then tries a's open row and its own row once paid, and a
// closes its row and tries again. Only a's first update, on its own open unpaid row, may change
// anything.
TEST_F(HostilePeersTest, AStationChangesOnlyItsOwnOpenUnpaidRows) {
  config(QStringLiteral("Log_Info"), QStringLiteral("Ativo"), QStringLiteral("1"));
  startServer();
  auto a = rawStation(QStringLiteral("127.0.0.11"));
  auto b = rawStation(QStringLiteral("127.0.0.12"));
  const QByteArray rowA = insertRow(*a, "000000000001");
  const QByteArray rowB = insertRow(*b, "000000000002");
  ASSERT_FALSE(rowA.isEmpty());
  ASSERT_FALSE(rowB.isEmpty());

  // Another terminal's open row.
  EXPECT_EQ(changed(ask(*b, "Deletar", "<Delete>DELETE FROM Log WHERE codigo=" + rowA + "</Delete>"), "Delete"), "0");
  EXPECT_EQ(changed(ask(*b, "Atualizar", "<Update>UPDATE Log SET valor_total='0', status='S' WHERE codigo=" + rowA + "</Update>"),
                    "Update"),
            "0");
  // Its own row once paid.
  db().exec(QStringLiteral("UPDATE Log SET Pagamento=1 WHERE codigo=?"), {rowB.toLongLong()});
  EXPECT_EQ(changed(ask(*b, "Atualizar", "<Update>UPDATE Log SET valor_total='0' WHERE codigo=" + rowB + "</Update>"), "Update"),
            "0");
  EXPECT_EQ(changed(ask(*b, "Deletar", "<Delete>DELETE FROM Log WHERE codigo=" + rowB + "</Delete>"), "Delete"), "0");
  // Its own open row, then no more once closed.
  EXPECT_EQ(changed(ask(*a, "Atualizar", "<Update>UPDATE Log SET valor_total='2,00', status='N' WHERE codigo=" + rowA + "</Update>"),
                    "Update"),
            "1");
  // The update at the line before set status 'N', which closes rowA, so this update and the delete
  // after it are refused.
  EXPECT_EQ(changed(ask(*a, "Atualizar", "<Update>UPDATE Log SET valor_total='0' WHERE codigo=" + rowA + "</Update>"), "Update"),
            "0");
  EXPECT_EQ(changed(ask(*a, "Deletar", "<Delete>DELETE FROM Log WHERE codigo=" + rowA + "</Delete>"), "Delete"), "0");

  // rowA keeps the value of its single accepted update.
  EXPECT_EQ(field(rowA, QStringLiteral("valor_total")), QStringLiteral("2,00"));
  EXPECT_EQ(field(rowB, QStringLiteral("valor_total")), QStringLiteral("0"));
  // No delete got through: both inserted rows remain.
  EXPECT_EQ(db().scalar(QStringLiteral("Select Count(*) from Log")).toInt(), 2);
  // Six refusals: two by b on a's open row, two by b on its own paid row, two by a on its closed
  // row.
  EXPECT_EQ(logFile().count(QStringLiteral("no open row of this terminal")), 6);
}

TEST_F(HostilePeersTest, EveryRequestOfAReadIsAnsweredInOrderAndAnUnfinishedOneWaitsBounded) {
  startServer();
  auto s = rawStation(QStringLiteral("127.0.0.11"));
  // Three requests merged into one write: the program count (no reply), the session row, a question.
  s->write(data_request::request("APrograma", "<NomeP>jogo</NomeP>") +
           data_request::request("InserirLog", "<Insert><Codigo_Acesso>000000000005</Codigo_Acesso></Insert>") +
           data_request::request("RDados", "<Cod>1</Cod><CodAcesso>000000000005</CodAcesso>"));
  // APrograma gets no reply, so three requests yield two </resppd>; each poll appends what
  // arrived, since the replies may come over several reads.
  QByteArray got;
  ASSERT_TRUE(waitUntil([&] { return (got += s->readAll()).count("</resppd>") == 2; })) << got.constData();
  // The InserirLog reply precedes the RDados reply, in the order the requests were written.
  EXPECT_LT(got.indexOf("<Script>InserirLog</Script><Insert>1</Insert><ACod>1</ACod>"), got.indexOf("<Script>RDados</Script><Resp>255</Resp>"));
  // Without this check a missing InserirLog reply (indexOf -1) would make the ordering check above
  // pass.
  EXPECT_GE(got.indexOf("<Script>InserirLog</Script>"), 0);

  // A request split over two reads is answered once its end arrives.
  const QByteArray split = data_request::request("RDados", "<Cod>1</Cod><CodAcesso>000000000005</CodAcesso>");
  // The first 20 bytes are flushed alone and the test idles 200 ms on a predicate that never
  // holds, so the server reads the fragment in a read of its own.
  s->write(split.left(20));
  s->flush();
  waitUntil([] { return false; }, 200);
  s->write(split.mid(20));
  got.clear();
  ASSERT_TRUE(waitUntil([&] { return (got += s->readAll()).contains("</resppd>"); }));
  EXPECT_TRUE(got.contains("<Resp>255</Resp>"));

  // A request whose end never comes is not kept beyond its bound; what follows is served.
  s->write("<reqspd><Script>RDados</Script>" + QByteArray(kMaxPartialRequest + 10, 'x'));
  s->flush();
  waitUntil([] { return false; }, 300);
  // Nothing of the unfinished request, kMaxPartialRequest + 10 bytes long, is still buffered on
  // the station's connection.
  EXPECT_TRUE(link().connections().at(record(0).Indice_Conexao).partialRequest.isEmpty());
  // The same link still serves a complete request after the discard.
  EXPECT_TRUE(ask(*s, "RDados", "<Cod>1</Cod><CodAcesso>000000000005</CodAcesso>").contains("<Resp>255</Resp>"));
}

TEST_F(HostilePeersTest, ControlCharactersAreRefusedAtTheEdge) {
  startServer();
  auto s = rawStation(QStringLiteral("127.0.0.11"));
  const QByteArray nul(1, '\0');
  // A NUL byte in Tipo_Codigo, padded with 20000 more bytes, gets the whole insert refused with a
  // count of 0.
  EXPECT_EQ(changed(ask(*s, "InserirLog", "<Insert><Codigo_Acesso>000000000005</Codigo_Acesso><Tipo_Codigo>E" + nul +
                                              QByteArray(20000, 'E') + "</Tipo_Codigo></Insert>"),
                    "Insert"),
            "0");
  const QByteArray row = insertRow(*s, "000000000005");
  ASSERT_FALSE(row.isEmpty());
  EXPECT_EQ(changed(ask(*s, "Atualizar", "<Update>UPDATE Log SET status='N" + nul + "YYY' WHERE codigo=" + row + "</Update>"),
                    "Update"),
            "0");
  // The NUL update was refused, so status is still the S of the inserted row.
  EXPECT_EQ(field(row, QStringLiteral("status")), QStringLiteral("S"));
  EXPECT_EQ(db().scalar(QStringLiteral("Select Count(*) from Log")).toInt(), 1);

  // A line break in a reported value writes nothing into the terminal's file.
  s->write("<HTerminal>00:01:00\r\n[Info]\r\nFinalizada=1</HTerminal><Nome>Ana\r\n[X]\r\nY=1</Nome>");
  s->flush();
  waitUntil([] { return false; }, 300);  // a read of its own: an element counts once per read
  // A clean value in a later read; once Duração shows it, the earlier read has been handled too.
  s->write("<HTerminal>00:02:00</HTerminal>");
  const QString file = link().terminalFiles().fileOf(record(0).Identificacao);
  ASSERT_TRUE(waitUntil([&] { return LerINI(file, QStringLiteral("Info"), QStringLiteral("Duração")) == QStringLiteral("00:02:00"); }));
  // Only Duração exists in [Info]: no Finalizada key got in.
  EXPECT_EQ(ini::keys(file, QStringLiteral("Info")), QStringList{QStringLiteral("Duração")});
  EXPECT_NE(record(0).Nome.left(3), QStringLiteral("Ana"));
}

TEST_F(HostilePeersTest, AnUnregisteredAddressHasNoEffectAndNoticesNeverPileUp) {
  startServer();
  const QStringList toldBefore = prompt.shown();
  QStringList notices;
  // Each notice is kept as terminal:key, using the message key when the notice carries one and the
  // raw text otherwise.
  QObject::connect(&link(), &StationLink::stationNoticeReceived, &link(), [&](const StationNotice& n) {
    notices << QString::number(n.terminal) + u':' + (n.message ? n.message->key : n.text);
  });
  auto stranger = rawStation(QStringLiteral("127.0.0.99"));
  stranger->write("<msgboxdados>1</msgboxdados><executar>Nao</executar><naopag>1</naopag><msgbox>oi</msgbox>");
  auto known = rawStation(QStringLiteral("127.0.0.11"));
  // Fifty boxes from terminal 0; while one is open, the next ones are not queued behind it.
  for (int i = 0; i < 50; ++i) {
    known->write("<msgbox>papel</msgbox><msgboxdados>1</msgboxdados>");
    known->flush();
  }
  // Written last, so once Ultima_Msg ends with "fim" every earlier write has been handled.
  known->write("<msg>fim</msg>");
  ASSERT_TRUE(waitUntil([&] { return record(0).Ultima_Msg.endsWith(QStringLiteral("fim")); }));
  EXPECT_EQ(notices, QStringList{QStringLiteral("0:papel")});  // one box for the terminal at most
  EXPECT_EQ(server->stationLink().dispatcher().naoPagos(), 0.0);
  EXPECT_EQ(prompt.shown(), toldBefore);  // nothing reached the operator as a modal question
  // Closing the open box lets the next notice through, here the one raised by executar=Nao.
  link().stationNoticeClosed(0);
  known->write("<executar>Nao</executar>");
  ASSERT_TRUE(waitUntil([&] { return notices.size() == 2; }));
  EXPECT_EQ(notices.back(), QStringLiteral("0:MsgBox71"));
}

TEST_F(HostilePeersTest, StrangersAndExtraConnectionsNeverCostAStationItsPlace) {
  startServer(2);
  std::vector<std::unique_ptr<QTcpSocket>> crowd;
  // Six connections from an unregistered address and six from terminal 0's address, all before
  // terminal 1 connects.
  for (int i = 0; i < 6; ++i) crowd.push_back(rawStation(QStringLiteral("127.0.0.99")));
  for (int i = 0; i < 6; ++i) crowd.push_back(rawStation(QStringLiteral("127.0.0.11")));
  // The second terminal is still greeted and bound.
  auto station = rawStation(QStringLiteral("127.0.0.12"));
  ASSERT_TRUE(waitUntil([&] { return record(1).Indice_Conexao > 0; }));
  EXPECT_EQ(link().pool().RemoteHostIP(record(1).Indice_Conexao), QStringLiteral("127.0.0.12"));
  // Strangers are held to kMaxUnboundConnections links; the extra ones were closed.
  EXPECT_EQ(openFrom(QStringLiteral("127.0.0.99")), SocketPool::kMaxUnboundConnections);
  EXPECT_EQ(openFrom(QStringLiteral("127.0.0.11")), 1);  // the newest link of a terminal replaces the older ones
  // Terminal 0 is bound to its highest-numbered connected slot, found by scanning the pool
  // downward.
  EXPECT_EQ(record(0).Indice_Conexao, [&] {
    for (int s = link().pool().SocketUBound(); s >= 1; --s)
      if (link().pool().State(s) == SocketPool::Connected && link().pool().RemoteHostIP(s) == QStringLiteral("127.0.0.11")) return s;
    return -1;
  }());
  // The capped strangers plus exactly one link per terminal.
  EXPECT_EQ(link().pool().ActiveClients(), SocketPool::kMaxUnboundConnections + 2);
}

TEST_F(HostilePeersTest, AStationThatNeverReadsIsDroppedPastTheQueueLimit) {
  startServer();
  QTcpSocket s;
  // A 1-byte read buffer and a 4 KB receive buffer keep this client from draining its socket, so
  // the server's send queue for it can only grow.
  s.setReadBufferSize(1);
  s.setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, 4096);
  ASSERT_TRUE(s.bind(QHostAddress(QStringLiteral("127.0.0.11"))));
  s.connectToHost(QHostAddress::LocalHost, port);
  ASSERT_TRUE(waitUntil([&] { return record(0).Indice_Conexao > 0; }));
  const QByteArray big(64 * 1024, 'x');
  bool dropped = false;
  // Up to 400 sends of 64 KB (25 MiB in all), each followed by 1 ms of event processing; the loop
  // ends when the server unbinds the terminal, seen as Indice_Conexao turning -1.
  for (int i = 0; i < 400 && !dropped; ++i) {
    link().Enviar_Seguro(0, big);
    waitUntil([] { return false; }, 1);
    dropped = record(0).Indice_Conexao == -1;
  }
  EXPECT_TRUE(dropped);
}

}  // namespace
