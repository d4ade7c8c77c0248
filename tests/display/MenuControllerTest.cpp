#include <gtest/gtest.h>

#include "StatusMenuModel.h"
#include "display/MenuController.h"
#include "display/ScreenHit.h"

namespace {

// At 100 by 30 the 75-character title stands at columns 25..99; its menu is
// 35 wide from column 25, lines on rows 2..6, the slider's track on row 4 at
// columns 28..38 and the label at 41..58.
constexpr TerminalSize kSize = {100, 30};
// The track's 11 cells span the slider's 500..10000 range at 950 per cell. Column 33, five cells
// in, gives 500 + 5 × 950 = 5250, and column 29 gives 1450.
constexpr int kTrackLeft = 28;
constexpr int kTrackRight = 38;
constexpr int kSliderRow = 4;

class MenuControllerTest : public ::testing::Test {
 protected:
  MenuCommand Type(Key key) { return controller.OnKey(key, model.Bar()); }
  MenuCommand Mouse(InputEvent::Kind kind, int x, int y) {
    // The layout is rebuilt before every event, so a click after the menu opens is tested against
    // the menu's cells.
    ScreenLayout layout = ScreenLayout::Of(model.Bar(), controller.State(), kSize);
    return controller.OnMouse(InputEvent::Mouse(kind, x, y), layout);
  }
  MenuCommand Click(int x, int y) { return Mouse(InputEvent::Kind::Press, x, y); }
  void OpenOnSliderLine() {
    Type(Key::Enter);
    Type(Key::Down);
    ASSERT_EQ(controller.State().selected, StatusMenuModel::kSliderLine);
  }
  static void ExpectMove(const MenuCommand& command, int64_t value) {
    EXPECT_EQ(command.kind, MenuCommand::Kind::MoveSlider);
    EXPECT_EQ(command.value, value);
  }

  StatusMenuModel model;
  MenuController controller;
};

}  // namespace

TEST_F(MenuControllerTest, EnterSpaceAndDownOpenTheMenuOnItsFirstLine) {
  for (Key key : {Key::Enter, Key::Space, Key::Down}) {
    controller.Close();
    EXPECT_EQ(Type(key).kind, MenuCommand::Kind::None);
    EXPECT_EQ(controller.State().item, model.item);
    EXPECT_EQ(controller.State().selected, StatusMenuModel::kMaximaLine);
  }
  controller.Close();
  for (Key key : {Key::Up, Key::Escape, Key::Left, Key::Right, Key::Other}) {
    Type(key);
    EXPECT_FALSE(controller.State().IsOpen());
  }
}

TEST_F(MenuControllerTest, UpAndDownPassOverSeparatorsAndStopAtTheEnds) {
  Type(Key::Enter);
  const int downs[] = {2, 4, 4};
  for (int expected : downs) {
    Type(Key::Down);
    EXPECT_EQ(controller.State().selected, expected);
  }
  const int ups[] = {2, 0, 0};
  for (int expected : ups) {
    Type(Key::Up);
    EXPECT_EQ(controller.State().selected, expected);
  }
}

TEST_F(MenuControllerTest, FirstChoosableLineIsSelectedWhenTheMenuBeginsWithASeparator) {
  Ref<NSMenuMBS> menu = NewObject<NSMenuMBS>("");
  menu->addItem(StatusMenuModel::Separator());
  menu->addItem(model.quit);
  model.item->menu(menu);
  Type(Key::Space);
  EXPECT_EQ(controller.State().selected, 1);
  Type(Key::Up);
  EXPECT_EQ(controller.State().selected, 1);
}

TEST_F(MenuControllerTest, EnterChoosesTheSelectedLineAndClosesEscOnlyCloses) {
  Type(Key::Enter);
  Type(Key::Down);
  Type(Key::Down);
  MenuCommand command = Type(Key::Enter);
  EXPECT_EQ(command.kind, MenuCommand::Kind::Choose);
  EXPECT_EQ(command.item, model.quit);
  EXPECT_FALSE(controller.State().IsOpen());

  Type(Key::Enter);
  EXPECT_EQ(Type(Key::Escape).kind, MenuCommand::Kind::None);
  EXPECT_FALSE(controller.State().IsOpen());
}

