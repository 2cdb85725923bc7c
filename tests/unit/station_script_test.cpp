/*
 * Tests the line parser for scripted station sessions and the parser for the server's greeting.
 * StationCommand::parse turns one text line into a kind plus its payload. Send-style commands
 * carry the exact bytes to put on the link, wait carries milliseconds, and login and rate carry
 * their arguments. A malformed line becomes Invalid. GreetingInfo::parse fills its fields from
 * tagged values and returns false for a message without them.
 */
#include <gtest/gtest.h>

#include "station/station_client.h"
#include "station/station_script.h"

namespace {

TEST(StationScript, CommandsBecomeWholeMessages) {
  // Each pair is a script line and the bytes expected on the wire. The title line shows text
  // leaving as Latin-1, so á becomes the single byte 0xE1. report turns its key=value pairs into
  // tags with Nome placed last, and quotes let a value contain spaces.
  const std::pair<const char*, const char*> sends[] = {
      {"send <Cod>1</Cod><p></p>", "<Cod>1</Cod><p></p>"},
      {"chat bom dia", "<msg>bom dia</msg>"},
      {"title Navegador - Página", "<prog>Navegador - P\xe1gina</prog>"},
      {"rec", "<rec>Rec</rec>"},
      {"rec Nao", "<rec>Nao</rec>"},
      {"version 2.1.0", "<rversao>2.1.0</rversao>"},
      {"report cod=000000000123 nome=\"Ana Souza\" tcod=E cred=5,00 pcri=True",
       "<Cod>000000000123</Cod><tcod>E</tcod><cred>5,00</cred><pcri>True</pcri><Nome>Ana Souza</Nome>"},
  };
  for (const auto& [line, bytes] : sends) {
    const StationCommand c = StationCommand::parse(QString::fromUtf8(line));
    EXPECT_EQ(c.kind, StationCommand::Send) << line;
    EXPECT_EQ(c.bytes, QByteArray(bytes)) << line;
  }
}

TEST(StationScript, WaitsQuitsCommentsAndRefusals) {
  EXPECT_EQ(StationCommand::parse(QStringLiteral("wait 250")).ms, 250);
  EXPECT_EQ(StationCommand::parse(QStringLiteral("expect <numid>")).kind, StationCommand::Expect);
  EXPECT_EQ(StationCommand::parse(QStringLiteral("quit")).kind, StationCommand::Quit);
  EXPECT_EQ(StationCommand::parse(QStringLiteral("# a comment")).kind, StationCommand::Nothing);
  EXPECT_EQ(StationCommand::parse(QStringLiteral("   ")).kind, StationCommand::Nothing);
  // The refused lines are a non-numeric wait, an expect with no pattern, an unknown verb, a report
  // key outside the known set, and a report pair with no key.
  for (const char* bad : {"wait soon", "expect", "dance", "report colour=red", "report =1"})
    EXPECT_EQ(StationCommand::parse(QString::fromUtf8(bad)).kind, StationCommand::Invalid) << bad;
}

TEST(StationScript, GreetingIsTakenApart) {
  GreetingInfo g;
  EXPECT_FALSE(GreetingInfo::parse("<p></p>", &g));
  ASSERT_TRUE(GreetingInfo::parse("<id>Adm</id><verpi>1</verpi><idioma>English.tcl</idioma><simbd>.</simbd><simba>,"
                                  "</simba><Moeda>$</Moeda><FDataComp>mm/dd/yyyy</FDataComp><numid>12</numid>",
                                  &g));
  EXPECT_EQ(g.language, QStringLiteral("English.tcl"));
  EXPECT_EQ(g.decimal, QStringLiteral("."));
  EXPECT_EQ(g.grouping, QStringLiteral(","));
  EXPECT_EQ(g.currency, QStringLiteral("$"));
  EXPECT_EQ(g.datePattern, QStringLiteral("mm/dd/yyyy"));
  EXPECT_EQ(g.stationNumber, QStringLiteral("12"));
  // A field whose tag is absent, such as the date here, stays empty without failing the parse.
  EXPECT_TRUE(g.date.isEmpty());
}

}  // namespace

namespace {

TEST(StationScript, CustomerUseCommands) {
  const struct {
    const char* line;
    StationCommand::Kind kind;
    const char* code;
    const char* service;
    double rate;
  } cases[] = {
      {"login 000000004711", StationCommand::Login, "000000004711", "Internet", 0},
      {"login 000000004711 \"Jogos em rede\"", StationCommand::Login, "000000004711", "Jogos em rede", 0},
      {"login", StationCommand::Invalid, "", "", 0},
      {"logout", StationCommand::Logout, "", "", 0},
      {"rate 3,60", StationCommand::Rate, "", "", 3.6},
      {"rate 36", StationCommand::Rate, "", "", 36},
      {"rate much", StationCommand::Invalid, "", "", 0},
      {"rate -1", StationCommand::Invalid, "", "", -1},
  };
  // login without a service falls back to Internet, and a quoted service may contain spaces. rate
  // accepts a decimal comma, so 3,60 reads as 3.6, and it rejects negative or non-numeric values.
  // An Invalid result must carry an error text, and a valid one must carry none.
  for (const auto& c : cases) {
    const StationCommand cmd = StationCommand::parse(QString::fromUtf8(c.line));
    EXPECT_EQ(cmd.kind, c.kind) << c.line;
    if (c.kind == StationCommand::Login) {
      EXPECT_EQ(cmd.code, QString::fromUtf8(c.code));
      EXPECT_EQ(cmd.service, QString::fromUtf8(c.service));
    }
    if (c.kind == StationCommand::Rate) {
      EXPECT_DOUBLE_EQ(cmd.rate, c.rate) << c.line;
    }
    EXPECT_EQ(cmd.error.isEmpty(), c.kind != StationCommand::Invalid) << c.line;
  }
}

}  // namespace
