/*
 * Tests the terminal front end on a scripted 100 by 30 FakeTerminal, which the fixture hands to a
 * TerminalScreen installed as the runtime's screen before framework initialization opens it. Keys,
 * clicks, resizes and hangups are queued on the fake terminal. They reach the screen only through
 * an event the runtime loop delivers, and the screen redraws after each event. Checks read either
 * the last canvas shown or the history of every canvas drawn. The program's status item from
 * StatusMenuModel goes into the shared StatusBar, which is reset on both sides of each test.
 */
#include "display/TerminalScreen.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>

#include "FakeTerminal.h"
#include "StatusMenuModel.h"
#include "framework/MsgBox.h"
#include "framework/RuntimeException.h"
#include "support/RuntimeTest.h"
#include "toolkit/StatusBar.h"

namespace {

const char* const kMessage =
    "Can\u00b4t get the AMD PerformanceStatistics for that specific AMD GPU.";

// The terminal screen on a scripted terminal, opened as the framework opens
// its screen, with the program's status item in the bar.
class TerminalScreenTest : public RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    StatusBar::Shared().Reset();
    auto fake = std::make_unique<FakeTerminal>(TerminalSize{100, 30});
    // The raw pointer is taken before the unique_ptr moves into the screen, which owns it from
    // then on.
    terminal = fake.get();
    auto owned = std::make_unique<TerminalScreen>(std::move(fake));
    display = owned.get();
    RuntimeInstallScreen(std::move(owned));
    RunFrameworkInitialization(nullptr);
    StatusBar::Shared().Add(model.item);
  }
  void TearDown() override {
    RuntimeReset();
    StatusBar::Shared().Reset();
  }

  // What the loop does when the terminal has input: one event, then a redraw.
  void Deliver() {
    // Wrapping ReadTerminal in a loop event gives it the redraw that follows every event, as in
    // the program.
    RuntimeEventLoop().Deliver([this] { display->ReadTerminal(); });
  }
  void Type(Key key) {
    terminal->Type(key);
    Deliver();
  }
  std::string Row(int row) const { return terminal->shown->RowText(row); }
  static bool Holds(const Canvas& canvas, const std::string& text) {
    for (int row = 0; row < canvas.Height(); ++row) {
      if (canvas.RowText(row).find(text) != std::string::npos) return true;
    }
    return false;
  }
  bool Shows(const std::string& text) const { return Holds(*terminal->shown, text); }
  bool ShowedAtSomePoint(const std::string& text) const {
    for (const Canvas& canvas : terminal->history) {
      if (Holds(canvas, text)) return true;
    }
    return false;
  }

  StatusMenuModel model;
  FakeTerminal* terminal = nullptr;
  TerminalScreen* display = nullptr;
};

}  // namespace

TEST_F(TerminalScreenTest, OpenTakesTheTerminalAndCloseGivesItBackOnce) {
  EXPECT_EQ(terminal->starts, 1);
  ASSERT_TRUE(terminal->shown);
  RuntimePerformFinalizers();
  EXPECT_EQ(terminal->stops, 1);
  display->Close();
  EXPECT_EQ(terminal->stops, 1);
}

TEST_F(TerminalScreenTest, EveryEventIsFollowedByARedrawOfTheTitle) {
  RuntimeEventLoop().Deliver([this] { model.item->Title("Load 99%"); });
  // An 8-character title in a 100-column row is right-aligned: 92 spaces, then the title.
  EXPECT_EQ(Row(0), std::string(92, ' ') + "Load 99%");
}

TEST_F(TerminalScreenTest, MenuOpensAndItsLineIsChosenThroughTheLoop) {
  // Enter opens the menu on its first line; each Down skips a separator, going maxima, slider
  // line, Quit, and the last Enter chooses Quit.
  Type(Key::Enter);
  EXPECT_TRUE(Shows(StatusMenuModel::kMaxima));
  EXPECT_TRUE(Shows("1000 mS"));
  EXPECT_TRUE(Shows("Quit"));
  Type(Key::Down);
  Type(Key::Down);
  Type(Key::Enter);
  EXPECT_EQ(model.quit->actions, 1);
  EXPECT_EQ(model.maxima->actions, 0);
  EXPECT_FALSE(display->Menu().IsOpen());
  EXPECT_FALSE(Shows("Quit"));
}

