/*
 * Checks on its own fixture that status item, menu and menu line operations run off the main
 * thread raise ThreadAccessingUIException and change nothing. The fixture resets the shared bar
 * and binds the plugin before each test, and resets the bar after it.
 */
#include <gtest/gtest.h>

#include <functional>

#include "support/OffMainThread.h"
#include "support/RuntimeTest.h"
#include "toolkit/MBSPlugin.h"
#include "toolkit/NSMenuItemMBS.h"
#include "toolkit/NSMenuMBS.h"
#include "toolkit/NSStatusItemMBS.h"
#include "toolkit/NSViewMBS.h"
#include "toolkit/StatusBar.h"

namespace {

class StatusMenuThreadTest : public RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    StatusBar::Shared().Reset();
    MBSPluginEntry();
  }
  void TearDown() override {
    StatusBar::Shared().Reset();
    RuntimeTest::TearDown();
  }
};

}  // namespace

// The status item, its menu and the menu's lines are refused off the main
// thread, and what was refused leaves them as they were.
TEST_F(StatusMenuThreadTest, MenuOperationsOffTheMainThreadRaiseAndChangeNothing) {
  Ref<NSStatusItemMBS> item = NewObject<NSStatusItemMBS>();
  ASSERT_TRUE(item->CreateMenu());
  item->Title("shown");
  Ref<NSMenuMBS> menu = NewObject<NSMenuMBS>("");
  Ref<NSMenuItemMBS> line = NewObject<NSMenuItemMBS>("Quit", "");
  // An item not yet in the bar, so its refused CreateMenu must leave the bar with one item.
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
  // Each operation is run off the main thread and must raise ThreadAccessingUIException; its name
  // is printed on a failure.
  for (const auto& [operation, call] : operations) {
    EXPECT_EQ(ExceptionOffMainThread(call), "ThreadAccessingUIException") << operation;
  }
  // What each refused call would have changed is read back: the menu stays empty, the line keeps
  // its title, stays an ordinary line without a view.
  EXPECT_TRUE(menu->items().empty());
  EXPECT_EQ(line->Title(), "Quit");
  EXPECT_FALSE(line->isSeparatorItem());
  EXPECT_TRUE(line->view().IsNil());
  // The item keeps its title, highlight mode and lack of a menu, and the bar holds it alone.
  EXPECT_EQ(item->Title(), "shown");
  EXPECT_FALSE(item->HighlightMode());
  EXPECT_TRUE(item->menu().IsNil());
  EXPECT_EQ(StatusBar::Shared().Items().size(), 1u);
  EXPECT_TRUE(StatusBar::Shared().Contains(*item));
}