TEST_F(MenuControllerTest, SliderKeysStepAndStopAtTheEndsOfTheRange) {
  struct Case {
    int64_t from;
    Key key;
    int64_t to;
  };
  // Right and Left step by 100, Home and End jump to the ends, and every result is held within
  // 500..10000. For example, 600 Left gives 500, and 9950 Right gives 10000.
  const Case cases[] = {
      {1000, Key::Right, 1100},   {1000, Key::Left, 900}, {1000, Key::PageUp, 2000},
      {1000, Key::PageDown, 500}, {600, Key::Left, 500},  {9950, Key::Right, 10000},
      {9500, Key::PageUp, 10000}, {1000, Key::Home, 500}, {1000, Key::End, 10000},
  };
  OpenOnSliderLine();
  for (const Case& test : cases) {
    model.slider->intValue(test.from);
    MenuCommand command = Type(test.key);
    EXPECT_EQ(command.slider, model.slider);
    ExpectMove(command, test.to);
    EXPECT_TRUE(controller.State().IsOpen());
  }
}

// A slider set from code (as the saved interval is at start) raised no
// Action, so a key at the end still asks for the move: End with 10000 saved
// is how the user gets 10000 ms ticks.
TEST_F(MenuControllerTest, SliderKeysAskForTheMoveAtTheEndButNothingOnAnotherLine) {
  OpenOnSliderLine();
  model.slider->intValue(10000);
  ExpectMove(Type(Key::Right), 10000);
  ExpectMove(Type(Key::End), 10000);
  model.slider->intValue(500);
  ExpectMove(Type(Key::PageDown), 500);
  Type(Key::Up);
  model.slider->intValue(1000);
  for (Key key : {Key::Left, Key::Right, Key::PageUp, Key::Home}) {
    EXPECT_EQ(Type(key).kind, MenuCommand::Kind::None);
  }
}

TEST_F(MenuControllerTest, ClickOnTheItemOpensAndClosesItsMenu) {
  // Column 60 lies inside the title, which stands at columns 25..99 on row 0. A second click on
  // the title closes the menu.
  Click(60, 0);
  EXPECT_EQ(controller.State().item, model.item);
  EXPECT_EQ(controller.State().selected, 0);
  Click(99, 0);
  EXPECT_FALSE(controller.State().IsOpen());
  Click(24, 0);  // left of the title: the bare bar
  EXPECT_FALSE(controller.State().IsOpen());
}

TEST_F(MenuControllerTest, ClickOnALineChoosesItButNotOnASeparatorOrTheFrame) {
  Click(60, 0);
  EXPECT_EQ(Click(30, 3).kind, MenuCommand::Kind::None);  // separator
  EXPECT_EQ(Click(25, 2).kind, MenuCommand::Kind::None);  // left side of the frame
  EXPECT_EQ(Click(40, 1).kind, MenuCommand::Kind::None);  // top of the frame
  EXPECT_EQ(Click(45, 4).kind, MenuCommand::Kind::None);  // the label
  // The click on the slider's label moves the selection to the slider line without choosing
  // anything.
  EXPECT_EQ(controller.State().selected, StatusMenuModel::kSliderLine);
  EXPECT_TRUE(controller.State().IsOpen());
  // Row 2 is the maxima line, so this click chooses it and closes the menu.
  MenuCommand command = Click(50, 2);
  EXPECT_EQ(command.kind, MenuCommand::Kind::Choose);
  EXPECT_EQ(command.item, model.maxima);
  EXPECT_FALSE(controller.State().IsOpen());
}

TEST_F(MenuControllerTest, ClickElsewhereClosesTheMenu) {
  Click(60, 0);
  EXPECT_EQ(Click(10, 15).kind, MenuCommand::Kind::None);
  EXPECT_FALSE(controller.State().IsOpen());
}

