#include <gtest/gtest.h>

#include "store/cash/money.h"

namespace {
const RegionalFormat kComma{u',', u'.', true};
const RegionalFormat kDot{u'.', u',', false};
}  // namespace

TEST(Money, RoundsHalfAwayFromZeroOnFifteenDigits) {
  struct Case {
    double value;
    const char* plain;
    const char* grouped;
  };
  const Case cases[] = {
      {7.35 * 10 / 100, "0,74", "0,74"},   {0.735, "0,74", "0,74"},           {2.675, "2,68", "2,68"},
      {-0.005, "-0,01", "-0,01"},          {-2.675, "-2,68", "-2,68"},        {0.0, "0,00", "0,00"},
      {1234567.891, "1234567,89", "1.234.567,89"}, {999.995, "1000,00", "1.000,00"}, {0.004, "0,00", "0,00"},
      {-0.004, "0,00", "0,00"},            {100, "100,00", "100,00"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(money::plain(c.value, kComma), QString::fromUtf8(c.plain)) << c.value;
    EXPECT_EQ(money::grouped(c.value, kComma), QString::fromUtf8(c.grouped)) << c.value;
  }
  EXPECT_EQ(money::grouped(1234.5, kDot), "1,234.50");
}

TEST(Money, ReadsStoredAndTypedAmounts) {
  EXPECT_DOUBLE_EQ(money::value("1.234,50", kComma), 1234.5);
  EXPECT_DOUBLE_EQ(money::value(" 12,5 ", kComma), 12.5);
  EXPECT_DOUBLE_EQ(money::value("-3,00", kComma), -3.0);
  EXPECT_DOUBLE_EQ(money::value("", kComma), 0.0);
  EXPECT_DOUBLE_EQ(money::value("abc", kComma), 0.0);
  EXPECT_DOUBLE_EQ(money::value("1,234.50", kDot), 1234.5);

  EXPECT_EQ(money::parseTyped("", kComma), std::nullopt);
  EXPECT_EQ(money::parseTyped("1x", kComma), std::nullopt);
  EXPECT_DOUBLE_EQ(*money::parseTyped("  5,5 ", kComma), 5.5);
  EXPECT_DOUBLE_EQ(*money::parseTyped("1 0,00", kComma), 100.0);  // a blank of the mask reads as 0
}
