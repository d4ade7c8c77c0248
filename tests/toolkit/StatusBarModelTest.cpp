/*
 * Checks the StatusBar model behind the status-item toolkit classes: an item is in the shared bar
 * from CreateMenu until Close and only meanwhile reports title changes to the observer; choosing a
 * line raises its Action unless it is a separator; sliders clamp values set from code silently but
 * report user moves, clamped; CreateMenu needs the bound plugin; and UI calls off the main thread
 * throw and leave everything as it was. The fixture resets the shared bar and binds the plugin
 * before each test.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/OffMainThread.h"
#include "support/RuntimeTest.h"
#include "toolkit/MBSPlugin.h"
#include "toolkit/MainGlobalsMBS.h"
#include "toolkit/NSMenuItemMBS.h"
#include "toolkit/NSMenuMBS.h"
#include "toolkit/NSPopoverMBS.h"
#include "toolkit/NSSliderMBS.h"
#include "toolkit/NSStatusItemMBS.h"
#include "toolkit/NSViewMBS.h"
#include "toolkit/StatusBar.h"

namespace {

// IsEventImplemented answers true for "Action" only, so Event_Action is raised on this line and
// counted.
class CountingItem : public NSMenuItemMBS {
 public:
  int actions = 0;
  bool IsEventImplemented(const std::string& name) override { return name == "Action"; }
  void Event_Action() override { ++actions; }
};

// Records intValue at each Action, so the test sees the value after clamping.
class CountingSlider : public NSSliderMBS {
 public:
  using NSSliderMBS::NSSliderMBS;
  std::vector<int64_t> actions;
  bool IsEventImplemented(const std::string& name) override { return name == "Action"; }
  void Event_Action() override { actions.push_back(intValue()); }
};

// Takes each title the bar reports as changed, in order.
class TitleLog : public StatusBarObserver {
 public:
  void TitleChanged(const NSStatusItemMBS& item) override { titles.push_back(item.Title()); }
  std::vector<std::string> titles;
};

class StatusBarModelTest : public RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    StatusBar::Shared().Reset();
    MBSPluginEntry();
  }
  void TearDown() override {
    // The observer is cleared before the reset because each test's TitleLog is a local that ends
    // with the test.
    StatusBar::Shared().SetObserver(nullptr);
    StatusBar::Shared().Reset();
    RuntimeTest::TearDown();
  }
};

}  // namespace

TEST_F(StatusBarModelTest, StatusItemIsInTheBarFromCreateMenuUntilClose) {
  TitleLog log;
  StatusBar::Shared().SetObserver(&log);
  Ref<NSStatusItemMBS> item = NewObject<NSStatusItemMBS>();
  item->Title("before");  // not in the bar yet: nobody is told
  EXPECT_FALSE(StatusBar::Shared().Contains(*item));
  EXPECT_TRUE(item->CreateMenu());
  EXPECT_TRUE(StatusBar::Shared().Contains(*item));
  item->Title("shown");
  item->Close();
  item->Title("after");
  EXPECT_TRUE(StatusBar::Shared().Items().empty());
  // Only "shown" is logged: "before" was set before CreateMenu and "after" after Close.
  EXPECT_EQ(log.titles, std::vector<std::string>{"shown"});
}

TEST_F(StatusBarModelTest, ChoosingALineRaisesItsActionButSeparatorsCannotBeChosen) {
  Ref<CountingItem> line = NewObject<CountingItem>();
  line->CreateMenuItem("Quit", "");
  StatusBar::Shared().Choose(line);
  EXPECT_EQ(line->actions, 1);
  // The same object turns into a separator, which cannot be chosen and loses its title.
  line->CreateSeparator();
  StatusBar::Shared().Choose(line);
  EXPECT_EQ(line->actions, 1);
  EXPECT_EQ(line->Title(), "");
}

// With max set to 10000 and then min to 500, the starting value is raised to 500; 20000 comes back
// as 10000 and -3 as 500, none raising Action.
TEST_F(StatusBarModelTest, SliderKeepsCodeValuesInRangeSilentlyAndReportsUserMoves) {
  Ref<CountingSlider> slider = NewObject<CountingSlider>(20, 0, 80, 20);
  slider->maxValue(10000.0);
  slider->minValue(500.0);
  EXPECT_EQ(slider->intValue(), 500);
  slider->intValue(20000);
  EXPECT_EQ(slider->intValue(), 10000);
  slider->intValue(-3);
  EXPECT_EQ(slider->intValue(), 500);
  EXPECT_TRUE(slider->actions.empty());
  StatusBar::Shared().MoveSlider(slider, 2500);
  StatusBar::Shared().MoveSlider(slider, 99999);
  // The user move to 99999 is reported as 10000, the value after clamping.
  EXPECT_EQ(slider->actions, (std::vector<int64_t>{2500, 10000}));
  EXPECT_EQ(slider->left(), 20);
  EXPECT_EQ(slider->width(), 80);
}

// With nothing registered, running the plugin initializers leaves the plugin unbound, so
// CreateMenu throws RuntimeException until InitPluginEntrypoints binds it.
TEST_F(StatusBarModelTest, StatusItemNeedsTheBoundPlugin) {
  RuntimeReset();
  RuntimePerformInitializers();  // nothing registered: the plugin starts unbound
  for (const Initializer& entry : PluginInitializers()) entry.run();
  Ref<NSStatusItemMBS> item = NewObject<NSStatusItemMBS>();
  EXPECT_THROW(item->CreateMenu(), RuntimeException);
  InitPluginEntrypoints();
  EXPECT_TRUE(item->CreateMenu());
}

TEST_F(StatusBarModelTest, DelayWaitsOnTheRuntimeClockAndPopoversCanBeSwitchedOff) {
  // DelayMBS takes seconds: 0.2 moves the runtime clock from 0 to 200 ms.
  MainGlobalsMBS::DelayMBS(0.2);
  EXPECT_EQ(clock->NowMs(), 200);
  EXPECT_TRUE(NSPopoverMBS::available());
  NSPopoverMBS::SetAvailable(false);
  EXPECT_FALSE(NSPopoverMBS::available());
  // Set back to true so later tests find popovers available again.
  NSPopoverMBS::SetAvailable(true);
}

// The status item, its menu and the menu's lines are refused off the main
// thread, and what was refused leaves them as they were.
TEST_F(StatusBarModelTest, MenuOperationsOffTheMainThreadRaiseAndChangeNothing) {
  Ref<NSStatusItemMBS> item = NewObject<NSStatusItemMBS>();
  ASSERT_TRUE(item->CreateMenu());
  item->Title("shown");
  Ref<NSMenuMBS> menu = NewObject<NSMenuMBS>("");
  Ref<NSMenuItemMBS> line = NewObject<NSMenuItemMBS>("Quit", "");
  // Never placed in the bar, so its CreateMenu off the main thread is the placing that must be
  // refused.
  Ref<NSStatusItemMBS> placed = NewObject<NSStatusItemMBS>();
  const struct {
    const char* operation;
    std::function<void()> call;
  } operations[] = {
      {"NSMenuMBS.Constructor", [] { NewObject<NSMenuMBS>("other"); }},
      {"NSMenuMBS.addItem", [&] { menu->addItem(line); }},
      {"NSMenuItemMBS.Constructor", [&] { line->Constructor("Other", ""); }},
      {"NSMenuItemMBS.CreateMenuItem", [&] { line->CreateMenuItem("Other", ""); }},
      {"NSMenuItemMBS.CreateSeparator", [&] { line->CreateSeparator(); }},
      {"NSMenuItemMBS.Title", [&] { line->Title("Other"); }},
      {"NSMenuItemMBS.view", [&] { line->view(NewObject<NSViewMBS>(0, 0, 10, 10)); }},
      {"NSStatusItemMBS.CreateMenu", [&] { placed->CreateMenu(); }},
      {"NSStatusItemMBS.Title", [&] { item->Title("other"); }},
      {"NSStatusItemMBS.HighlightMode", [&] { item->HighlightMode(true); }},
      {"NSStatusItemMBS.menu", [&] { item->menu(menu); }},
      {"NSStatusItemMBS.Close", [&] { item->Close(); }},
  };
  // Each call must throw ThreadAccessingUIException off the main thread; the operation name says
  // which one did not.
  for (const auto& [operation, call] : operations) {
    EXPECT_EQ(ExceptionOffMainThread(call), "ThreadAccessingUIException") << operation;
  }
  // Every refused call must have left its target unchanged: no line added, title, separator state
  // and view of the line kept, and the item's title, highlight mode and menu kept.
  EXPECT_TRUE(menu->items().empty());
  EXPECT_EQ(line->Title(), "Quit");
  EXPECT_FALSE(line->isSeparatorItem());
  EXPECT_TRUE(line->view().IsNil());
  EXPECT_EQ(item->Title(), "shown");
  EXPECT_FALSE(item->HighlightMode());
  EXPECT_TRUE(item->menu().IsNil());
  // The bar still holds only the item placed on the main thread; placed was not added.
  EXPECT_EQ(StatusBar::Shared().Items().size(), 1u);
  EXPECT_TRUE(StatusBar::Shared().Contains(*item));
}
