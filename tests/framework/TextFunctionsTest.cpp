/*
 * Checks InStr, Left and Mid, which count in characters, not bytes. A well-formed UTF-8 sequence
 * counts as one character, and so does a byte that starts none. Positions are 1-based, and InStr
 * gives 0 for no match. Each function is driven by a table of text, number and expected result.
 */
#include <gtest/gtest.h>

#include <string>

#include "framework/TextFunctions.h"
#include "support/PrintableText.h"

using namespace std::string_literals;

namespace {

struct InStrCase {
  int64_t start;
  std::string text;
  std::string find;
  int64_t expected;
};

void PrintTo(const InStrCase& c, std::ostream* out) {
  *out << "from " << c.start << " in '" << PrintableText(c.text) << "' find '"
       << PrintableText(c.find) << "'";
}

class InStrTest : public ::testing::TestWithParam<InStrCase> {};

// For example, in "äö=x" the ä and ö take two bytes each, so "=" sits at byte 5 but character 3.
TEST_P(InStrTest, GivesTheCharacterPositionOfTheFirstMatch) {
  const InStrCase& c = GetParam();
  EXPECT_EQ(InStr(c.start, c.text, c.find), c.expected) << c.text;
}

// A start of 0 acts as 1. The start position itself can match: 4 in "a=b=c" gives 4. A start past
// the last match, an empty search text or one longer than the text gives 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, InStrTest,
    ::testing::Values(InStrCase{0, "Settings=1000", "=", 9}, InStrCase{1, "Settings=1000", "=", 9},
                      InStrCase{0, "=1000", "=", 1}, InStrCase{0, "no equals", "=", 0},
                      InStrCase{0, "", "=", 0}, InStrCase{0, "abc", "", 0},
                      // Characters before the match take several bytes each.
                      InStrCase{0, "äö=x", "=", 3}, InStrCase{0, "€€€=", "=", 4},
                      InStrCase{0, "😀a=", "=", 3},
                      // A byte that starts no character counts as one.
                      InStrCase{0, "\xFF\xFE=", "=", 3}, InStrCase{0, "a\0=b"s, "=", 3},
                      // A start past the first match finds the next one.
                      InStrCase{3, "a=b=c", "=", 4}, InStrCase{4, "a=b=c", "=", 4},
                      InStrCase{5, "a=b=c", "=", 0}, InStrCase{99, "a=b", "=", 0},
                      InStrCase{2, "ä=ö=", "=", 2}, InStrCase{3, "ä=ö=", "=", 4},
                      InStrCase{0, "Settings=Settings", "Settings", 1},
                      InStrCase{2, "Settings=Settings", "Settings", 10},
                      // A match is only ever where a character starts: the
                      // second byte of "é" is no match for itself alone.
                      InStrCase{0, "éé", "\xA9", 0}, InStrCase{0, "ab", "abc", 0}));

// number is Left's count of characters, or Mid's 1-based start.
struct CutCase {
  std::string text;
  int64_t number;
  std::string expected;
};

void PrintTo(const CutCase& c, std::ostream* out) {
  *out << "'" << PrintableText(c.text) << "' at " << c.number;
}

class LeftTest : public ::testing::TestWithParam<CutCase> {};

TEST_P(LeftTest, KeepsTheFirstCharacters) {
  const CutCase& c = GetParam();
  EXPECT_EQ(Left(c.text, c.number), c.expected);
}

// A count of 0 or below gives "", and a count past the end gives the whole text. In "é\xC3" the
// stray lead byte is one character, so 2 keeps both.
INSTANTIATE_TEST_SUITE_P(Cases, LeftTest,
                         ::testing::Values(CutCase{"Settings=1000", 8, "Settings"},
                                           CutCase{"äöü=", 2, "äö"}, CutCase{"😀😀x", 1, "😀"},
                                           CutCase{"€uro", 3, "€ur"}, CutCase{"abc", 0, ""},
                                           CutCase{"abc", -1, ""}, CutCase{"abc", 3, "abc"},
                                           CutCase{"abc", 99, "abc"}, CutCase{"", 2, ""},
                                           CutCase{"\xFF\xFEx", 2, "\xFF\xFE"},
                                           CutCase{"é\xC3", 2, "é\xC3"}));

class MidTest : public ::testing::TestWithParam<CutCase> {};

TEST_P(MidTest, KeepsTheCharactersFromTheStart) {
  const CutCase& c = GetParam();
  EXPECT_EQ(Mid(c.text, c.number), c.expected);
}

// A start of 0 acts as 1, and a start past the last character gives "". In "😀=1" the emoji is one
// character, so start 3 is "1".
INSTANTIATE_TEST_SUITE_P(Cases, MidTest,
                         ::testing::Values(CutCase{"Settings=1000", 10, "1000"},
                                           CutCase{"Settings=", 10, ""}, CutCase{"k=äö", 3, "äö"},
                                           CutCase{"äöü", 2, "öü"}, CutCase{"😀=1", 3, "1"},
                                           CutCase{"€x", 2, "x"}, CutCase{"abc", 1, "abc"},
                                           CutCase{"abc", 0, "abc"}, CutCase{"abc", 3, "c"},
                                           CutCase{"abc", 4, ""}, CutCase{"abc", 99, ""},
                                           CutCase{"\xFF=1", 3, "1"}));

}  // namespace
