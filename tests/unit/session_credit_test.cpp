#include <gtest/gtest.h>

#include "sessions/session_ends.h"

namespace {

// The credit a station reports, read as the shop writes it; the clock reads it for every
// terminal on every tick, through a fast path for plain decimals that must agree with Qt's.
TEST(SessionCredit, ReadsTheShopsNumbersLikeQt) {
  struct Case {
    const char* text;
    QChar decimal, grouping;
    std::optional<double> value;
  };
  const Case cases[] = {
      {"4,47", u',', u'.', 4.47},         {"1.234,56", u',', u'.', 1234.56}, {" 12 ", u',', u'.', 12.0},
      {"-0,50", u',', u'.', -0.5},        {"1,234.5", u'.', u',', 1234.5},   {"0,1", u',', u'.', 0.1},
      {"123456789,99", u',', u'.', 123456789.99},
      {"1e2", u',', u'.', QString("1e2").toDouble()},  // not plain: Qt's own reading
      {"-", u',', u'.', std::nullopt},    {"", u',', u'.', std::nullopt},    {"abc", u',', u'.', std::nullopt},
      {"1,2,3", u',', u'.', std::nullopt}, {"--1", u',', u'.', std::nullopt},
  };
  for (const Case& c : cases) {
    const auto got = SessionEnds::creditValue(QString::fromUtf8(c.text), c.decimal, c.grouping);
    ASSERT_EQ(got.has_value(), c.value.has_value()) << c.text;
    if (got) {
      EXPECT_EQ(*got, *c.value) << c.text;  // exactly: the same rounding as Qt
    }
  }
}

}  // namespace
