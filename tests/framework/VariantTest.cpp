/*
 * Checks the framework's variant conversions: integers from nil, booleans, doubles and text, the
 * double and text forms of a value, and a dictionary whose missing key raises
 * KeyNotFoundException.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "framework/Dictionary.h"
#include "framework/Int64.h"
#include "framework/KeyNotFoundException.h"
#include "framework/Variant.h"

TEST(VariantTest, ConvertsToInteger) {
  // Each row pairs an input with its expected integer. Doubles truncate toward zero, so 3.99 gives
  // 3 and -3.99 gives -3. Text is read from its leading number after any spaces, so "  1450 RPM"
  // gives 1450. Text with no number gives 0. Values out of range clamp to the int64 limits, and
  // the exact minimum stays itself.
  const struct {
    Variant value;
    int64_t expected;
  } cases[] = {
      {Variant(), 0},
      {true, 1},
      {int64_t{-42}, -42},
      {3.99, 3},
      {-3.99, -3},
      {1e300, std::numeric_limits<int64_t>::max()},
      {-1e300, std::numeric_limits<int64_t>::min()},
      {"  1450 RPM", 1450},
      {"-7", -7},
      {"+8", 8},
      {"abc", 0},
      {"", 0},
      {"99999999999999999999", std::numeric_limits<int64_t>::max()},
      {"-99999999999999999999", std::numeric_limits<int64_t>::min()},
      {"-9223372036854775808", std::numeric_limits<int64_t>::min()},
  };
  for (const auto& [value, expected] : cases) {
    // Each failure prints the input through VariantToString, so the failing row shows.
    EXPECT_EQ(VariantToInt64(value), expected) << VariantToString(value);
  }
}

TEST(VariantTest, ConvertsToDoubleAndText) {
  EXPECT_EQ(VariantToDouble(Variant(" 2.5e3x")), 2500.0);
  EXPECT_EQ(VariantToDouble(Variant("junk")), 0.0);
  EXPECT_EQ(VariantToDouble(Variant(int64_t{2147483648})), 2147483648.0);
  EXPECT_EQ(VariantToString(Variant(int64_t{-5})), "-5");
  EXPECT_EQ(VariantToString(Variant(0.1)), "0.1");
  EXPECT_EQ(VariantToString(Variant(875.0)), "875");
  EXPECT_EQ(VariantToString(Variant()), "");
  EXPECT_EQ(Int64ToText(std::numeric_limits<int64_t>::min()), "-9223372036854775808");
}

TEST(DictionaryTest, MissingKeyRaisesKeyNotFound) {
  Dictionary dictionary;
  dictionary.Value("a", int64_t{1});
  EXPECT_EQ(VariantToInt64(dictionary.Value("a")), 1);
  EXPECT_TRUE(dictionary.HasKey("a"));
  EXPECT_THROW(dictionary.Value("b"), KeyNotFoundException);
  dictionary.Remove("a");
  EXPECT_EQ(dictionary.KeyCount(), 0);
}
