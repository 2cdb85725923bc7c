/*
 * Drives the Dispatcher with chunks of terminal markup and checks what each one changes: the
 * sending terminal's TerminalRecord, the ConnectionTable entry it came on, and the outside effects
 * captured by RecordedEffects. The fixture registers SALA001 and SALA002 as terminals 0 and 1 and
 * gives the dispatcher its shop folder and activity-log phrases. chunk() sends every message
 * through connection 1, from terminal 0 unless told otherwise; a terminal index of -1 marks an
 * unbound connection.
 */
#include <gtest/gtest.h>

#include <QDir>

#include "sessions/terminal_table.h"
#include "station_link/connection_flags.h"
#include "station_link/dispatcher.h"
#include "support/fake_clock.h"
#include "support/temp_shop.h"
#include "store/prompt/operator_prompt.h"

namespace {

// Records what the dispatcher asked for outside the terminal table.
class RecordedEffects : public DispatchEffects {
 public:
  // Each reply is kept as terminal index, a colon and the bytes read as Latin-1, so a test
  // compares whole lines such as 0:<inftarifa>1</inftarifa>.
  void reply(int t, const QByteArray& m) override { replies << QString::number(t) + u':' + QString::fromLatin1(m); }
  void playSound(Sound sound) override { sounds << soundFileName(sound); }
  void stationNotice(const StationNotice& n) override {
    // A notice that refers to a translated message is kept as section/key, one with plain text as
    // that text, so both kinds share one list.
    notices << QString::number(n.terminal) + u':' + (n.message ? n.message->section + u'/' + n.message->key : n.text);
  }
  void chatMessage(const ChatNotice& n) override { chats.push_back(n); }
  // An empty name means no operator is logged in, and the chat test shows no activity line is
  // written then.
  QString operatorName() override { return operatorLoggedIn; }
  void registrarAtividade(const QString& text) override { activity << text; }
  void desconectar(int t) override { disconnected.push_back(t); }
  void gravarCreditos(int n, const QString& c) override { credits << QString::number(n) + u'=' + c; }
  void retirarClienteLiberado(const QString& name, const QString& code) override { released << name + u'/' + code; }

  QStringList replies, sounds, notices, activity, credits, released;
  std::vector<ChatNotice> chats;
  std::vector<int> disconnected;
  QString operatorLoggedIn;
};

// The status words the table shows: the tests expect Conectado after a report with status C and
// Livre after status X.
StateTexts texts() {
  StateTexts s;
  s.sessionRunning = QStringLiteral("Conectado");
  s.noSession = QStringLiteral("Livre");
  s.linkUp = QStringLiteral("Online");
  s.linkDown = QStringLiteral("Offline");
  s.prepaidType = QStringLiteral("E");
  return s;
}

class DispatcherTest : public ::testing::Test {
 protected:
  // The dispatcher is built from table, connections, effects and clock, and members are built in
  // declaration order, so it must stay declared after them.
  DispatcherTest() : table(texts()), dispatcher(table, connections, effects, clock) {
    table.add(QStringLiteral("SALA001"), QStringLiteral("127.0.0.11"), 2000);
    table.add(QStringLiteral("SALA002"), QStringLiteral("127.0.0.12"), 2000);
    DispatchSettings s;
    s.shopFolder = shop.shop().root();
    s.logMaintenance = QStringLiteral(" MANUT ");
    s.logChatBefore = QStringLiteral(" MSG: ");
    s.logChatAfter = QStringLiteral(" DE ");
    dispatcher.setSettings(s);
  }
  // Feeds one chunk as if it came on connection 1 from terminal t; splitting a message over two
  // calls shows how partial elements are treated.
  void chunk(const QByteArray& bytes, int t = 0) { dispatcher.Tratar_Mensagem(wire::ElementIndex(bytes), 1, t); }
  TerminalRecord& r(int t = 0) { return table.record(t); }

