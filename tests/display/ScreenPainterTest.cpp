/*
 * Tests the screen painter, which draws status item titles right-aligned on the top row and an
 * open menu inside a box-drawing frame below its item. It also draws message boxes with wrapped
 * text and an OK button. Paint takes either a bar, a menu state and a size, or a ready-made layout
 * and a state, and returns a canvas of that size. The helpers trim blanks from a row, build a
 * state with the menu open on a given line, and count code points, so widths in cells can be
 * checked for non-ASCII text.
 */
#include <gtest/gtest.h>

#include <string>

#include "StatusMenuModel.h"
#include "display/CodePoints.h"
#include "display/ScreenPainter.h"

namespace {

constexpr int kTitleWidth = 75;

// The row's text without the blanks at its ends.
std::string Trimmed(const Canvas& canvas, int row) {
  std::string text = canvas.RowText(row);
  // A row of blanks only yields the empty string.
  size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

MenuState OpenAt(const StatusMenuModel& model, int line) {
  MenuState state;
  state.item = model.item;
  state.selected = line;
  return state;
}

// Counting decoded code points gives one column per character, even for the box characters that
// take several bytes in UTF-8.
int Columns(const std::string& utf8) { return static_cast<int>(DecodeUtf8(utf8).size()); }

}  // namespace

TEST(ScreenPainterTest, TitleStandsAtTheRightEndOfTheTopLine) {
  StatusMenuModel model;
  Canvas canvas = ScreenPainter::Paint(model.Bar(), {}, {100, 30});
  // A 100-wide row holds 25 blanks and then the 75-character title, so the title ends in the last
  // column.
  EXPECT_EQ(canvas.RowText(0), std::string(100 - kTitleWidth, ' ') + StatusMenuModel::kTitle);
  EXPECT_EQ(canvas.At(99, 0).style, CellStyle::Bar);
  EXPECT_EQ(canvas.At(0, 0).style, CellStyle::Bar);
  for (int row = 1; row < 30; ++row) EXPECT_EQ(Trimmed(canvas, row), "") << "row " << row;
}

TEST(ScreenPainterTest, TitleTooLongForTheScreenIsCutAtTheLeftEdgeNotWrapped) {
  StatusMenuModel model;
  const std::string title = StatusMenuModel::kTitle;
  for (int width : {74, 40, 1}) {
    Canvas canvas = ScreenPainter::Paint(model.Bar(), {}, {width, 3});
    // Too narrow for the title, the row keeps its last width characters; at width 40, it keeps the
    // title's final 40.
    EXPECT_EQ(canvas.RowText(0), title.substr(title.size() - static_cast<size_t>(width)))
        << "width " << width;
    EXPECT_EQ(Trimmed(canvas, 1), "") << "width " << width;
  }
}

TEST(ScreenPainterTest, OpenMenuDrawsEveryLineBelowTheItem) {
  StatusMenuModel model;
  Canvas canvas =
      ScreenPainter::Paint(model.Bar(), OpenAt(model, StatusMenuModel::kMaximaLine), {100, 30});
  // 33 cells of content: the label ends at 260 points, past the view's 180.
  const std::string bar(33, ' ');
  std::string horizontal;
  for (int i = 0; i < 33; ++i) horizontal += "\u2500";
  // The frame's top has two corners around 33 content cells, 35 cells from column 25 to 59.
  EXPECT_EQ(Trimmed(canvas, 1), "\u250C" + horizontal + "\u2510");
  EXPECT_EQ(Trimmed(canvas, 2), "\u2502 Max Temp: 61  Max CLK: 1340     \u2502");
  EXPECT_EQ(Trimmed(canvas, 3), "\u251C" + horizontal + "\u2524");
  EXPECT_EQ(Trimmed(canvas, 4),
            "\u2502  \u2500\u2588\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500  1000 mS  "
            "         \u2502");
  EXPECT_EQ(Trimmed(canvas, 5), "\u251C" + horizontal + "\u2524");
  // The leading space, "Quit" and 28 blanks fill the 33 content cells exactly.
  EXPECT_EQ(Trimmed(canvas, 6), "\u2502 Quit" + std::string(28, ' ') + "\u2502");
  EXPECT_EQ(Trimmed(canvas, 7), "\u2514" + horizontal + "\u2518");
  // The menu's left edge is the item's left edge.
  EXPECT_EQ(canvas.At(25, 1).ch, U'\u250C');
  EXPECT_EQ(canvas.At(25, 0).ch, U'L');
}

TEST(ScreenPainterTest, SliderLineShowsTrackKnobAndLabelOnItsBackground) {
  StatusMenuModel model;
  model.slider->intValue(10000);
  Canvas canvas = ScreenPainter::Paint(model.Bar(), OpenAt(model, 0), {100, 30});
  const int row = 4;
  // Column 26 is the first content cell, one right of the frame's side at column 25.
  const int content = 26;
  // The slider spans 20..100 points: cells 2 to 12 of the line.
  EXPECT_EQ(canvas.At(content + 1, row).style, CellStyle::Menu);
  for (int x = content + 2; x < content + 12; ++x) {
    EXPECT_EQ(canvas.At(x, row).style, CellStyle::Track) << x;
  }
  // At 10000, the top of the range, the knob stands on the track's last cell, 12 cells into the
  // content.
  EXPECT_EQ(canvas.At(content + 12, row), (Cell{U'\u2588', CellStyle::Knob}));
  EXPECT_EQ(canvas.At(content + 13, row).style, CellStyle::Menu);
  // The label spans 120..260 points: cells 15 to 32, all of it on grey.
  for (int x = content + 15; x < content + 33; ++x) {
    EXPECT_EQ(canvas.At(x, row).style, CellStyle::Label) << x;
  }
  EXPECT_EQ(canvas.At(content + 15, row).ch, U'1');
  EXPECT_EQ(canvas.At(content + 14, row).style, CellStyle::Menu);
}

TEST(ScreenPainterTest, KnobFollowsTheValueAcrossTheTrack) {
  StatusMenuModel model;
  const int track = 28;  // first cell of the track at a width of 100
  // The knob's cell is (value − 500) / 950 rounded to the nearest: 1000 gives 0.53 → 1, 5250 gives
  // 5, and 9999 gives 9.998 → 10.
  for (auto [value, cell] : {std::pair{500, 0}, {1000, 1}, {5250, 5}, {9999, 10}, {10000, 10}}) {
    model.slider->intValue(value);
    Canvas canvas = ScreenPainter::Paint(model.Bar(), OpenAt(model, 0), {100, 30});
    EXPECT_EQ(canvas.At(track + cell, 4).style, CellStyle::Knob) << value;
  }
}

TEST(ScreenPainterTest, SelectionAndHighlightShowWhereTheUserIs) {
  StatusMenuModel model;
  Canvas closed = ScreenPainter::Paint(model.Bar(), {}, {100, 30});
  EXPECT_EQ(closed.At(30, 0).style, CellStyle::Bar);

  Canvas open =
      ScreenPainter::Paint(model.Bar(), OpenAt(model, StatusMenuModel::kQuitLine), {100, 30});
  // With the menu open, the title's cells are highlighted while column 20, left of the title,
  // stays plain bar. The selected Quit line on row 6 is drawn as selected, and the maxima line on
  // row 2 is not.
  EXPECT_EQ(open.At(30, 0).style, CellStyle::BarHighlight);
  EXPECT_EQ(open.At(20, 0).style, CellStyle::Bar);
  EXPECT_EQ(open.At(27, 6).style, CellStyle::MenuSelected);
  EXPECT_EQ(open.At(27, 2).style, CellStyle::Menu);

  // With HighlightMode off, the title keeps the plain bar style even while its menu is open.
  model.item->HighlightMode(false);
  Canvas plain =
      ScreenPainter::Paint(model.Bar(), OpenAt(model, StatusMenuModel::kQuitLine), {100, 30});
  EXPECT_EQ(plain.At(30, 0).style, CellStyle::Bar);
}

// The menu at several terminal sizes: below its item where it fits, moved
// left where it would leave the screen, never placed off the screen.
TEST(ScreenPainterTest, MenuStaysOnTheScreenAtEverySize) {
  struct Case {
    std::string title;
    TerminalSize size;
    int expectedLeft;
  };
  // "Load 5%" is 7 columns wide, so at width 100 the item starts at 93. A 35-wide menu there would
  // end at 128, so it moves left to 100 − 35 = 65.
  const Case cases[] = {
      {StatusMenuModel::kTitle, {100, 30}, 25},  // below the item
      {"Load 5%", {100, 30}, 65},                // moved left: item at 93, menu 35 wide
      {"Load 5%", {35, 8}, 0},                   // exactly as wide as the screen
      {StatusMenuModel::kTitle, {60, 10}, 0},    // item cut at the left edge
      {StatusMenuModel::kTitle, {20, 4}, 0},     // narrower and shorter than the menu
      {"Load 5%", {1, 1}, 0},
  };
  for (const Case& test : cases) {
    StatusMenuModel model(test.title);
    MenuState open = OpenAt(model, 0);
    ScreenLayout layout = ScreenLayout::Of(model.Bar(), open, test.size);
    ASSERT_TRUE(layout.menu) << test.title << " at " << test.size.width;
    EXPECT_EQ(layout.menu->left, test.expectedLeft) << test.size.width;
    EXPECT_EQ(layout.menu->width, 35);
    EXPECT_EQ(layout.menu->top, 1);
    EXPECT_GE(layout.menu->left, 0);
    // Only where the screen is at least as wide as the menu must the menu's right side fit on it.
    if (test.size.width >= 35) {
      EXPECT_LE(layout.menu->left + 35, test.size.width);
    }

    Canvas canvas = ScreenPainter::Paint(layout, open);
    EXPECT_EQ(canvas.Width(), test.size.width);
    EXPECT_EQ(canvas.Height(), test.size.height);
    // The top-left corner is checked only where row 1 exists and the menu's left column is on the
    // screen.
    if (test.size.height > 1 && test.size.width > test.expectedLeft) {
      EXPECT_EQ(canvas.At(test.expectedLeft, 1).ch, U'\u250C') << test.size.width;
    }
  }
}

TEST(ScreenPainterTest, NothingIsPaintedOnAnEmptyScreen) {
  StatusMenuModel model;
  // A zero size gives an empty canvas, even with a menu open.
  Canvas canvas = ScreenPainter::Paint(model.Bar(), OpenAt(model, 0), {0, 0});
  EXPECT_EQ(canvas.Width(), 0);
  EXPECT_EQ(canvas.Height(), 0);
}

TEST(ScreenPainterTest, StatusItemsShareTheTopLineFromTheRight) {
  StatusMenuModel first("one");
  StatusMenuModel second("two");
  StatusMenuModel untitled("");
  // The untitled item takes no room. In 12 columns, "one" and "two" stand at the right, one blank
  // apart, after five blanks.
  Canvas canvas = ScreenPainter::Paint({first.item, untitled.item, second.item}, {}, {12, 2});
  EXPECT_EQ(canvas.RowText(0), "     one two");
}

TEST(ScreenPainterTest, MessageBoxShowsTheTextWholeAndAnOkButton) {
  const std::string message =
      "Can\u00b4t get the AMD PerformanceStatistics for that specific AMD GPU.";
  Canvas canvas(100, 30);
  ScreenPainter::PaintMessage(canvas, message);
  int found = -1;
  for (int row = 0; row < 30; ++row) {
    // The text row holds the whole message between the frame's sides, with one blank of padding on
    // each side.
    if (Trimmed(canvas, row) == "\u2502 " + message + " \u2502") found = row;
  }
  ASSERT_GE(found, 0);
  EXPECT_EQ(Trimmed(canvas, found + 2),
            "\u2502" + std::string(31, ' ') + "[ OK ]" + std::string(31, ' ') + "\u2502");
  EXPECT_EQ(canvas.At(50, found + 2).style, CellStyle::Button);
  EXPECT_EQ(canvas.At(16, found).style, CellStyle::Box);
}

TEST(ScreenPainterTest, MessageBoxWrapsTheTextOnANarrowScreen) {
  const std::string message =
      "Can\u00b4t get the AMD PerformanceStatistics for that specific AMD GPU.";
  Canvas canvas(30, 12);
  ScreenPainter::PaintMessage(canvas, message);
  std::string shown;
  for (int row = 0; row < 12; ++row) {
    std::string text = Trimmed(canvas, row);
    // Rows under six bytes, and the OK row, carry no message text and are skipped. Frame rows are
    // dropped further on by their horizontal lines.
    if (text.size() < 6 || text.find("OK") != std::string::npos) continue;
    // Between the frame's two sides, without the padding.
    std::string inner =
        text.substr(std::string("\u2502").size(), text.size() - 2 * std::string("\u2502").size());
    size_t first = inner.find_first_not_of(' ');
    if (first == std::string::npos) continue;
    inner = inner.substr(first, inner.find_last_not_of(' ') - first + 1);
    if (inner.find("\u2500") != std::string::npos) continue;
    // On the 30-wide canvas, no wrapped line may exceed 26 columns. Joining the lines with single
    // spaces must give back the message.
    EXPECT_LE(Columns(inner), 26);
    shown += (shown.empty() ? "" : " ") + inner;
  }
  EXPECT_EQ(shown, message);
}

TEST(ScreenPainterTest, WrapCutsWordsLongerThanALine) {
  // A word longer than the width is cut into pieces of that width, so "abcdefgh" at 3 gives abc,
  // def and gh, and the next word starts a new line. Empty text wraps to one empty line.
  EXPECT_EQ(ScreenPainter::WrapText(U"abcdefgh ij", 3),
            (std::vector<std::u32string>{U"abc", U"def", U"gh", U"ij"}));
  EXPECT_EQ(ScreenPainter::WrapText(U"", 3), (std::vector<std::u32string>{U""}));
}
