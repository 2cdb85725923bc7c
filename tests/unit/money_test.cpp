/*
 * Tests the money helpers against two regional formats: Brazilian, with a decimal comma and
 * grouping dot, and US, with the reverse. format rounds half away from zero and writes two
 * decimals, while formatPattern follows patterns built from 0 and #. parse, leadingValue,
 * storedValue, parseTyped and parseAmount read texts with different strictness. parseAmount is the
 * strictest: it refuses any text that another reader could take for a different amount.
 */
#include <gtest/gtest.h>

#include "store/money.h"

namespace {
const RegionalFormat kBrazil{u',', u'.', true};
const RegionalFormat kUs{u'.', u',', false};
}  // namespace

TEST(Money, RoundsHalfAwayFromZeroOnFifteenDigits) {
  struct Case {
    double value;
    const char* text;
  } cases[] = {
      {7.35 * 10 / 100, "0,74"},  // 0.73499999... in binary
      {0.125, "0,13"},    {-0.125, "-0,13"},  {2.675, "2,68"},   {1.005, "1,01"},
      {0.0049, "0,00"},   {-0.001, "0,00"},   {9.995, "10,00"},  {1234567.891, "1234567,89"},
      {0.0, "0,00"},      {99.999, "100,00"}, {1e-20, "0,00"},
  };
  // Rounding on fifteen significant digits first makes 0.73499999..., 2.675 and 1.005 round as
  // they are written, giving 0,74, 2,68 and 1,01; -0.001 rounds to zero and prints with no sign.
  for (const Case& c : cases) EXPECT_EQ(money::format(c.value, kBrazil), QString::fromUtf8(c.text)) << c.value;
  EXPECT_DOUBLE_EQ(money::round(7.35 * 10 / 100), 0.74);
  // round takes an optional digit count, and -2.5 rounded to zero places moves away from zero, to
  // -3.
  EXPECT_DOUBLE_EQ(money::round(-2.5, 0), -3.0);
}

TEST(Money, FormatsPatternsOfTheZeroHashFamily) {
  struct Case {
    double value;
    const char* pattern;
    const RegionalFormat* regional;
    const char* text;
  } cases[] = {
      {1234.5, "###,##0.00", &kBrazil, "1.234,50"},  {1234.5, "###,##0.00", &kUs, "1,234.50"},
      {1234567.5, "###,###,##0", &kUs, "1,234,568"}, {0.5, "####0.00", &kUs, "0.50"},
      {5, "#0.00", &kBrazil, "5,00"},                {0.25, "#.##", &kUs, ".25"},
      {3.1, "0.0#", &kUs, "3.1"},                    {3.14159, "0.0#", &kUs, "3.14"},
      {42, "0", &kUs, "42"},                         {7, "R$ #0.00", &kBrazil, "R$ 7,00"},
      {-1234.5, "###,##0.00", &kBrazil, "-1.234,50"},
  };
  // A # prints a digit only when one is needed, while a 0 always prints. A comma in the pattern
  // asks for grouping with the regional mark, and text before the digits, such as R$, is copied as
  // it stands.
  for (const Case& c : cases)
    EXPECT_EQ(money::formatPattern(c.value, QString::fromUtf8(c.pattern), *c.regional), QString::fromUtf8(c.text)) << c.pattern;
}

TEST(Money, ParsesRegionalTextsAndRefusesOthers) {
  struct Case {
    const char* text;
    const RegionalFormat* regional;
    std::optional<double> value;
  } cases[] = {
      {"1,50", &kBrazil, 1.5},       {"1.234,50", &kBrazil, 1234.5}, {" -2,5 ", &kBrazil, -2.5},
      {"1.50", &kBrazil, 150},       {"1,50", &kUs, 150},            {"1.5", &kUs, 1.5},
      {"1e3", &kUs, 1000},           {"+7", &kUs, 7},                {"", &kUs, std::nullopt},
      {"abc", &kUs, std::nullopt},   {"1,5x", &kBrazil, std::nullopt}, {",", &kBrazil, std::nullopt},
      {"1,2,3", &kBrazil, std::nullopt}, {"1e", &kUs, std::nullopt}, {"-", &kUs, std::nullopt},
  };
  // parse takes the regional marks strictly, so the other mark counts as grouping: in Brazil 1.50
  // is 150, and in the US 1,50 is 150. Exponents and a leading + are accepted, while trailing
  // text, lone signs and two decimal marks are refused.
  for (const Case& c : cases) EXPECT_EQ(money::parse(QString::fromUtf8(c.text), *c.regional), c.value) << c.text;
}