TEST_F(TerminalScreenTest, SliderKeysDeliverTheSlidersAction) {
  Type(Key::Enter);
  Type(Key::Down);
  Type(Key::Right);
  Type(Key::PageUp);
  Type(Key::End);
  Type(Key::End);  // already there: the Action comes all the same
  // From 1000: Right adds 100 (1100), PageUp adds 1000 (2100), and End goes to the maximum 10000,
  // twice.
  EXPECT_EQ(model.slider->values, (std::vector<int64_t>{1100, 2100, 10000, 10000}));
  EXPECT_TRUE(display->Menu().IsOpen());
}

TEST_F(TerminalScreenTest, ClickOnTheItemOpensTheMenu) {
  terminal->Type(InputEvent::Mouse(InputEvent::Kind::Press, 50, 0));
  Deliver();
  EXPECT_TRUE(display->Menu().IsOpen());
  // The 75-character title right-aligned in 100 columns covers columns 25 to 99, so column 50 is
  // on the item, which is then drawn highlighted.
  EXPECT_EQ(terminal->shown->At(50, 0).style, CellStyle::BarHighlight);
}

TEST_F(TerminalScreenTest, ResizeRedrawsAtTheNewSize) {
  terminal->Resize({40, 10});
  Deliver();
  EXPECT_EQ(terminal->shown->Width(), 40);
  const std::string title = StatusMenuModel::kTitle;
  // Forty columns hold only the last 40 characters of the longer title, so it is cut from the
  // left.
  EXPECT_EQ(Row(0), title.substr(title.size() - 40));
}

// The input is queued before MsgBox runs its own wait: Down and Other are swallowed, Enter
// dismisses, and the box is gone from the last canvas once MsgBox returns.
TEST_F(TerminalScreenTest, MessageBoxWaitsForItsDismissalAndSwallowsOtherInput) {
  terminal->Type(Key::Down);  // would open the menu, were the box not up
  terminal->Type(Key::Other);
  terminal->Type(Key::Enter);
  MsgBox(kMessage);
  EXPECT_TRUE(ShowedAtSomePoint(kMessage));
  EXPECT_FALSE(display->Menu().IsOpen());
  EXPECT_FALSE(Shows(kMessage));
  EXPECT_FALSE(RuntimeEventLoop().QuitRequested());
}

TEST_F(TerminalScreenTest, MessageBoxIsDismissedByEscapeOrAClick) {
  for (InputEvent dismissal :
       {InputEvent::Pressed(Key::Escape), InputEvent::Mouse(InputEvent::Kind::Press, 0, 29)}) {
    // Row 29 is the bottom row of the 30-row screen; history is cleared each round so
    // ShowedAtSomePoint sees only this round's box.
    terminal->history.clear();
    terminal->Type(dismissal);
    MsgBox(kMessage);
    EXPECT_TRUE(ShowedAtSomePoint(kMessage));
    EXPECT_FALSE(Shows(kMessage));
  }
}

TEST_F(TerminalScreenTest, SignalDuringAMessageBoxEndsTheProgram) {
  // The signal is pending before the box opens, so the box's wait ends in a quit request and
  // status 0.
  ASSERT_EQ(raise(SIGTERM), 0);
  MsgBox(kMessage);
  EXPECT_TRUE(RuntimeEventLoop().QuitRequested());
  EXPECT_EQ(RuntimeExit(), 0);
}

TEST_F(TerminalScreenTest, LostTerminalEndsTheProgram) {
  terminal->Type(InputEvent{InputEvent::Kind::Hangup});
  Deliver();
  EXPECT_TRUE(RuntimeEventLoop().QuitRequested());
}

// While the screen holds the terminal, a problem goes neither to stderr nor onto the screen; once
// finalizers give the terminal back, the held problem prints first and later ones print at once.
TEST_F(TerminalScreenTest, ProblemWaitsUntilTheTerminalIsGivenBackAndThenComesAtOnce) {
  testing::internal::CaptureStderr();
  RuntimeReportProblem("cannot save");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_FALSE(ShowedAtSomePoint("cannot save"));
  testing::internal::CaptureStderr();
  RuntimePerformFinalizers();
  RuntimeReportProblem("cannot read");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "cannot save\ncannot read\n");
}

TEST_F(TerminalScreenTest, ExceptionReportWaitsUntilTheTerminalIsGivenBack) {
  testing::internal::CaptureStderr();
  RuntimeEventLoop().Deliver([] { throw RuntimeException("broken"); });
  std::string whileOpen = testing::internal::GetCapturedStderr();
  EXPECT_EQ(whileOpen, "");
  testing::internal::CaptureStderr();
  RuntimePerformFinalizers();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Unhandled RuntimeException: broken\n");
  EXPECT_EQ(RuntimeExit(), 1);
}
