/*
 * Integration tests of the station link's file transfers: a station process fetching its tariff
 * files and charging by them, the server sending a file in fixed-size packets, a send timing out,
 * stations sending files to the server, and tariff queries by service and day. Raw stations are
 * QTcpSockets bound to a loopback address, so the server matches each connection to a terminal
 * row; the test then plays the station's side of the tag protocol with the transfer message
 * constants, waiting for each closing tag before sending the next step. SendOutcomes collects the
 * server's send results in order.
 */
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTcpSocket>

#include "charging/pricing/price_tools.h"
#include "charging/pricing/time_text.h"
#include "store/money.h"
#include "charging/tariffs/tariff_file.h"
#include "integration/station_use.h"
#include "station_link/file_transfer/transfer_messages.h"
#include "store/database/database.h"

namespace {

// The outcomes of the sends on the server, in order.
struct SendOutcomes {
  explicit SendOutcomes(FileTransfers& t) {
    // Appends the ok flag of each finished send in the order the signal fires; the FileTransfers
    // object is the connection's context, so the connection ends when that object is destroyed.
    QObject::connect(&t, &FileTransfers::sendFinished, &t, [this](int, const QString&, bool ok) { results.push_back(ok); });
  }
  // One entry per finished send, true for success.
  std::vector<bool> results;
};

class TariffTransferTest : public StationLinkFixture {
 protected:
  Database& db() { return server->database(); }

  // The same tariff for every day of the week, so the test does not depend on today.
  void tariffEveryDay(const QString& service, int block, double price) {
    // Writes one entry, `block` seconds at `price`, into the weekday file of every day name with a
    // comma decimal separator; with block 2 and price 0.30 each started two seconds costs 0.30.
    const TariffFolder folder = server->tariffs();
    TariffEntry e;
    e.segundos = block;
    e.valor = price;
    for (const QString& day : folder.names().days)
      ASSERT_TRUE(tariff_file::write(folder.path(TariffNames::weekdayFile(service, day)), TariffSet{{e}}, u','));
  }

  void addCode(const QString& code, const QString& type, const QString& credit) {
    // Inserts the code with bound values in order: code, credit, type; the status, URL, creation
    // date and the sold and bound flags are fixed.
    db().exec(QStringLiteral("Insert into Codigo_Acesso (Codigo_Acesso,status,Valor_Disponivel,Tipo_Codigo,URL,"
                             "Data_Criacao,Vendido,Vinculado) values (?,'N',?,?,'http://cafe','14/03/2026',1,0)"),
              {code, credit, type});
  }

  // A station speaking raw bytes from `address`, connected and greeted; its socket index.
  std::unique_ptr<QTcpSocket> rawStation(const QString& address, int terminal, int* socket) {
    // Binding to `address` before connecting makes the connection come from that loopback address,
    // which the server matches to terminal row `terminal`; the greeting must end in </numid> and
    // the terminal's connection index must become non-negative before that index is handed back
    // for Enviar_Arquivo.
    auto s = std::make_unique<QTcpSocket>();
    EXPECT_TRUE(s->bind(QHostAddress(address)));
    s->connectToHost(QHostAddress::LocalHost, port);
    QByteArray got;
    EXPECT_TRUE(waitUntil([&] { return (got += s->readAll()).contains("</numid>"); }));
    EXPECT_TRUE(waitUntil([&] { return record(terminal).Indice_Conexao >= 0; }));
    *socket = record(terminal).Indice_Conexao;
    return s;
  }

