/*
 * Tests the station-link wire helpers. It checks that the direct search and the one-pass
 * ElementIndex agree when looking up tags in a raw chunk. It checks the exact bytes of the
 * greeting, identity header and ping messages, how station numbers are derived from names, and
 * CP1252 conversion.
 */
#include <gtest/gtest.h>

#include "station_link/wire/cp1252.h"
#include "station_link/wire/elements.h"
#include "station_link/wire/messages.h"

namespace {

// One lookup: the chunk searched, the tag asked for, whether it must be found, and its expected
// content.
struct ElementCase {
  const char* chunk;
  const char* tag;
  bool present;
  const char* content;
};

TEST(WireElements, FirstOccurrenceOfEachTagWithoutBufferingOrOrder) {
  // The cases cover several points. Only the first pair counts. An open or close tag alone is not
  // found, and neither is a close before an open. Tags are case-sensitive. Blank and empty content
  // are still present. A tag nested in another is found. A second open before the close becomes
  // part of the content.
  const ElementCase cases[] = {
      {"<msg>oi</msg>", "msg", true, "oi"},
      {"<msg>first</msg><msg>second</msg>", "msg", true, "first"},
      {"<msg>half of it", "msg", false, ""},
      {"rest of it</msg>", "msg", false, ""},
      {"</msg>closing first<msg>", "msg", false, ""},
      {"<msg></msg>", "msg", true, ""},
      {"<MSG>case</MSG>", "msg", false, ""},
      {"<Cod>   </Cod><p></p>", "Cod", true, "   "},
      {"<inftarifa><Serv_T>Internet</Serv_T></inftarifa>", "Serv_T", true, "Internet"},
      {"<msg>a<msg>b</msg>", "msg", true, "a<msg>b"},
  };
  for (const ElementCase& c : cases) {
    SCOPED_TRACE(c.chunk);
    const wire::ElementIndex index{QByteArray(c.chunk)};
    // Every case is asked of both the free function and the index, and both must give the same
    // answer.
    for (const auto& e : {wire::element(c.chunk, c.tag), index.element(c.tag)}) {
      ASSERT_EQ(e.has_value(), c.present);
      if (c.present) {
        EXPECT_EQ(*e, QByteArray(c.content));
      }
    }
  }
  // hasPair is true even with the close before the open, since it checks only that both tags
  // appear.
  EXPECT_TRUE(wire::hasPair("x</p>y<p>", "p"));  // presence only, as the reception path tests it
  EXPECT_FALSE(wire::nonBlank("   "));
  EXPECT_EQ(wire::trimmed("  5 "), QByteArray("5"));
}

// The one-pass index of a chunk answers as the search of the chunk itself, on chunks made of
// the characters that matter: brackets, slashes, tag letters, and names too long to be kept.
TEST(WireElements, TheIndexOfAChunkAnswersAsTheSearchOfIt) {
  const QByteArray pieces[] = {"<", ">", "/", "a", "b", "ab", "<a>", "</a>", "<b>", "</b>", "<<", "x",
                               "<" + QByteArray(70, 'l') + ">", "</" + QByteArray(61, 'm') + ">", "<" + QByteArray(61, 'm') + ">"};
  const QByteArray tags[] = {"a", "b", "ab", "/a", "", "a>", "<a", QByteArray(61, 'm'), QByteArray(70, 'l'), "c"};
  // A fixed-seed linear congruential generator builds the same 4000 chunks on every run, so a
  // failing chunk can be reproduced.
  quint32 seed = 12345;
  auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
  for (int round = 0; round < 4000; ++round) {
    QByteArray chunk;
    // Each chunk has 0 to 23 pieces drawn from the table above.
    for (int n = int(next() % 24); n > 0; --n) chunk += pieces[next() % std::size(pieces)];
    const wire::ElementIndex index(chunk);
    for (const QByteArray& tag : tags) {
      ASSERT_EQ(index.element(tag), wire::element(chunk, tag)) << chunk.constData() << " / " << tag.constData();
      ASSERT_EQ(index.hasPair(tag), wire::hasPair(chunk, tag)) << chunk.constData() << " / " << tag.constData();
    }
  }
  // A chunk of many names (a file's bytes may look like that): each is still found, first first.
  QByteArray many;
  for (int i = 0; i < 300; ++i) many += "<t" + QByteArray::number(i) + ">" + QByteArray::number(i) + "</t" + QByteArray::number(i) + ">";
  // A second t7 after the first must not change its answer: the index keeps the first, "7".
  many += "<t7>later</t7>";
  const wire::ElementIndex index(many);
  for (int i = 0; i < 300; ++i) ASSERT_EQ(index.element("t" + QByteArray::number(i)), QByteArray::number(i)) << i;
  EXPECT_FALSE(index.element("t300"));
  // More names than the index keeps: those left out are still found, as the search finds them.
  QByteArray crowded;
  // Each of the 5000 open tags has a distinct name; n4999's close follows it directly, and n7's
  // close comes only at the very end.
  for (int i = 0; i < 5000; ++i) crowded += "<n" + QByteArray::number(i) + ">";
  crowded += "</n4999></n7>";
  const wire::ElementIndex full(crowded);
  for (const QByteArray tag : {"n7", "n4999", "n5000"}) {
    EXPECT_EQ(full.element(tag), wire::element(crowded, tag)) << tag.constData();
    EXPECT_EQ(full.hasPair(tag), wire::hasPair(crowded, tag)) << tag.constData();
  }
  // n4999's open tag is directly followed by its close, so it is found with empty content.
  EXPECT_EQ(full.element("n4999"), QByteArray(""));
  EXPECT_TRUE(full.hasPair("n7"));
}

TEST(WireMessages, GreetingByteExactWithAndWithoutTheDate) {
  wire::Greeting g;
  g.languageFile = QStringLiteral("Portuguese.tcl");
  g.conventions = {QStringLiteral(","), QStringLiteral("."), QStringLiteral("R$"), QStringLiteral("dd/mm/yyyy")};
  g.now = QDateTime(QDate(2026, 3, 4), QTime(9, 5, 7));
  g.stationNumber = wire::stationNumber(QStringLiteral("SALA007"));
  // The date is written day/month/year with a trailing space before its closing tag, and SALA007
  // gives station number 07.
  EXPECT_EQ(wire::greeting(g),
            QByteArray("<id>Adm</id><verpi>1</verpi><idioma>Portuguese.tcl</idioma><simbd>,</simbd><simba>.</simba>"
                       "<adate>04/03/2026 09:05:07 </adate><Moeda>R$</Moeda><FDataComp>dd/mm/yyyy</FDataComp>"
                       "<numid>07</numid>"));
  // Without a time the adate element is dropped entirely. The date pattern is passed through as
  // given, and the currency is written as one CP1252 byte.
  g.now.reset();
  g.conventions.datePattern = QStringLiteral("mm/dd/yyyy");
  g.conventions.currency = QStringLiteral("€");
  EXPECT_EQ(wire::greeting(g),
            QByteArray("<id>Adm</id><verpi>1</verpi><idioma>Portuguese.tcl</idioma><simbd>,</simbd><simba>.</simba>"
                       "<Moeda>\x80</Moeda><FDataComp>mm/dd/yyyy</FDataComp><numid>07</numid>"));
}

TEST(WireMessages, IdentityHeaderPingAndStationNumbers) {
  const wire::ShopConventions c{QStringLiteral(","), QStringLiteral("."), QStringLiteral("R$"), QStringLiteral("dd/mm/yyyy")};
  EXPECT_EQ(wire::identityHeader(c), QByteArray("<id>Ordovane</id><simbd>,</simbd><simba>.</simba><Moeda>R$</Moeda>"
                                                "<FDataComp>dd/mm/yyyy</FDataComp>"));
  EXPECT_EQ(wire::ping(18), QByteArray("<p></p><trt>18<\\trt>"));
  // Examples: 007 gives 07, 001 gives 01, 123 stays 123, a lone 5 gives 05, and names without
  // digits keep their letters.
  const std::pair<const char*, const char*> numbers[] = {
      {"SALA007", "07"}, {"SALA123", "123"}, {"SALA001", "01"}, {"PC", "PC"}, {"SALAXYZ", "XYZ"}, {"X  5", "05"}};
  for (const auto& [name, number] : numbers) EXPECT_EQ(wire::stationNumber(QString::fromUtf8(name)), QString::fromUtf8(number)) << name;
}

TEST(Cp1252, EveryByteRoundTripsAndForeignCharactersBecomeQuestionMarks) {
  QByteArray all;
  for (int b = 0; b < 256; ++b) all.append(char(b));
  // All 256 byte values decode and re-encode to the same bytes.
  EXPECT_EQ(cp1252::encode(cp1252::decode(all)), all);
  EXPECT_EQ(cp1252::decode("\x80\xe7\xe3\x93"), QStringLiteral("€çã“"));
  // The literal is split after "\x80" so the hex escape does not take in the following 5.
  EXPECT_EQ(cp1252::encode(QStringLiteral("Ação €5 — ok")), QByteArray("A\xe7\xe3o \x80" "5 \x97 ok"));
  // Each character outside CP1252 becomes one question mark.
  EXPECT_EQ(cp1252::encode(QStringLiteral("日本")), QByteArray("??"));
}

}  // namespace