TEST_F(MenuControllerTest, ClickAndDragOnTheTrackSetTheSlider) {
  Click(60, 0);
  // A press on the track's right end both selects the slider line and asks for that cell's value,
  // 10000.
  ExpectMove(Click(kTrackRight, kSliderRow), 10000);
  EXPECT_EQ(controller.State().selected, StatusMenuModel::kSliderLine);
  // The test applies each requested move to the slider itself, so the next event is judged against
  // the new value.
  model.slider->intValue(10000);
  ExpectMove(Mouse(InputEvent::Kind::Drag, kTrackLeft + 5, kSliderRow), 5250);
  model.slider->intValue(5250);
  // A drag carries on beyond the track's ends, and off its row.
  ExpectMove(Mouse(InputEvent::Kind::Drag, 2, 20), 500);
  model.slider->intValue(500);
  // A drag that leaves the value as it is asks for nothing.
  EXPECT_EQ(Mouse(InputEvent::Kind::Drag, kTrackLeft, kSliderRow).kind, MenuCommand::Kind::None);
  // The release still asks for the value at its cell, 500 + 950 = 1450, and ends the drag.
  ExpectMove(Mouse(InputEvent::Kind::Release, kTrackLeft + 1, kSliderRow), 1450);
  // Released: moving on changes nothing.
  EXPECT_EQ(Mouse(InputEvent::Kind::Drag, kTrackRight, kSliderRow).kind, MenuCommand::Kind::None);
  EXPECT_TRUE(controller.State().IsOpen());
  // A click where the slider stands still asks for the move.
  model.slider->intValue(10000);
  ExpectMove(Click(kTrackRight, kSliderRow), 10000);
}

TEST_F(MenuControllerTest, MenuClosesWhenItsItemLeavesTheBar) {
  Type(Key::Enter);
  // Following an empty bar closes the menu, because its item is gone.
  controller.FollowModel({});
  EXPECT_FALSE(controller.State().IsOpen());

  Type(Key::Enter);
  Type(Key::Down);
  Type(Key::Down);
  Ref<NSMenuMBS> shorter = NewObject<NSMenuMBS>("");
  shorter->addItem(model.maxima);
  model.item->menu(shorter);
  controller.FollowModel(model.Bar());
  EXPECT_EQ(controller.State().selected, 0);
}

TEST(ScreenHitTest, CellsMapToWhatTheUserSees) {
  StatusMenuModel model;
  MenuState open;
  open.item = model.item;
  // A state with only the item set opens the menu in the layout, framed at columns 25..59 and rows
  // 1..7.
  ScreenLayout layout = ScreenLayout::Of(model.Bar(), open, kSize);
  struct Case {
    int x, y;
    ScreenHit::Kind kind;
    int line;
    bool onTrack;
    int64_t value;
  };
  const Case cases[] = {
      {25, 0, ScreenHit::Kind::StatusItem, -1, false, 0},
      {99, 0, ScreenHit::Kind::StatusItem, -1, false, 0},
      {24, 0, ScreenHit::Kind::Nothing, -1, false, 0},
      {100, 0, ScreenHit::Kind::Nothing, -1, false, 0},
      {26, 2, ScreenHit::Kind::MenuLine, 0, false, 0},
      {59, 6, ScreenHit::Kind::MenuFrame, -1, false, 0},
      {60, 6, ScreenHit::Kind::Nothing, -1, false, 0},
      {30, 7, ScreenHit::Kind::MenuFrame, -1, false, 0},
      {30, 8, ScreenHit::Kind::Nothing, -1, false, 0},
      {kTrackLeft - 1, kSliderRow, ScreenHit::Kind::MenuLine, 2, false, 0},
      {kTrackLeft, kSliderRow, ScreenHit::Kind::MenuLine, 2, true, 500},
      {kTrackLeft + 10, kSliderRow, ScreenHit::Kind::MenuLine, 2, true, 10000},
      {kTrackRight + 1, kSliderRow, ScreenHit::Kind::MenuLine, 2, false, 0},
  };
  for (const Case& test : cases) {
    ScreenHit hit = ScreenHit::At(layout, test.x, test.y);
    EXPECT_EQ(hit.kind, test.kind) << test.x << "," << test.y;
    EXPECT_EQ(hit.line, test.line) << test.x << "," << test.y;
    EXPECT_EQ(!hit.slider.IsNil(), test.onTrack) << test.x << "," << test.y;
    if (test.onTrack) {
      EXPECT_EQ(hit.value, test.value) << test.x;
    }
  }
  EXPECT_EQ(ScreenHit::SliderValueAt(layout, 0, kTrackLeft), std::nullopt);
  EXPECT_EQ(ScreenHit::SliderValueAt(layout, 2, 0), 500);
  EXPECT_EQ(ScreenHit::SliderValueAt(layout, 2, 99), 10000);
}