  // Reads until `text` arrived; everything read.
  static QByteArray readUntil(QTcpSocket& s, const QByteArray& text, int ms = 5000) {
    // Keeps everything read, including bytes after `text`, so equality checks by callers expect
    // exactly one message; on time-out it returns whatever arrived.
    QByteArray got;
    waitUntil([&] { return (got += s.readAll()).contains(text); }, ms);
    return got;
  }

};

TEST_F(TariffTransferTest, AStationFetchesItsTariffAndChargesAsTheServerPrices) {
  startServer();
  tariffEveryDay(QStringLiteral("Internet"), 2, 0.10);
  addCode(QStringLiteral("000000000007"), QStringLiteral("I"), QStringLiteral("0,00"));
  StationProcess st(port, QStringLiteral("127.0.0.11"));
  // The station reports each file it stores and each service whose copy is already current, ending
  // with "tariffs current".
  st.command(QStringLiteral("tariffs"));
  ASSERT_TRUE(st.waitFor(QStringLiteral("tariffs current"))) << st.output().toStdString();
  EXPECT_TRUE(st.output().contains(QStringLiteral("tariff file stored: T_Internet_"))) << st.output().toStdString();
  EXPECT_TRUE(st.output().contains(QStringLiteral("tariff current: Jogos")));
  // The station's copy is byte for byte the server's, and InfTarifa.ini records it.
  const QString day = server->tariffs().fileFor(QStringLiteral("Internet"), QDate::currentDate());
  QFile mine(st.folder() + u'/' + day), theirs(server->tariffs().path(day));
  ASSERT_TRUE(mine.open(QIODevice::ReadOnly) && theirs.open(QIODevice::ReadOnly));
  EXPECT_EQ(mine.readAll(), theirs.readAll());
  // Records of a room fetching at once are written together, a moment later.
  EXPECT_TRUE(waitUntil([&] {
    return !ini::read(shop.path(QStringLiteral("InfTarifa.ini")), QStringLiteral("Info"), QStringLiteral("1") + day).isEmpty();
  }));

  // Asking again: the copy is current, nothing travels.
  st.command(QStringLiteral("tariffs"));
  ASSERT_TRUE(st.waitFor(QStringLiteral("tariff current: Internet")));

  const PriceTools tools(server->tariffs(), prompt, server->regional(), clock);
  // A use of about 3.3 seconds at two-second blocks spans at least one block, so the amount cannot
  // be zero, and it must equal what the server's own PriceTools charge for the reported duration.
  auto [duration, amount] = useAtStation(st, QStringLiteral("000000000007"), 3300);
  EXPECT_NE(amount, QStringLiteral("0,00"));
  EXPECT_EQ(amount, tools.valueForTime(QStringLiteral("Internet"), duration, 0)) << duration.toStdString();

  // A new price: the server revokes the copies, the station drops and fetches again.
  tariffEveryDay(QStringLiteral("Internet"), 2, 0.30);
  const qsizetype from = st.output().size();
  // Revoking after the files change makes the station drop its copies and fetch them again without
  // a command.
  server->revokeTariffs();
  ASSERT_TRUE(waitUntil([&] { return st.output().mid(from).contains(QStringLiteral("tariffs current")); }))
      << st.output().mid(from).toStdString();
  EXPECT_TRUE(st.output().mid(from).contains(QStringLiteral("tariffs dropped")));
  EXPECT_TRUE(st.output().mid(from).contains(QStringLiteral("tariff file stored: T_Internet_")));
  std::tie(duration, amount) = useAtStation(st, QStringLiteral("000000000007"), 2300);
  EXPECT_EQ(amount, tools.valueForTime(QStringLiteral("Internet"), duration, 0)) << duration.toStdString();
  // Checks the new price directly: a 4-second duration is two blocks, 2 × 0.30 = 0.60.
  EXPECT_EQ(money::storedValue(amount, server->regional()),
            0.30 * std::ceil(time_text::seconds(duration) / 2));
}

TEST_F(TariffTransferTest, AFileOfWholePacketsEndsWithoutAnEmptyPacket) {
  startServer();
  int s = -1;
  auto station = rawStation(QStringLiteral("127.0.0.11"), 0, &s);
  shop.writeFile(QStringLiteral("foto.bin"), QByteArray(2048, 'x'));
  SendOutcomes finished(link().fileTransfers());
  // 2048 bytes at 1024 per packet: after the announcement the station answers kOpened for the
  // first packet, kPacketStored for the second, then kFinished.
  ASSERT_TRUE(link().fileTransfers().Enviar_Arquivo(s, QStringLiteral("foto.bin"), QStringLiteral("Dir_Aplicativo"), {},
                                                   QStringLiteral("Dir_Imagem"), 1024));
  QByteArray got = readUntil(*station, "</tam_arq>");
  EXPECT_TRUE(got.contains("<nome_arq>foto.bin</nome_arq><Dir_Arq_Dest>Dir_Imagem</Dir_Arq_Dest><tam_arq>2048</tam_arq>"));
  station->write(transfer::kOpened);
  got = readUntil(*station, "</conteudo_arq>");
  EXPECT_EQ(got, transfer::packet(QByteArray(1024, 'x')));
  station->write(transfer::kPacketStored);
  got = readUntil(*station, "</conteudo_arq>");
  EXPECT_EQ(got, transfer::packet(QByteArray(1024, 'x')));
  station->write(transfer::kFinished);
  got = readUntil(*station, "</arq_finalizado>");
  EXPECT_EQ(got, transfer::kFinished);  // no empty packet before the end
  // The send reports success exactly once.
  ASSERT_TRUE(waitUntil([&] { return finished.results.size() == 1; }));
  EXPECT_TRUE(finished.results.front());
}

TEST_F(TariffTransferTest, AStationThatNeverConfirmsFailsTheSendInTime) {
  startServer();
  int s = -1;
  auto station = rawStation(QStringLiteral("127.0.0.12"), 1, &s);
  // A 300 ms step time-out; this station never answers the announcement, so the send must fail
  // within the 3 seconds waited and the station receives kError.
  link().fileTransfers().setStepTimeout(300);
  shop.writeFile(QStringLiteral("a.txt"), "abc");
  SendOutcomes finished(link().fileTransfers());
  ASSERT_TRUE(link().fileTransfers().Enviar_Arquivo(s, QStringLiteral("a.txt"), {}, {}, {}, 1024));
  ASSERT_TRUE(waitUntil([&] { return finished.results.size() == 1; }, 3000));
  EXPECT_FALSE(finished.results.front());
  EXPECT_TRUE(readUntil(*station, "</error_file>").contains(transfer::kError));
  // The connection serves the next transfer.
  ASSERT_TRUE(link().fileTransfers().Enviar_Arquivo(s, QStringLiteral("a.txt"), {}, {}, {}, 1024));
  EXPECT_TRUE(readUntil(*station, "</tam_arq>").contains("<tam_arq>3</tam_arq>"));
}

TEST_F(TariffTransferTest, ReceptionsAreCutToTheirSizeKeptApartAndNeverHalfWritten) {
  // Logging is switched on before start so that refusals are written to the log file.
  config(QStringLiteral("Log_Info"), QStringLiteral("Ativo"), QStringLiteral("1"));
  startServer();
  int s1 = -1, s2 = -1;
  auto a = rawStation(QStringLiteral("127.0.0.11"), 0, &s1);
  auto b = rawStation(QStringLiteral("127.0.0.12"), 1, &s2);
  // Two stations send at once.
  a->write(transfer::announcement(QStringLiteral("tela.jpg"), QStringLiteral("Dir_Imagem"), 10));
  b->write(transfer::announcement(QStringLiteral("meio.dat"), QStringLiteral("C:\\Windows"), 100));
  EXPECT_EQ(readUntil(*a, "</pacote_arq>"), transfer::kOpened);
  EXPECT_EQ(readUntil(*b, "</pacote_arq>"), transfer::kOpened);
  a->write(transfer::packet("0123456"));
  EXPECT_EQ(readUntil(*a, "</pacote_arq>"), transfer::kPacketStored);
  b->write(transfer::packet("half"));
  EXPECT_EQ(readUntil(*b, "</pacote_arq>"), transfer::kPacketStored);
  // 7 bytes plus 9 is 16 against an announced 10, so the server keeps the first 10 bytes and
  // answers kFinished as soon as the size is reached.
  a->write(transfer::packet("789ABCDEF"));  // five bytes past the announced size
  EXPECT_EQ(readUntil(*a, "</pacote_arq>"), transfer::kFinished);
  EXPECT_EQ(shop.readFile(QStringLiteral("Imagem/tela.jpg")), QByteArray("0123456789"));
  // b's link closes halfway: nothing under the final name. Its unknown folder is the shop's.
  b->abort();
  // Only 4 of 100 bytes arrived before the abort; once the reception ends, no file named meio.dat
  // or starting with it, hidden ones included, may remain in the shop's root.
  ASSERT_TRUE(waitUntil([&] { return !link().fileTransfers().receiving(s2); }));
  EXPECT_FALSE(QFile::exists(shop.path(QStringLiteral("meio.dat"))));
  EXPECT_EQ(QDir(shop.shop().root()).entryList({QStringLiteral("meio.dat*")}, QDir::Files | QDir::Hidden), QStringList());

  // Hostile names and sizes are refused, logged, and write nothing.
  struct Case {
    QString name;
    QByteArray size;
  } cases[] = {{QStringLiteral("../fora.txt"), "3"},       {QStringLiteral("sub/x.txt"), "3"},
               {QStringLiteral("C:evil.txt"), "3"},        {QStringLiteral("..\\x.txt"), "3"},
               {QStringLiteral("ok.txt"), "-1"},           {QStringLiteral("ok.txt"), "abc"},
               {QStringLiteral("ok.txt"), "999999999999"}, {QStringLiteral("Cronoleta.db"), "3"},
               {QStringLiteral("CONFIG.INI"), "3"}, {QStringLiteral("T_Internet_Segunda.dat"), "3"}};
  for (const Case& c : cases) {
    // The announcement is built by hand with an empty destination folder, so each refusal comes
    // only from the name or size.
    a->write("<enviar_arquivo></enviar_arquivo><nome_arq>" + c.name.toLatin1() + "</nome_arq><Dir_Arq_Dest></Dir_Arq_Dest><tam_arq>" +
             c.size + "</tam_arq>");
    EXPECT_EQ(readUntil(*a, "</error_file>"), transfer::kError) << c.name.toStdString();
  }
  EXPECT_FALSE(QFile::exists(shop.path(QStringLiteral("ok.txt"))));
  EXPECT_TRUE(logFile().contains(QStringLiteral("Arquivo recusado: the server's own file: Cronoleta.db")));
  EXPECT_FALSE(QFile::exists(QDir(shop.shop().root()).filePath(QStringLiteral("../fora.txt"))));
  EXPECT_TRUE(logFile().contains(QStringLiteral("Arquivo recusado: file name refused: ../fora.txt"))) << logFile().toStdString();
}

// An inftarifa answer of 1 means the station's copy is current and 0 that it must fetch; for a
// service with no file the copy counts as current and an Arq_Tarifa request is refused with
// kError.
TEST_F(TariffTransferTest, TariffFilesAreAskedByServiceAndDay) {
  startServer();
  int s = -1;
  auto station = rawStation(QStringLiteral("127.0.0.13"), 2, &s);
  tariffEveryDay(QStringLiteral("Jogos"), 60, 1.0);
  // No file for the service: the copy counts as current, and a fetch is refused.
  station->write("<inftarifa><Serv_T>Outros</Serv_T><Dia_T>16-03-2026</Dia_T><Dia_S>Segunda</Dia_S><Tam_S>0</Tam_S><Tam_D>0</Tam_D></inftarifa>");
  EXPECT_EQ(readUntil(*station, "</inftarifa>"), "<inftarifa>1</inftarifa>");
  station->write("<Arq_Tarifa><Serv_T>Outros</Serv_T><Dia_T>16-03-2026</Dia_T><Dia_S>Segunda</Dia_S></Arq_Tarifa>");
  EXPECT_EQ(readUntil(*station, "</error_file>"), transfer::kError);
  // A file it lacks must be fetched.
  const qint64 size = QFileInfo(server->tariffs().path(QStringLiteral("T_Jogos_Segunda.dat"))).size();
  const QByteArray ask = "<inftarifa><Serv_T>Jogos</Serv_T><Dia_T>16-03-2026</Dia_T><Dia_S>Segunda</Dia_S><Tam_S>" +
                         QByteArray::number(size) + "</Tam_S><Tam_D>0</Tam_D></inftarifa>";
  station->write(ask);
  EXPECT_EQ(readUntil(*station, "</inftarifa>"), "<inftarifa>0</inftarifa>");
  station->write("<Arq_Tarifa><Serv_T>Jogos</Serv_T><Dia_T>16-03-2026</Dia_T><Dia_S>Segunda</Dia_S></Arq_Tarifa>");
  // After the answer 0 the fetch sends T_Jogos_Segunda.dat, and the station completes the transfer
  // with kOpened and kFinished.
  EXPECT_TRUE(readUntil(*station, "</tam_arq>").contains("<nome_arq>T_Jogos_Segunda.dat</nome_arq>"));
  station->write(transfer::kOpened);
  readUntil(*station, "</conteudo_arq>");
  station->write(transfer::kFinished);
  readUntil(*station, "</arq_finalizado>");
  // Now it is current; a date file for the day takes the weekday file's place.
  ASSERT_TRUE(waitUntil([&] {
    // The record of a fetch is written a moment later, so the same query is repeated with a 500 ms
    // read until it answers 1.
    station->write(ask);
    return readUntil(*station, "</inftarifa>", 500) == "<inftarifa>1</inftarifa>";
  }));
  // A date file for the queried day takes the weekday file's place, so the same query must now
  // answer 0 again.
  tariff_file::write(server->tariffs().path(QStringLiteral("T_Jogos_16-03-2026.dat")), TariffSet{{TariffEntry{}}}, u',');
  station->write(ask);
  EXPECT_EQ(readUntil(*station, "</inftarifa>"), "<inftarifa>0</inftarifa>");
}

}  // namespace
