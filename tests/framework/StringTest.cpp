/*
 * Checks StringToInteger, which skips leading blanks and tabs, takes one optional sign and the
 * digits after it, and stops at the first other character. It gives 0 when no digit follows and
 * clamps values outside int64 to its limits. Also checks Str, which writes plain decimal.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "framework/String.h"

TEST(StringTest, ToIntegerReadsTheLeadingIntegerAndSaturates) {
  const struct {
    const char* text;
    int64_t expected;
  } cases[] = {
      {"5000", 5000},
      {"  2500", 2500},
      {"\t750 ms", 750},
      {"12abc", 12},
      {"abc", 0},
      {"", 0},
      {"-300", -300},
      {"+40", 40},
      {"- 5", 0},
      {"1.5e3", 1},
      {"9223372036854775807", std::numeric_limits<int64_t>::max()},
      {"9223372036854775808", std::numeric_limits<int64_t>::max()},
      {"184467440737095516160000", std::numeric_limits<int64_t>::max()},
      {"-9223372036854775808", std::numeric_limits<int64_t>::min()},
      {"-9223372036854775809", std::numeric_limits<int64_t>::min()},
  };
  // For example, "9223372036854775808" is one past the maximum and clamps down, and "- 5" is 0
  // because a blank follows the sign.
  for (const auto& [text, expected] : cases) {
    EXPECT_EQ(StringToInteger(text), expected) << '"' << text << '"';
  }
}

TEST(StringTest, StrIsPlainDecimal) {
  EXPECT_EQ(Str(10000), "10000");
  EXPECT_EQ(Str(500), "500");
  EXPECT_EQ(Str(-1), "-1");
  EXPECT_EQ(Str(0), "0");
}
