/*
 * Checks three sysfs text helpers: ParseSysfsInteger reads one whole signed 64-bit decimal between
 * blanks, UeventValue finds the value of a KEY=value line by the whole key, and PciSlotLess orders
 * PCI slot names by their hexadecimal numbers.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "toolkit/SysfsText.h"

TEST(SysfsTextTest, IntegerFilesReadOnlyAWholeNumber) {
  struct Case {
    std::string text;
    std::optional<int64_t> value;
  };
  // Both 64-bit limits read and one past each does not; leading zeros are fine, while a plus sign,
  // hex, a fraction, an inner blank, a NUL or a trailing word give no value.
  const Case cases[] = {
      {"37\n", 37},
      {"1340000000\n", 1340000000},
      {"  61000 \r\n", 61000},
      {"-5500\n", -5500},
      {"0", 0},
      {"007\n", 7},
      {"9223372036854775807\n", INT64_MAX},
      {"-9223372036854775808\n", INT64_MIN},
      {"9223372036854775808\n", std::nullopt},
      {"-9223372036854775809\n", std::nullopt},
      {"99999999999999999999999\n", std::nullopt},
      {"", std::nullopt},
      {"\n", std::nullopt},
      {"-", std::nullopt},
      {"+5", std::nullopt},
      {"12 34", std::nullopt},
      {"12abc", std::nullopt},
      {"0x10", std::nullopt},
      {"1.5", std::nullopt},
      {std::string("12\0", 3), std::nullopt},
      {"N/A\n", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseSysfsInteger(c.text), c.value) << '"' << c.text << '"';
}

TEST(SysfsTextTest, UeventValueFindsWholeKeysOnly) {
  const std::string uevent =
      "DRIVER_X=other\nDRIVER=amdgpu\nPCI_SLOT_NAME=0000:03:00.0\nPCI_SLOT_NAMES=no\nEMPTY=\n";
  EXPECT_EQ(UeventValue(uevent, "DRIVER"), "amdgpu");
  EXPECT_EQ(UeventValue(uevent, "PCI_SLOT_NAME"), "0000:03:00.0");
  // A key with nothing after "=" gives an empty string, not nullopt.
  EXPECT_EQ(UeventValue(uevent, "EMPTY"), "");
  EXPECT_EQ(UeventValue(uevent, "DRIVE"), std::nullopt);
  EXPECT_EQ(UeventValue(uevent, "PCI"), std::nullopt);
  EXPECT_EQ(UeventValue("", "DRIVER"), std::nullopt);
  // A key with no "=" gives no value.
  EXPECT_EQ(UeventValue("DRIVER", "DRIVER"), std::nullopt);
  EXPECT_EQ(UeventValue("DRIVER=amdgpu", "DRIVER"), "amdgpu");  // no line end
}

// Hex digits compare in either case (0a before 0B), a five-digit domain sorts after 0001, and
// names that do not read as slots come after all that do.
TEST(SysfsTextTest, PciSlotsSortByTheirNumbers) {
  std::vector<std::string> slots = {"0000:0a:00.0", "garbage",      "0000:03:00.1", "10000:01:00.0",
                                    "0000:03:00.0", "0000:3:00.0x", "0001:00:00.0", "0000:0B:00.0"};
  std::sort(slots.begin(), slots.end(),
            [](const std::string& a, const std::string& b) { return PciSlotLess(a, b); });
  EXPECT_EQ(slots, (std::vector<std::string>{"0000:03:00.0", "0000:03:00.1", "0000:0a:00.0",
                                             "0000:0B:00.0", "0001:00:00.0", "10000:01:00.0",
                                             "0000:3:00.0x", "garbage"}));
  // A slot is not less than itself, as std::sort needs of its comparison.
  EXPECT_FALSE(PciSlotLess("0000:03:00.0", "0000:03:00.0"));
}
