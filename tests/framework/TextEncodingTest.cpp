/*
 * Checks UTF-8 decoding through both ConvertEncoding and the shared encoding's Decode. Well-formed
 * input comes back unchanged, including NUL, the highest code point and U+FFFD itself, and each
 * ill-formed byte becomes one U+FFFD. Also checks that Encodings::UTF8 gives the same object each
 * time and that converting to a nil encoding raises.
 */
#include <gtest/gtest.h>

#include <string>

#include "framework/Encodings.h"
#include "framework/NilObjectException.h"
#include "framework/TextEncoding.h"

using namespace std::string_literals;

namespace {

// U+FFFD, the replacement character, as its three UTF-8 bytes.
const std::string kReplacement = "\xEF\xBF\xBD";

struct DecodeCase {
  const char* what;
  std::string bytes;
  std::string expected;
};

void PrintTo(const DecodeCase& c, std::ostream* out) { *out << c.what; }

class Utf8DecodeTest : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(Utf8DecodeTest, GivesWellFormedTextWithEachBadByteReplaced) {
  const DecodeCase& c = GetParam();
  // Both paths must give the same result for every case.
  EXPECT_EQ(ConvertEncoding(c.bytes, Encodings::UTF8()), c.expected) << c.what;
  EXPECT_EQ(Encodings::UTF8()->Decode(c.bytes), c.expected) << c.what;
}

// A bad sequence is never replaced as a whole: the cut-off four-byte "\xF0\x9F\x98" gives three
// replacements, one per byte. An ASCII byte after a cut lead byte is kept as itself.
INSTANTIATE_TEST_SUITE_P(
    Cases, Utf8DecodeTest,
    ::testing::Values(
        DecodeCase{"ascii", "Settings=1000", "Settings=1000"},
        DecodeCase{"two to four bytes", "äö€😀", "äö€😀"},
        DecodeCase{"highest character", "\xF4\x8F\xBF\xBF", "\xF4\x8F\xBF\xBF"},
        DecodeCase{"replacement character itself", kReplacement, kReplacement},
        DecodeCase{"NUL is a character", "1\0 2"s, "1\0 2"s},
        DecodeCase{"byte never used",
                   "a\xFF"
                   "b",
                   "a" + kReplacement + "b"},
        DecodeCase{"stray continuation", "\x80", kReplacement},
        DecodeCase{"cut off at the end", "a\xC3", "a" + kReplacement},
        DecodeCase{"cut off by an ascii", "\xC3(", kReplacement + "("},
        DecodeCase{"four-byte cut off", "\xF0\x9F\x98", kReplacement + kReplacement + kReplacement},
        DecodeCase{"overlong two bytes", "\xC0\xAF", kReplacement + kReplacement},
        DecodeCase{"overlong three bytes", "\xE0\x80\xAF",
                   kReplacement + kReplacement + kReplacement},
        DecodeCase{"surrogate", "\xED\xA0\x80", kReplacement + kReplacement + kReplacement},
        DecodeCase{"past U+10FFFF", "\xF4\x90\x80\x80",
                   kReplacement + kReplacement + kReplacement + kReplacement},
        DecodeCase{"latin-1 text",
                   "Gr\xFC\xDF"
                   "e",
                   "Gr" + kReplacement + kReplacement + "e"}));

TEST(EncodingsTest, Utf8IsOneSharedEncoding) {
  // The two results are compared as they are, so both calls must give the same object.
  EXPECT_EQ(Encodings::UTF8(), Encodings::UTF8());
  EXPECT_EQ(Encodings::UTF8()->InternetName(), "UTF-8");
}

TEST(EncodingsTest, ConvertingToNilRaisesNilObjectException) {
  EXPECT_THROW(ConvertEncoding("text", nullptr), NilObjectException);
}

}  // namespace