TEST(Money, LeadingValueReadsWhatItCanAndGivesZeroOtherwise) {
  struct Case {
    const char* text;
    double value;
  } cases[] = {{"12abc", 12}, {"abc", 0}, {" 1 2 3", 123}, {"1,50", 1.5}, {"1.234,50", 1}, {"-3,5e2", -350},
               {"", 0},       {"-", 0},   {"12e", 12},     {",5", 0.5}};
  // leadingValue reads as much number as it can from the start and skips blanks inside it, so " 1
  // 2 3" gives 123. The text 1.234,50 stops at the grouping dot and gives 1, and text with nothing
  // readable gives 0.
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(money::leadingValue(QString::fromUtf8(c.text), kBrazil), c.value) << c.text;
}

TEST(Money, ReadsStoredAndTypedAmounts) {
  // storedValue accepts grouping marks and gives 0 for empty or unreadable text.
  EXPECT_DOUBLE_EQ(money::storedValue("1.234,50", kBrazil), 1234.5);
  EXPECT_DOUBLE_EQ(money::storedValue(" 12,5 ", kBrazil), 12.5);
  EXPECT_DOUBLE_EQ(money::storedValue("-3,00", kBrazil), -3.0);
  EXPECT_DOUBLE_EQ(money::storedValue("", kBrazil), 0.0);
  EXPECT_DOUBLE_EQ(money::storedValue("abc", kBrazil), 0.0);
  EXPECT_DOUBLE_EQ(money::storedValue("1,234.50", kUs), 1234.5);

  // parseTyped has no zero fallback: empty text and trailing text both give no value.
  EXPECT_EQ(money::parseTyped("", kBrazil), std::nullopt);
  EXPECT_EQ(money::parseTyped("1x", kBrazil), std::nullopt);
  EXPECT_DOUBLE_EQ(*money::parseTyped("  5,5 ", kBrazil), 5.5);
  EXPECT_DOUBLE_EQ(*money::parseTyped("1 0,00", kBrazil), 100.0);  // a blank of the mask reads as 0
}

TEST(Money, OperatorAmountsAreReadOnlyWhenUnambiguous) {
  struct Case {
    const char* typed;
    const RegionalFormat* regional;
    std::optional<double> value;
  } cases[] = {
      {"", &kBrazil, 0.0},          {"   ", &kBrazil, 0.0},        {"10", &kBrazil, 10.0},
      {"10,5", &kBrazil, 10.5},     {"10,50", &kBrazil, 10.5},     {" 0010,00", &kBrazil, 10.0},
      {",75", &kBrazil, 0.75},      {"1.500", &kBrazil, 1500.0},   {"1.234.567,89", &kBrazil, 1234567.89},
      {"1 0,00", &kBrazil, 100.0},  {"1,234.50", &kUs, 1234.5},    {"1234.5", &kUs, 1234.5},
      // Signs, free text and what another reader would take for a different amount.
      {"-10,00", &kBrazil, std::nullopt}, {"+5", &kBrazil, std::nullopt},   {"10 reais", &kBrazil, std::nullopt},
      {"1.50", &kBrazil, std::nullopt},   {"1,500", &kBrazil, std::nullopt}, {"10,005", &kBrazil, std::nullopt},
      {"1,2,3", &kBrazil, std::nullopt},  {"12.34.567", &kBrazil, std::nullopt}, {".500", &kBrazil, std::nullopt},
      {"1e3", &kBrazil, std::nullopt},    {",", &kBrazil, std::nullopt},    {"1,50", &kUs, std::nullopt},
      {"١٠", &kBrazil, std::nullopt},
  };
  // parseAmount reads empty or blank text as 0, but it refuses any sign, exponent, non-ASCII
  // digit, or lone mark. It also refuses forms another reader could take otherwise, such as, in
  // Brazil, 1.50, 1,500, a group of other than three digits and three decimals.
  for (const Case& c : cases) EXPECT_EQ(money::parseAmount(QString::fromUtf8(c.typed), *c.regional), c.value) << c.typed;
  EXPECT_EQ(money::parseTyped("", kBrazil), std::nullopt);
  // Unlike parseAmount, parseTyped gives no value for empty text, and it gives none for a negative
  // amount either.
  EXPECT_EQ(money::parseTyped("-1", kBrazil), std::nullopt);
}
