/*
 * Runs the whole program in process through ProgramScenario. Start opens the app and Finish closes
 * it. The scenario's clock drives the sampling timer, and StatusBar::Shared() stands for the user
 * moving the slider or choosing menu lines. titles, screen and the preferences file record what
 * the run shows and keeps. Tests that loop over cases call TearDown and SetUp before each case, so
 * each case starts from fresh program state. Runs that cap the file size do so in a child process,
 * so the cap never reaches the test process.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/App.h"
#include "app/AppMain.h"
#include "app/MyCocoamenuitem.h"
#include "app/MyNSSliderMBS.h"
#include "app/Pref.h"
#include "framework/NilObjectException.h"
#include "framework/Timer.h"
#include "sampler/Window1.h"
#include "support/ChildProcess.h"
#include "support/ProgramScenario.h"
#include "toolkit/IORegistryMBS.h"
#include "toolkit/NSMenuMBS.h"
#include "toolkit/NSPopoverMBS.h"
#include "toolkit/NSStatusItemMBS.h"
#include "toolkit/NSTextViewMBS.h"
#include "toolkit/NSViewMBS.h"

namespace {

// The status title that the reference statistics produce; tests compare whole titles against it,
// so any change to the title format shows here.
const std::string kReferenceTitle =
    "Load 37%   Dec N Enc Y  GPU/VRAM 1340/875MHz  61C  VRAM used 2147MB 1450RPM";
// The message shown when index 0 gives no statistics; it is compared byte for byte, so keep its
// bytes as they are.
const std::string kNoStatistics =
    "Can\xc2\xb4t get the AMD PerformanceStatistics for that specific AMD GPU.";

class OpenCloseTest : public ProgramScenario {
 protected:
  // How many status titles a step of the clock brings.
  size_t TicksDuring(int64_t ms) {
    // Each tick appends one title, so the number of titles added while the clock advances is the
    // number of ticks in that span.
    size_t before = titles.size();
    clock->advance(ms);
    return titles.size() - before;
  }
  // The sampling timer belongs to Window1, not to the Ostrel app, so its period and enabled state
  // are read there.
  Ref<Timer> SamplingTimer() { return Window1()->Timer1(); }
};

}  // namespace

// The slider shows 1000, but the timer keeps a 2000 ms period: 1999 ms bring no tick, the next 1
// ms brings the tick at 2000, and 6000 ms more bring ticks at 4000, 6000 and 8000. Start already
// adds the first title from the opening reading.
TEST_F(OpenCloseTest, WithoutPreferencesTheSliderShows1000AndTicksCome2000Apart) {
  Start();
  Ref<Ostrel> app = App();
  EXPECT_EQ(app->myslider->intValue(), 1000);
  EXPECT_EQ(app->mylabel->text, "1000 mS");
  EXPECT_EQ(app->s->Title(), kReferenceTitle);
  EXPECT_EQ(titles, std::vector<std::string>{kReferenceTitle});
  EXPECT_TRUE(SamplingTimer()->Enabled());
  EXPECT_EQ(TicksDuring(1999), 0u);
  EXPECT_EQ(TicksDuring(1), 1u);
  EXPECT_EQ(TicksDuring(6000), 3u);
  // Opening alone never saves, so Settings stays empty.
  EXPECT_EQ(Pref::Settings, "");
}

TEST_F(OpenCloseTest, SavedIntervalShowsInSliderAndLabelButTicksStayAt2000UntilAMove) {
  for (const char* saved : {"5000", "3000"}) {
    TearDown();
    SetUp();
    SavePreferences(std::string("Settings=") + saved + "\n");
    Start();
    Ref<Ostrel> app = App();
    EXPECT_EQ(app->myslider->intValue(), std::stoll(saved));
    EXPECT_EQ(app->mylabel->text, std::string(saved) + " mS");
    // The saved value reaches only the slider and the label, while the timer still fires every
    // 2000 ms.
    EXPECT_EQ(TicksDuring(2000), 1u) << saved;
    EXPECT_EQ(SamplingTimer()->Period(), 2000);
  }
}

TEST_F(OpenCloseTest, MovingTheSliderShowsSavesAndSetsThePeriod) {
  SavePreferences("Settings=3000\n");
  Start();
  Ref<Ostrel> app = App();
  // One slider move sets the label, Settings, the file and the timer period together.
  StatusBar::Shared().MoveSlider(app->myslider, 2500);
  EXPECT_EQ(app->mylabel->text, "2500 mS");
  EXPECT_EQ(Pref::Settings, "2500");
  EXPECT_EQ(PreferencesFile(), "Settings=2500\n");
  // At 2500 ms: 2499 ms bring no tick, 1 ms more brings one, and a further 2500 ms bring exactly
  // one more.
  EXPECT_EQ(TicksDuring(2499), 0u);
  EXPECT_EQ(TicksDuring(1), 1u);
  EXPECT_EQ(TicksDuring(2500), 1u);
  // The two ends of the slider's range, 500 and 10000; each becomes the period at once.
  for (int64_t end : {500, 10000}) {
    StatusBar::Shared().MoveSlider(app->myslider, end);
    EXPECT_EQ(app->mylabel->text, std::to_string(end) + " mS");
    EXPECT_EQ(PreferencesFile(), "Settings=" + std::to_string(end) + "\n");
    EXPECT_EQ(SamplingTimer()->Period(), end);
    EXPECT_EQ(TicksDuring(end), 1u);
  }
}

// Every move saves and sets the period, also to the value already saved: with
// 10000 saved the slider stands at 10000 from the start, yet the ticks stay
// at 2000 ms until the user moves it there.
TEST_F(OpenCloseTest, MovingTheSliderToTheSavedValueStillSavesAndSetsThePeriod) {
  SavePreferences("Settings=10000\n");
  Start();
  Ref<Ostrel> app = App();
  ASSERT_EQ(app->myslider->intValue(), 10000);
  for (int move = 1; move <= 2; ++move) {
    SavePreferences("Settings=1\n");  // shows whether the move writes
    StatusBar::Shared().MoveSlider(app->myslider, 10000);
    EXPECT_EQ(app->mylabel->text, "10000 mS") << move;
    EXPECT_EQ(PreferencesFile(), "Settings=10000\n") << move;
    EXPECT_EQ(SamplingTimer()->Period(), 10000) << move;
  }
  // After the moves the period is 10000, so 9999 ms bring no tick and the next 1 ms brings one.
  EXPECT_EQ(TicksDuring(9999), 0u);
  EXPECT_EQ(TicksDuring(1), 1u);
}

TEST_F(OpenCloseTest, SavedTextThatIsNotANumberGoesThroughTheSlider) {
  const struct {
    const char* saved;
    int64_t value;
  } cases[] = {{"abc", 500}, {"  750x", 750}, {"99999", 10000}, {"-20", 500}};
  for (const auto& [saved, value] : cases) {
    TearDown();
    SetUp();
    SavePreferences(std::string("Settings=") + saved + "\n");
    Start();
    EXPECT_EQ(App()->myslider->intValue(), value) << saved;
    EXPECT_EQ(App()->mylabel->text, std::to_string(value) + " mS") << saved;
    SavePreferences("");  // only Close's save brings the text back
    Finish();
    // Close writes back the text as it was loaded, not the slider's value, so "abc" comes back as
    // "abc".
    EXPECT_EQ(PreferencesFile(), std::string("Settings=") + saved + "\n") << saved;
  }
}

TEST_F(OpenCloseTest, CountsTheGpusThatAnswerAtTheFirstThreeIndexes) {
  const struct {
    std::vector<int64_t> gpus;
    int64_t count;
    // gpus holds the indexes that answer; count is how many of indexes 0, 1 and 2 answer, so {0,
    // 2} gives 2 and index 3 is never asked.
    bool reads;  // whether index count-1 answers
  } cases[] = {{{0, 1, 2}, 3, true},
               {{0}, 1, true},
               {{0, 2}, 2, false},
               {{}, 0, false},
               {{0, 1, 2, 3}, 3, true}};
  for (const auto& [gpus, count, reads] : cases) {
    TearDown();
    SetUp();
    // A fresh empty registry replaces the scenario's one, which answers at index 0.
    registry = std::make_shared<InMemoryRegistry>();
    IORegistryMBS::InstallRegistry(registry);
    for (int64_t index : gpus) registry->Set(index, ReferenceStatistics());
    Start();
    EXPECT_EQ(App()->gpu_count, count);
    EXPECT_EQ(registry->QueriesFor(3), 0);
    // Indexes 0 to 2 are asked once while counting and once more for the reading at count-1, which
    // makes 2 queries; with no GPU the reading asks index -1 only once.
    EXPECT_EQ(registry->QueriesFor(count - 1), count - 1 >= 0 && count - 1 <= 2 ? 2 : 1);
    // The message list stays empty exactly when index count-1 answers.
    EXPECT_EQ(screen->messages.empty(), reads);
  }
}

// The preferences are loaded before the first reading, so a reading that
// quits leaves the saved interval for Close to write back.
TEST_F(OpenCloseTest, NoStatisticsAtTheFirstReadingShowsTheMessageAndQuits) {
  SavePreferences("Settings=3000\n");
  // With index 0 gone the first reading finds no statistics.
  registry->Remove(0);
  Start();
  ASSERT_EQ(screen->messages, std::vector<std::string>{kNoStatistics});
  EXPECT_TRUE(RuntimeEventLoop().QuitRequested());
  EXPECT_EQ(RuntimeExit(), 0);
  Ref<Ostrel> app = App();
  // The status item stays in the bar with an empty title and no menu, while the timer is disabled,
  // so no tick comes.
  ASSERT_FALSE(app->s.IsNil());
  EXPECT_TRUE(StatusBar::Shared().Contains(*app->s));
  EXPECT_EQ(app->s->Title(), "");
  EXPECT_TRUE(app->s->menu().IsNil());
  EXPECT_TRUE(app->m.IsNil());
  EXPECT_FALSE(SamplingTimer()->Enabled());
  EXPECT_EQ(TicksDuring(10000), 0u);
  // The preferences were loaded before the reading failed, so the label still shows the saved
  // 3000.
  EXPECT_EQ(app->mylabel->text, "3000 mS");
  Finish();
  EXPECT_EQ(PreferencesFile(), "Settings=3000\n");
}

TEST_F(OpenCloseTest, MenuHoldsFiveLinesInOrder) {
  Start();
  Ref<Ostrel> app = App();
  ASSERT_FALSE(app->m.IsNil());
  EXPECT_EQ(app->s->menu(), app->m);
  const auto& items = app->m->items();
  ASSERT_EQ(items.size(), 5u);
  EXPECT_EQ(items[0], app->maxGPUvalues);
  EXPECT_TRUE(items[1]->isSeparatorItem());
  EXPECT_EQ(items[2], app->DisplayMenu);
  EXPECT_TRUE(items[3]->isSeparatorItem());
  EXPECT_EQ(items[4], app->QuitMenu);
  // IDs 2, 10 and 1 are the values the choose handler tells apart; any other ID does nothing.
  EXPECT_EQ(app->maxGPUvalues->ID, 2);
  EXPECT_EQ(app->DisplayMenu->ID, 10);
  EXPECT_EQ(app->QuitMenu->ID, 1);
  EXPECT_EQ(app->maxGPUvalues->Title(), "Max Temp: 61  Max CLK: 1340");
  EXPECT_EQ(app->DisplayMenu->Title(), "");
  EXPECT_EQ(app->DisplayMenu->view(), app->myview);
  EXPECT_EQ(app->QuitMenu->Title(), "Quit");
  for (const auto& item : items) EXPECT_EQ(item->keyEquivalent(), "");
  // The slider view: slider then label, the label reaching past the view's edge.
  ASSERT_EQ(app->myview->subviews().size(), 2u);
  EXPECT_EQ(app->myview->subviews()[0], app->myslider);
  EXPECT_EQ(app->myview->subviews()[1], app->mylabel);
  EXPECT_EQ(app->myview->width(), 180);
  // The label's right edge lies at 260, past the view's width of 180.
  EXPECT_EQ(app->mylabel->left() + app->mylabel->width(), 260);
  EXPECT_FALSE(app->mylabel->isEditable);
  EXPECT_EQ(app->myslider->mylabel, app->mylabel);
  EXPECT_EQ(app->myslider->minValue(), 500);
  EXPECT_EQ(app->myslider->maxValue(), 10000);
  EXPECT_TRUE(app->s->HighlightMode());
}

// Each choice sets the maxima to 0, yet the line's title keeps the old text until the next tick
// rebuilds it.
TEST_F(OpenCloseTest, ChoosingTheMaximaLineResetsTheMaximaUntilTheNextRaise) {
  Start();
  Ref<Ostrel> app = App();
  StatusBar::Shared().Choose(app->maxGPUvalues);
  StatusBar::Shared().Choose(app->maxGPUvalues);
  EXPECT_EQ(app->maxGPUCLK, 0);
  EXPECT_EQ(app->maxTemp, 0);
  EXPECT_EQ(app->maxGpuvramused, 0);
  EXPECT_EQ(app->maxGPUvalues->Title(), "Max Temp: 61  Max CLK: 1340");
  // Only the maxima are reset; the current clock reading stays.
  EXPECT_EQ(app->gpuclk, 1340);
  clock->advance(2000);
  // The first tick after the reset rebuilds the title, now with the VRAM part as well.
  EXPECT_EQ(app->maxGPUvalues->Title(), "Max Temp: 61  Max CLK: 1340  Max VRAM used: 2147 MB");
  // The slider line does nothing when chosen.
  StatusBar::Shared().Choose(app->DisplayMenu);
  EXPECT_FALSE(RuntimeEventLoop().QuitRequested());
}

TEST_F(OpenCloseTest, MenuLinesAndSliderAnswerForTheirActionOnly) {
  Start();
  Ref<Ostrel> app = App();
  EXPECT_TRUE(app->QuitMenu->IsEventImplemented("Action"));
  EXPECT_FALSE(app->QuitMenu->IsEventImplemented("validateMenuItem"));
  EXPECT_TRUE(app->myslider->IsEventImplemented("Action"));
  for (const char* other : {"textShouldBeginEditing", "textShouldEndEditing", "TextDidBeginEditing",
                            "TextDidEndEditing", "TextDidChange"}) {
    EXPECT_FALSE(app->myslider->IsEventImplemented(other)) << other;
  }
}

TEST_F(OpenCloseTest, ALineWithAnyOtherIdDoesNothing) {
  Start();
  Ref<Ostrel> app = App();
  // 10 is the slider line's ID, yet on the Quit line even 10 does nothing: nothing quits, saves,
  // resets or reports.
  for (int64_t id : {0, 3, 10, -1}) {
    app->QuitMenu->ID = id;
    StatusBar::Shared().Choose(app->QuitMenu);
  }
  EXPECT_FALSE(RuntimeEventLoop().QuitRequested());
  EXPECT_FALSE(PreferencesFileExists());
  // maxGPUCLK still holds 1340, so the ID-2 reset never ran.
  EXPECT_EQ(app->maxGPUCLK, 1340);
  EXPECT_TRUE(screen->reports.empty());
}

TEST_F(OpenCloseTest, QuitSavesTheIntervalHeldAndEndsWithStatusZero) {
  // The blanks are kept: Quit saves the text held, " 700 ", not the slider's value.
  SavePreferences("Settings= 700 \n");
  Start();
  SavePreferences("Settings=1\n");  // only the save brings the text held back
  StatusBar::Shared().Choose(App()->QuitMenu);
  EXPECT_EQ(PreferencesFile(), "Settings= 700 \n");
  EXPECT_TRUE(RuntimeEventLoop().QuitRequested());
  EXPECT_EQ(RuntimeExit(), 0);
  EXPECT_TRUE(screen->reports.empty());
}

// A save that fails still quits: the failure is told, the old file stays,
// and the run ends with status 1 although it quit with 0.
TEST_F(OpenCloseTest, QuitWhoseSaveFailsStillQuitsAndEndsWithOne) {
  SavePreferences("Settings=4000\n");
  Start();
  // This move saves "Settings=600\n" before the cap is set, so that is the old file the failed
  // save must keep.
  StatusBar::Shared().MoveSlider(App()->myslider, 600);
  // Codes 10 to 13 each name the first check that failed inside the child, as the message below
  // spells out.
  int result = ExitCodeInChild([this] {
    // A 4-byte cap makes the write of "Settings=600\n" fail part way.
    LimitFileSizeTo(4);
    StatusBar::Shared().Choose(App()->QuitMenu);
    if (!RuntimeEventLoop().QuitRequested()) return 10;
    if (!screen->reports.empty() || screen->problems.size() != 1) return 11;
    if (RuntimeExit() != 1) return 12;
    if (PreferencesFile() != "Settings=600\n") return 13;
    return 0;
  });
  EXPECT_EQ(result, 0) << "10 no quit, 11 reports, 12 status, 13 old file";
}

TEST_F(OpenCloseTest, SliderWithoutALabelFailsBeforeDoingAnything) {
  Start();
  Ref<Ostrel> app = App();
  // Without a label the slider's action fails at its first step: one NilObjectException is
  // reported, and the label, Settings, the file and the period stay as they were.
  app->myslider->mylabel = nullptr;
  StatusBar::Shared().MoveSlider(app->myslider, 4000);
  ASSERT_EQ(screen->reports.size(), 1u);
  EXPECT_EQ(screen->reports[0].className, "NilObjectException");
  EXPECT_EQ(app->mylabel->text, "1000 mS");
  EXPECT_EQ(Pref::Settings, "");
  EXPECT_FALSE(PreferencesFileExists());
  EXPECT_EQ(SamplingTimer()->Period(), 2000);
}

TEST_F(OpenCloseTest, CloseAfterACompleteOpenSavesAndTakesTheItemOut) {
  Start();
  StatusBar::Shared().MoveSlider(App()->myslider, 1500);
  SavePreferences("Settings=1\n");  // only Close's save brings 1500 back
  Ref<NSStatusItemMBS> item = App()->s;
  int64_t before = clock->NowMs();
  Finish();
  EXPECT_EQ(PreferencesFile(), "Settings=1500\n");
  EXPECT_FALSE(StatusBar::Shared().Contains(*item));
  // Close moves the scenario's clock by exactly 200 ms.
  EXPECT_EQ(clock->NowMs() - before, 200);
  Ref<Ostrel> app = App();
  // Close drops only the status item; the menu, the slider, the label and the enabled timer
  // remain.
  EXPECT_TRUE(app->s.IsNil());
  EXPECT_FALSE(app->m.IsNil());
  EXPECT_FALSE(app->myslider.IsNil());
  EXPECT_FALSE(app->mylabel.IsNil());
  EXPECT_TRUE(SamplingTimer()->Enabled());
}

// Close leaves the timer enabled, so it must never meet the dropped status
// item: Close comes only once the loop has quit, and a quitting loop fires
// no timer.
TEST_F(OpenCloseTest, NoTickReachesTheDroppedStatusItemAfterQuitAndClose) {
  Start();
  StatusBar::Shared().Choose(App()->QuitMenu);
  Finish();
  ASSERT_TRUE(App()->s.IsNil());
  // The timer stays enabled, yet 10000 ms bring no tick because the loop has quit.
  EXPECT_TRUE(SamplingTimer()->Enabled());
  EXPECT_EQ(TicksDuring(10000), 0u);
  EXPECT_TRUE(screen->reports.empty());
  EXPECT_EQ(RuntimeExit(), 0);
}

TEST_F(OpenCloseTest, FailedSystemCheckShowsItsMessageAndBuildsNothing) {
  // Without a popover the system check fails before anything is built.
  NSPopoverMBS::SetAvailable(false);
  Start();
  EXPECT_EQ(screen->messages, std::vector<std::string>{"Please update to Mac OS X 10.7 (Lion)"});
  Ref<Ostrel> app = App();
  EXPECT_TRUE(app->s.IsNil());
  EXPECT_TRUE(app->myview.IsNil());
  EXPECT_EQ(app->gpu_count, 0);
  EXPECT_TRUE(StatusBar::Shared().Items().empty());
  EXPECT_FALSE(SamplingTimer()->Enabled());
  EXPECT_EQ(TicksDuring(20000), 0u);
  // The registry is never asked.
  EXPECT_EQ(registry->QueriesFor(0), 0);
  Finish();
  // Close still saves, and it writes the empty Settings.
  EXPECT_EQ(PreferencesFile(), "Settings=\n");
}

TEST_F(OpenCloseTest, WholeChainFromEntryToExitStatus) {
  std::vector<std::string> steps;
  // The first idle call makes a tick with the reference statistics, raises the temperature to 75
  // and makes a second tick; the second idle call chooses Quit. That gives 3 titles: the opening
  // one plus two ticks.
  RuntimeEventLoop().SetIdle([&] {
    if (steps.empty()) {
      steps.push_back("tick");
      clock->advance(2000);
      Dictionary hotter = ReferenceStatistics();
      hotter.Value("Temperature(C)", int64_t{75});
      registry->Set(0, hotter);
      clock->advance(2000);
    } else {
      steps.push_back("quit");
      StatusBar::Shared().Choose(App()->QuitMenu);
    }
  });
  // An argv holding a program name and a null end, in the shape main receives.
  static char name[] = "ostrel";
  static char* argv[] = {name, nullptr};
  // The fixture observes the status bar, so the titles that AppMain produces reach titles.
  StatusBar::Shared().SetObserver(this);
  EXPECT_EQ(AppMain(1, argv, nullptr), 0);
  EXPECT_EQ(steps, (std::vector<std::string>{"tick", "quit"}));
  ASSERT_EQ(titles.size(), 3u);
  EXPECT_NE(titles.back().find("75C"), std::string::npos);
  // Nothing loaded a value and the slider never moved, so Close saves an empty Settings.
  EXPECT_EQ(PreferencesFile(), "Settings=\n");
  EXPECT_TRUE(StatusBar::Shared().Items().empty());
  EXPECT_TRUE(screen->reports.empty());
}