  TempShop shop;
  FakeClock clock;
  TerminalTable table;
  ConnectionTable connections;
  RecordedEffects effects;
  Dispatcher dispatcher;
};

// tpact 5 sets Pacote_Ativo to 1, vala 2,5 is stored in money form as 2,50 and paus Sim becomes
// 255, the true mark of these records.
TEST_F(DispatcherTest, SessionReportFillsTheRecordAndKeepsWhatIsMissing) {
  chunk("<Cod>000000000042</Cod><tcod>I</tcod><hini>10:00:00</hini><hdur>00:12:30</hdur><tpact>5</tpact>"
        "<vala>2,5</vala><Nome>Ana Souza</Nome><Nick>ana</Nick><Gpr>Geral</Gpr><stus>C</stus><prog>Jogo</prog>"
        "<serv>Internet</serv><paus>Sim</paus><rversao>2.0.1</rversao>");
  EXPECT_EQ(r().Codigo, QStringLiteral("000000000042"));
  EXPECT_EQ(r().Tipo_Codigo, QStringLiteral("I"));
  EXPECT_EQ(r().Hora_Inicial, QStringLiteral("10:00:00"));
  EXPECT_EQ(r().Duracao, QStringLiteral("00:12:30"));
  EXPECT_EQ(r().Pacote_Ativo, 1);
  EXPECT_EQ(r().Valor_Atual, QStringLiteral("2,50"));
  EXPECT_EQ(r().Nome, QStringLiteral("Ana Souza"));
  EXPECT_EQ(r().Status_Texto, QStringLiteral("Conectado"));
  EXPECT_EQ(r().Programa, QStringLiteral("Jogo"));
  EXPECT_EQ(r().Servico, QStringLiteral("Internet"));
  EXPECT_EQ(r().Pausado, 255);
  EXPECT_EQ(r().Versao_Estacao, QStringLiteral("2.0.1"));
  EXPECT_EQ(table.record(1).Codigo, QStringLiteral("-"));  // only the sender's terminal

  // A later report without a name, with blank code and a "0" package keeps name and code.
  chunk("<Cod>   </Cod><hdur>00:13:00</hdur><tpact>0</tpact><paus>Nao</paus><stus>X</stus>");
  EXPECT_EQ(r().Codigo, QStringLiteral("000000000042"));
  EXPECT_EQ(r().Nome, QStringLiteral("Ana Souza"));
  EXPECT_EQ(r().Duracao, QStringLiteral("00:13:00"));
  EXPECT_EQ(r().Pacote_Ativo, 0);
  EXPECT_EQ(r().Pausado, 0);
  EXPECT_EQ(r().Status_Texto, QStringLiteral("Livre"));
}

// With code type e the reported value is ignored and shown as -, while cred carries the balance.
// The critical sound plays only when the mark turns on: a second true word adds none, and True
// sounds again only after False has cleared it. A cred of - keeps the earlier balance.
TEST_F(DispatcherTest, PrepaidCreditAndCriticalCreditSoundOnlyOnTheFirstMark) {
  chunk("<Cod>000000000007</Cod><tcod>e</tcod><vala>9.99</vala><cred>12,5</cred><pcri>True</pcri>");
  EXPECT_EQ(r().Valor_Atual, QStringLiteral("-"));
  EXPECT_EQ(r().Creditos, QStringLiteral("12,50"));
  EXPECT_EQ(r().Credito_Critico, 255);
  chunk("<pcri>Verdadeiro</pcri><cred>-</cred>");
  EXPECT_EQ(effects.sounds, QStringList{QStringLiteral("Critico.wav")});
  EXPECT_EQ(r().Creditos, QStringLiteral("12,50"));
  chunk("<pcri>False</pcri>");
  EXPECT_EQ(r().Credito_Critico, 0);
  chunk("<pcri>True</pcri>");
  EXPECT_EQ(effects.sounds.size(), 2);
}

// Only the first msg element of a chunk is taken, and an element split over two chunks is never
// read as a message.
TEST_F(DispatcherTest, ChatTakesTheFirstMessageOnlyAndNeverAPartOne) {
  r().Nome = QStringLiteral("Ana");
  chunk("<msg>primeira</msg><msg>segunda</msg><card>1</card>");
  EXPECT_EQ(r().Ultima_Msg, QStringLiteral("(10:00:00): primeira"));
  ASSERT_EQ(effects.chats.size(), 1u);
  EXPECT_EQ(effects.chats[0].line, QStringLiteral("(10:00:00) - SALA001: primeira\r\n"));
  EXPECT_TRUE(effects.chats[0].cardRequest);
  EXPECT_EQ(effects.sounds, QStringList{QStringLiteral("Msg.wav")});
  EXPECT_TRUE(effects.activity.isEmpty());  // nobody logged in

  chunk("<msg>metade");
  chunk("da mensagem</msg>");
  EXPECT_EQ(r().Ultima_Msg, QStringLiteral("(10:00:00): primeira"));

  effects.operatorLoggedIn = QStringLiteral("Carlos");
  chunk("<msg>oi</msg>");
  chunk("<log_manut> 1 </log_manut>");
  // The chat line is operator, logChatBefore, text, logChatAfter and terminal name; log_manut with
  // spaces around its 1 still writes the maintenance line.
  EXPECT_EQ(effects.activity, (QStringList{QStringLiteral("Carlos MSG: oi DE SALA001"), QStringLiteral("Carlos MANUT SALA001")}));
  // A blank message clears the last message rather than storing spaces.
  chunk("<msg>  </msg>");
  EXPECT_TRUE(r().Ultima_Msg.isEmpty());
}

// Only the first mark, which turns Online on, plays Boop; the Nao reports set it to 0 with no
// further sound.
TEST_F(DispatcherTest, ReconnectionMarksAndTheNickRule) {
  const std::pair<const char*, quint8> recs[] = {{"<rec>rec</rec>", 255}, {"<rec>Nao</rec>", 0}, {"<rec>Nao</rec>", 0}};
  for (const auto& [bytes, online] : recs) {
    chunk(bytes);
    EXPECT_EQ(r().Online, online) << bytes;
  }
  EXPECT_EQ(effects.sounds, QStringList{QStringLiteral("Boop.wav")});

  r().Status_Texto = QStringLiteral("Conectado");
  chunk("<Nick>ninguem</Nick>");  // a running session without a name: the terminal is disconnected
  EXPECT_EQ(effects.disconnected, std::vector<int>{0});
}

// Connection 3 belongs to no terminal, so even elements that would answer, notify, count unpaid
// items or mark package and file states must leave every table and effect untouched.
TEST_F(DispatcherTest, UnboundConnectionHasNoEffectAtAll) {
  const TerminalRecord before = table.record(0);
  dispatcher.Tratar_Mensagem(wire::ElementIndex("<Cod>000000000001</Cod><Nome>X</Nome><msg>oi</msg><pacote_arq>ok</pacote_arq>"
                                                 "<arq_finalizado>Ok</arq_finalizado><msgbox>x</msgbox><msgboxdados>1</msgboxdados>"
                                                 "<executar>Nao</executar><naopag>1</naopag><inftarifa></inftarifa>"),
                             3, -1);
  EXPECT_EQ(table.record(0).Codigo, before.Codigo);
  EXPECT_EQ(table.record(1).Nome, QStringLiteral("-"));
  EXPECT_TRUE(effects.chats.empty());
  EXPECT_TRUE(effects.notices.isEmpty());
  EXPECT_TRUE(effects.replies.isEmpty());
  EXPECT_EQ(dispatcher.naoPagos(), 0.0);
  EXPECT_EQ(connections.at(3).Pacote_Confirmado, 0);
  EXPECT_EQ(connections.at(3).Arquivo_Finalizado, 0);
}

// A NUL, a CR/LF or an escape sequence makes the value refused, so the first chunk's code and name
// stay and no chat is raised.
TEST_F(DispatcherTest, ValuesWithControlCharactersAreRefused) {
  chunk("<Cod>000000000001</Cod><Nome>Ana</Nome>");
  chunk(QByteArray("<Cod>0000") + '\0' +
        "YYYY</Cod><Nome>Ana\r\n[Info]</Nome><msg>a\x1b[2J</msg><HTerminal>00:01:00\r\nFinalizada=1</HTerminal>");
  EXPECT_EQ(r().Codigo, QStringLiteral("000000000001"));
  EXPECT_EQ(r().Nome, QStringLiteral("Ana"));
  EXPECT_TRUE(effects.chats.empty());
}

// A tariff question is answered with 1; a tariff file request whose names climb out of the folder,
// or are blank, gets an empty error_file element.
TEST_F(DispatcherTest, TariffQuestionsNoticesAndTheOwnersHooks) {
  chunk("<inftarifa><Serv_T>Internet</Serv_T><Dia_T>Segunda</Dia_T><Tam_S>10</Tam_S></inftarifa>");
  chunk("<Arq_Tarifa><Serv_T>../../etc</Serv_T><Dia_T>passwd</Dia_T></Arq_Tarifa>");
  chunk("<Arq_Tarifa><Serv_T> </Serv_T></Arq_Tarifa>");
  EXPECT_EQ(effects.replies, (QStringList{QStringLiteral("0:<inftarifa>1</inftarifa>"), QStringLiteral("0:<error_file></error_file>"),
                                          QStringLiteral("0:<error_file></error_file>")}));
  chunk("<msgbox>Impressora sem papel</msgbox><msgboxdados>1</msgboxdados><executar>Nao</executar>");
  EXPECT_EQ(effects.notices, (QStringList{QStringLiteral("0:Impressora sem papel"), QStringLiteral("0:frmprincipal_adm/MsgBox70"),
                                          QStringLiteral("0:frmprincipal_adm/MsgBox71")}));
  // From terminal index 1 the starting credit reaches gravarCreditos as 2=5,00, Resposta_Credito
  // becomes 2 and naopag adds 1 to the unpaid count.
  chunk("<CredIni>5,00</CredIni><RecOnline> 1</RecOnline><naopag>1</naopag>", 1);
  EXPECT_EQ(effects.credits, QStringList{QStringLiteral("2=5,00")});
  EXPECT_EQ(table.record(1).Resposta_Credito, 2);
  EXPECT_EQ(dispatcher.naoPagos(), 1.0);
  // error_file marks the connection the chunk came on, connection 1, not the terminal record.
  chunk("<error_file></error_file>");
  EXPECT_EQ(connections.at(1).Estado_Arquivo, QStringLiteral("Error_File"));
}

// A ping answer resets the pending mark, the retry count and the link's ping counter; Pronto is
// 255 when the chunk holds an empty p element and 0 when it does not.
TEST_F(DispatcherTest, PingAnswerClearsThePendingPingAndReadinessFollowsTheChunk) {
  connections.at(1).Ping_Pendente = 255;
  connections.at(1).Tentativas_Ping = 2;
  table.link(0).Contador_Ping = 45;
  dispatcher.pingAnswer(wire::ElementIndex("<Nome>Ana</Nome><p></p>"), 1, 0);
  EXPECT_EQ(connections.at(1).Ping_Pendente, 0);
  EXPECT_EQ(connections.at(1).Tentativas_Ping, 0);
  EXPECT_EQ(table.link(0).Contador_Ping, 0);
  EXPECT_EQ(r().Pronto, 255);
  dispatcher.pingAnswer(wire::ElementIndex("<Nome>Ana</Nome>"), 1, 0);
  EXPECT_EQ(r().Pronto, 0);
}

}  // namespace
