/*
 * Exercises the code that turns TerminalTable records into what the operator sees. grid_text
 * formats money, first names, durations and program titles. TerminalGridModel::Atualizar_Tabela
 * builds one row per record, picks each row's colour and writes that colour back into the record's
 * Cor_Linha. TerminalTable finds terminals by name and builds the TerminalInfo that enables
 * controls. TerminalFiles::Criar_Log_Terminal receives both the table and the grid, and the tests
 * refresh the grid before each write.
 */
#include <gtest/gtest.h>

#include <QDir>

#include "sessions/grid_texts.h"
#include "sessions/terminal_files.h"
#include "sessions/terminal_grid_model.h"
#include "sessions/terminal_table.h"
#include "store/config/ini_file.h"
#include "support/fake_clock.h"
#include "support/qt_app.h"
#include "support/temp_shop.h"

namespace {

// State labels shared by the tests. The records below are set with these same strings, such as
// Online and Conectado, for the grid to recognise them.
StateTexts texts() {
  StateTexts s;
  s.allTerminals = QStringLiteral("Todos");
  s.sessionRunning = QStringLiteral("Conectado");
  s.noSession = QStringLiteral("Livre");
  s.linkUp = QStringLiteral("Online");
  s.linkDown = QStringLiteral("Offline");
  s.specialScreen1 = QStringLiteral("Bloqueio");
  s.specialScreen2 = QStringLiteral("Manutencao");
  s.paused = QStringLiteral("Pausado");
  s.running = QStringLiteral("Em uso");
  return s;
}

TEST(GridTexts, MoneyNamesDurationsAndPrograms) {
  const RegionalFormat br;  // "," decimal, "." grouping
  // Each pair is an input and its expected text. Amounts are rounded to two decimals (0,005
  // becomes 0,01) and grouped in threes. A negative value that rounds to zero loses its sign, and
  // a leading comma or plus is accepted. Text that is not one number, such as - or 1,2,3, comes
  // back unchanged.
  const std::pair<const char*, const char*> money[] = {
      {"1234,5", "1.234,50"}, {"0,005", "0,01"}, {"-2,5", "-2,50"}, {"1234567,891", "1.234.567,89"},
      {"-", "-"}, {"abc", "abc"}, {"1.000,00", "1.000,00"}, {"0", "0,00"}, {"-0,00", "0,00"}, {"-0,004", "0,00"},
      {",5", "0,50"}, {"+5", "5,00"}, {"12345678901234,5", "12.345.678.901.234,50"}, {"1,2,3", "1,2,3"}};
  for (const auto& [in, out] : money) EXPECT_EQ(grid_text::money(QString::fromUtf8(in), br), QString::fromUtf8(out)) << in;
  // Every amount with two decimals comes back with its own cents, in both conventions.
  const RegionalFormat us{u'.', u',', false};
  // The step of 997 cents makes the cents part vary from one amount to the next. For the first
  // value, m is 2000003, whole is 20000 and fraction is 03, so -20000,03 must come back as
  // -20.000,03, and -20000.03 as -20,000.03.
  for (qint64 cents = -2000003; cents <= 2000003; cents += 997) {
    const qint64 m = cents < 0 ? -cents : cents;
    const QString whole = QString::number(m / 100), fraction = QStringLiteral("%1").arg(m % 100, 2, 10, QLatin1Char('0'));
    const QString sign = cents < 0 ? QStringLiteral("-") : QString();
    QString grouped = whole;
    // A separator goes in every three digits from the right. The loop stops before index 0, so no
    // separator leads: 1234567 becomes 1.234.567.
    for (qsizetype i = grouped.size() - 3; i > 0; i -= 3) grouped.insert(i, u'.');
    EXPECT_EQ(grid_text::money(sign + whole + u',' + fraction, br), sign + grouped + u',' + fraction);
    grouped.replace(u'.', u',');
    EXPECT_EQ(grid_text::money(sign + whole + u'.' + fraction, us), sign + grouped + u'.' + fraction);
  }
  EXPECT_EQ(grid_text::firstName(QStringLiteral(" Ana Maria Souza")), QStringLiteral("Ana"));
  // Hours and minutes are kept even past 24 hours. Values that do not have exactly three parts
  // come back as they are, while :: gives a single colon.
  EXPECT_EQ(grid_text::hoursMinutes(QStringLiteral("25:07:59")), QStringLiteral("25:07"));
  for (const char* kept : {"-", "12:30", "1:2:3:4", ""}) EXPECT_EQ(grid_text::hoursMinutes(QString::fromLatin1(kept)), QString::fromLatin1(kept));
  EXPECT_EQ(grid_text::hoursMinutes(QStringLiteral("::")), QStringLiteral(":"));
  EXPECT_EQ(grid_text::program(QString(49, u'a')), QString(49, u'a'));
  // Titles of up to 49 characters pass through. At 50 characters they are cut to 45 and given the
  // (...) mark, which makes 50 again.
  EXPECT_EQ(grid_text::program(QString(50, u'b')), QString(45, u'b') + QStringLiteral("(...)"));
}

TEST(TerminalGrid, IdleRowsShowDashesAndColoursFollowTheRecord) {
  ensureApplication();
  TerminalTable table(texts());
  for (int i = 1; i <= 5; ++i) table.add(QStringLiteral("SALA00%1").arg(i), QStringLiteral("10.0.0.%1").arg(i), 2000);
  TerminalGridModel grid;
  // Newly added terminals have no session, so the 12 data columns show dashes and the row takes
  // the LinkDown colour.
  grid.Atualizar_Tabela(table, RegionalFormat{});
  ASSERT_EQ(grid.rowCount(), 5);
  ASSERT_EQ(grid.columnCount(), 17);
  for (int c = 1; c <= 12; ++c) EXPECT_EQ(grid.cell(0, c), QStringLiteral("-")) << c;
  EXPECT_EQ(grid.cell(0, TerminalGridModel::Link), QStringLiteral("Offline"));
  EXPECT_EQ(grid.cell(0, TerminalGridModel::Status), QStringLiteral("Livre"));
  // An unknown version and no package show as nothing, not as "0.0.0" and "0".
  EXPECT_EQ(grid.cell(0, TerminalGridModel::Version), QStringLiteral("-"));
  EXPECT_EQ(grid.cell(0, TerminalGridModel::Package), QStringLiteral("-"));
  EXPECT_EQ(grid.colour(0), RowColour::LinkDown);

  // Sets a terminal's link to Online and returns its record for further changes.
  auto up = [&table](int t) -> TerminalRecord& {
    table.record(t).Estado_Link = QStringLiteral("Online");
    return table.record(t);
  };
  up(1);
  up(2).Status_Texto = QStringLiteral("Conectado");
  up(3).Status_Texto = QStringLiteral("Conectado");
  table.record(3).Credito_Critico = 255;
  table.record(3).Pausado = 255;
  up(4).Programa = QStringLiteral("Manutencao");
  grid.Atualizar_Tabela(table, RegionalFormat{});
  // Row 0 keeps its link down. A link that is up with no session gives Idle, and a running session
  // gives Busy. Credito_Critico set to 255 turns a running row into CriticalCredit. A Programa
  // equal to the second special-screen text gives SpecialScreen2.
  const RowColour expected[] = {RowColour::LinkDown, RowColour::Idle, RowColour::Busy, RowColour::CriticalCredit,
                                RowColour::SpecialScreen2};
  // The colour is read back three ways: through colour(), through ColourRole on the model index,
  // and as the quint8 stored in the record's Cor_Linha.
  for (int t = 0; t < 5; ++t) {
    EXPECT_EQ(grid.colour(t), expected[t]) << t;
    EXPECT_EQ(grid.index(t, 0).data(TerminalGridModel::ColourRole).toInt(), int(expected[t]));
    EXPECT_EQ(table.record(t).Cor_Linha, quint8(expected[t]));
  }
  // The Pause column shows the running text while Pausado is unset and the paused text once it is
  // set.
  EXPECT_EQ(grid.cell(2, TerminalGridModel::Pause), QStringLiteral("Em uso"));
  EXPECT_EQ(grid.cell(3, TerminalGridModel::Pause), QStringLiteral("Pausado"));
}

// Once the customer logged out the idle row shows nothing of the last session, while its cells
// keep the record's values (the session code compares them); an unknown version and no package
// show as nothing.
TEST(TerminalGrid, IdleRowsShowNothingOfTheLastSession) {
  ensureApplication();
  TerminalTable table(texts());
  table.add(QStringLiteral("SALA001"), QStringLiteral("10.0.0.1"), 2000);
  TerminalRecord& r = table.record(0);
  r.Estado_Link = QStringLiteral("Online");
  r.Status_Texto = QStringLiteral("Conectado");
  r.Codigo = QStringLiteral("000000000042");
  r.Nome = QStringLiteral("Maria Aparecida dos Santos Oliveira");
  r.Hora_Inicial = QStringLiteral("10:00:00");
  r.Duracao = QStringLiteral("01:02:03");
  r.Valor_Atual = QStringLiteral("2,50");
  r.Pacote_Ativo = 1;
  r.Versao_Estacao = QStringLiteral("2.0.1");
  TerminalGridModel grid;
  grid.Atualizar_Tabela(table, RegionalFormat{});
  auto shown = [&grid](int column) { return grid.index(0, column).data().toString(); };
  EXPECT_EQ(shown(TerminalGridModel::FirstName), QStringLiteral("Maria"));
  EXPECT_EQ(shown(TerminalGridModel::Amount), QStringLiteral("2,50"));
  EXPECT_EQ(shown(TerminalGridModel::Version), QStringLiteral("2.0.1"));
  EXPECT_NE(shown(TerminalGridModel::Package), QStringLiteral("-"));

  r.Status_Texto = QStringLiteral("Livre");  // the station reported the logout; the record keeps the values
  // refreshRow redraws row 0 from the table. Afterwards the displayed data shows dashes for the
  // session columns, while cell() still returns the stored code.
  grid.refreshRow(table, 0, RegionalFormat{});
  for (int c : {TerminalGridModel::Code, TerminalGridModel::FirstName, TerminalGridModel::Start, TerminalGridModel::Duration,
                TerminalGridModel::Amount, TerminalGridModel::Package})
    EXPECT_EQ(shown(c), QStringLiteral("-")) << c;
  EXPECT_EQ(grid.cell(0, TerminalGridModel::Code), QStringLiteral("000000000042"));
  EXPECT_EQ(shown(TerminalGridModel::Version), QStringLiteral("2.0.1"));
}

TEST(TerminalGrid, TerminalsAreFoundByNameIgnoringCaseOnlyInTheTable) {
  ensureApplication();
  TerminalTable table(texts());
  table.add(QStringLiteral("SALA001"), QStringLiteral("10.0.0.1"), 2000);
  table.add(QStringLiteral("CAIXA"), QStringLiteral("10.0.0.2"), 2000);
  // The lookup ignores case and searches only the added terminals, so the all-terminals label
  // gives -1.
  EXPECT_EQ(table.indexOfName(QStringLiteral("caixa")), 1);
  EXPECT_EQ(table.indexOfName(QStringLiteral("todos")), -1);
  EXPECT_EQ(table.indexOfName(QStringLiteral("SALA002")), -1);

  // Info_terminal gives -1 for the all-terminals label. For an idle terminal, only connect is
  // enabled and the last message is a dash.
  EXPECT_EQ(table.Info_terminal(QStringLiteral("Todos")).terminal, -1);
  TerminalInfo idle = table.Info_terminal(QStringLiteral("sala001"));
  EXPECT_EQ(idle.terminal, 0);
  EXPECT_EQ(idle.lastMessage, QStringLiteral("-"));
  EXPECT_TRUE(idle.connectEnabled);
  EXPECT_FALSE(idle.sessionButtonsEnabled || idle.showResume || idle.messagesEnabled);
  // Once the terminal is running, paused and online, connect turns off and the session, resume and
  // message controls turn on.
  TerminalRecord& r = table.record(1);
  r.Status_Texto = QStringLiteral("Conectado");
  r.Pausado = 255;
  r.Online = 255;
  r.Ultima_Msg = QStringLiteral("(10:00:00): oi");
  const TerminalInfo busy = table.Info_terminal(QStringLiteral("Caixa"));
  EXPECT_EQ(busy.lastMessage, QStringLiteral("(10:00:00): oi"));
  EXPECT_FALSE(busy.connectEnabled);
  EXPECT_TRUE(busy.sessionButtonsEnabled && busy.showResume && busy.messagesEnabled);
  TerminalGridModel grid;
  grid.Atualizar_Tabela(table, RegionalFormat{});
  int selected = -1;
  // The lookups leave selected untouched, and only Posicionamento requests a row selection.
  QObject::connect(&grid, &TerminalGridModel::rowSelectionRequested, [&selected](int row) { selected = row; });
  EXPECT_EQ(grid.Retornar_Indice_Terminal(QStringLiteral("CAIXA")), 1);
  EXPECT_EQ(grid.Localizar_Terminal(QStringLiteral("nada")), -1);
  EXPECT_EQ(selected, -1);
  grid.Posicionamento(QStringLiteral("CAIXA"));
  EXPECT_EQ(selected, 1);
}

TEST(TerminalFiles, WrittenOnlyForARunningSessionWithItsLinkUp) {
  ensureApplication();
  TempShop shop;
  FakeClock clock;
  TerminalTable table(texts());
  table.add(QStringLiteral("SALA001"), QStringLiteral("10.0.0.1"), 2000);
  // The third argument maps a session code to its database code. Here C1 gives 77, which the file
  // records as Codigo_BD.
  TerminalFiles files(shop.shop(), clock, [](const QString& code) { return code == QStringLiteral("C1") ? QStringLiteral("77") : QString(); });
  TerminalGridModel grid;
  TerminalRecord& r = table.record(0);
  r.Codigo = QStringLiteral("C1");
  r.Status_Texto = QStringLiteral("Conectado");
  grid.Atualizar_Tabela(table, RegionalFormat{});
  EXPECT_FALSE(files.Criar_Log_Terminal(table, grid, 0));  // link down
  r.Estado_Link = QStringLiteral("Online");
  r.Nome = QStringLiteral("Ana Souza");
  r.Valor_Atual = QStringLiteral("3,5");
  r.Duracao = QStringLiteral("01:02:03");
  r.Creditos = QStringLiteral("4,00");
  grid.Atualizar_Tabela(table, RegionalFormat{});
  // With the link up and a session running, the file is written. Data and Hora come from the
  // clock, Nome keeps only the first name, Duração drops the seconds and Valor_Atual gains its
  // second decimal.
  ASSERT_TRUE(files.Criar_Log_Terminal(table, grid, 0));
  const QString file = shop.path(QStringLiteral("Terminais/SALA001.dat"));
  auto info = [&file](const char* key) { return ini::read(file, QStringLiteral("Info"), QString::fromUtf8(key)); };
  EXPECT_EQ(info("Data"), QStringLiteral("14/03/2026"));
  EXPECT_EQ(info("Hora"), QStringLiteral("10:00:00"));
  EXPECT_EQ(info("Codigo"), QStringLiteral("C1"));
  EXPECT_EQ(info("Nome"), QStringLiteral("Ana"));
  EXPECT_EQ(info("Duração"), QStringLiteral("01:02"));
  EXPECT_EQ(info("Valor_Atual"), QStringLiteral("3,50"));
  EXPECT_EQ(info("Pausado"), QStringLiteral("Em uso"));
  EXPECT_EQ(info("Codigo_BD"), QStringLiteral("77"));
  EXPECT_EQ(info("Hora_Atual"), QStringLiteral("-"));
  EXPECT_EQ(info("Créditos"), QStringLiteral("4,00"));
  // A folder removed while the server runs is made again at the next write.
  ASSERT_TRUE(QDir(shop.path(QStringLiteral("Terminais"))).removeRecursively());
  ASSERT_TRUE(files.Criar_Log_Terminal(table, grid, 0));
  EXPECT_EQ(info("Codigo"), QStringLiteral("C1"));
  // A terminal name can never lead the file out of the folder.
  EXPECT_EQ(files.fileOf(QStringLiteral("../x")), shop.path(QStringLiteral("Terminais/.._x.dat")));
}

}  // namespace
