/*
 * Checks ParsePpDpmCurrentMhz on pp_dpm clock tables: the clock is the number of the first starred
 * line that reads as "label: numberMhz", allowing extra blanks, CR, no line end, "MHz" spelling
 * and a letter label. A star alone, an empty label, no colon, a missing number or unit, another
 * unit, a sign, extra characters or a number too large give no value.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "toolkit/PpDpmParser.h"

TEST(PpDpmParserTest, TheStarredLevelGivesTheClock) {
  struct Case {
    std::string table;
    std::optional<int64_t> mhz;
  };
  const Case cases[] = {
      {"0: 500Mhz \n1: 1340Mhz *\n2: 2615Mhz \n", 1340},
      {"0: 500Mhz *\n1: 1340Mhz \n", 500},
      {"0: 96Mhz \n1: 456Mhz \n2: 875Mhz *\n", 875},
      {"S: 19Mhz *\n0: 400Mhz \n", 19},  // an APU's sleep level
      {"1: 1340MHz *", 1340},            // no line end, other spelling
      {"1:1340Mhz*\n", 1340},
      {"\t1:  1340Mhz   *  \r\n", 1340},
      {"0: 0Mhz *\n", 0},
      {"0: garbage *\n1: 800Mhz *\n", 800},  // the first starred line that reads
      {"0: 500Mhz \n1: 1340Mhz \n", std::nullopt},
      {"", std::nullopt},
      {"*\n", std::nullopt},
      {": 500Mhz *\n", std::nullopt},
      {"1: Mhz *\n", std::nullopt},
      {"1: 1340 *\n", std::nullopt},
      {"1: 1340Ghz *\n", std::nullopt},
      {"1: -1340Mhz *\n", std::nullopt},
      {"1: 1340Mhzz *\n", std::nullopt},
      {"1: 13x40Mhz *\n", std::nullopt},
      {"1: 1234567890123Mhz *\n", std::nullopt},
      {"1 1340Mhz *\n", std::nullopt},
  };
  // The table is printed on a failure so the failing case can be told apart.
  for (const Case& c : cases) EXPECT_EQ(ParsePpDpmCurrentMhz(c.table), c.mhz) << c.table;
}
