/*
 * Checks that the canvas cuts writes off at its edges and shows control characters as marks. It
 * also checks that the UTF-8 decoder turns malformed bytes into replacement characters and
 * round-trips well-formed text.
 */
#include <gtest/gtest.h>

#include "display/Canvas.h"
#include "display/CodePoints.h"

TEST(CanvasTest, WritingOutsideTheScreenIsCutOff) {
  Canvas canvas(4, 2);
  // Starting at column -2 on a 4-wide canvas, "ab" falls left of the edge and "cdef" fills columns
  // 0 to 3.
  canvas.WriteUtf8(-2, 0, "abcdef", CellStyle::Bar);
  canvas.WriteUtf8(2, 1, "xyz", CellStyle::Menu);
  // A 2-row canvas has no row 2, so nothing is written here.
  canvas.WriteUtf8(0, 2, "lost", CellStyle::Menu);
  canvas.Put(0, -1, U'q', CellStyle::Menu);
  EXPECT_EQ(canvas.RowText(0), "cdef");
  EXPECT_EQ(canvas.RowText(1), "  xy");
  EXPECT_EQ(canvas.At(3, 1), (Cell{U'y', CellStyle::Menu}));
  EXPECT_EQ(canvas.At(4, 1), Cell{});
}

TEST(CanvasTest, ControlCharactersAreShownAsMarks) {
  Canvas canvas(4, 1);
  canvas.WriteUtf8(0, 0, "a\tb\n", CellStyle::Plain);
  EXPECT_EQ(canvas.RowText(0), "a?b?");
}

TEST(CodePointsTest, DecodesCharactersAndReplacesMalformedBytes) {
  EXPECT_EQ(DecodeUtf8("Can\xc2\xb4t"), U"Can\u00b4t");
  EXPECT_EQ(DecodeUtf8("\xe2\x94\x80\xf0\x9f\x98\x80"), U"\u2500\U0001F600");
  EXPECT_EQ(DecodeUtf8("a\xff"
                       "b"),
            U"a\uFFFDb");
  EXPECT_EQ(DecodeUtf8("\xc2"), U"\uFFFD");                      // cut short
  EXPECT_EQ(DecodeUtf8("\xc0\xaf"), U"\uFFFD\uFFFD");            // overlong
  EXPECT_EQ(DecodeUtf8("\xed\xa0\x80"), U"\uFFFD\uFFFD\uFFFD");  // surrogate
  const std::u32string mixed = U"x\u00b4\u2500\U0001F600";
  EXPECT_EQ(DecodeUtf8(EncodeUtf8(mixed)), mixed);
}
