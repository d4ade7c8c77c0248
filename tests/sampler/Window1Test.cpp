/*
 * Checks Window1 through its global accessor. Repeated calls return one window that holds one
 * timer control named Timer1. Two design records set the window's and the timer's properties in a
 * fixed order. The window starts hidden with its timer running every 2000 ms. The tests also cut
 * each record at every length to show that a partial entry raises. They show that clearing the
 * window list, or a failed construction, lets the accessor start again with no timer left behind.
 */
#include <gtest/gtest.h>

#include <vector>

#include "app/InitializerList.h"
#include "framework/ClassRegistry.h"
#include "framework/PropertyRecord.h"
#include "framework/RuntimeException.h"
#include "framework/SetProperties.h"
#include "framework/WindowList.h"
#include "sampler/Window1.h"
#include "support/RuntimeTest.h"

namespace {

class Window1Test : public RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    // Runs every initializer in the application's list before each test, so the accessor can build
    // the window.
    for (const Initializer& initializer : InitializerList()) initializer.run();
  }
};

TEST_F(Window1Test, AccessorMakesOneWindowWithOneTimer) {
  Ref<class Window1> first = Window1();
  Ref<Timer> timer = first->Timer1();
  // Repeated calls must return the same window and timer instead of building new ones.
  for (int call = 0; call < 5; ++call) {
    EXPECT_EQ(Window1(), first);
    EXPECT_EQ(Window1()->Timer1(), timer);
  }
  EXPECT_EQ(WindowList::Shared().Count(), 1);
  EXPECT_EQ(first->ControlCount(), 1);
  // The timer's class is a wrapper named after the window class and the control.
  EXPECT_EQ(timer->ClassName(), "Window1._wrapper_Timer1");
  EXPECT_EQ(timer->Name, "Timer1");
  EXPECT_EQ(timer->Window(), first);
}

TEST_F(Window1Test, RightAfterCreationTheTimerRunsAndTheWindowIsHidden) {
  Ref<class Window1> window = Window1();
  Ref<Timer> timer = window->Timer1();
  EXPECT_TRUE(timer->Enabled());
  EXPECT_EQ(timer->RunMode(), Timer::Multiple);
  EXPECT_EQ(timer->Period(), 2000);
  // A 2000 ms period started on the fresh test clock puts the first deadline at 2000.
  EXPECT_EQ(RuntimeEventLoop().NextDeadline(), 2000);

  EXPECT_FALSE(window->Visible);
  EXPECT_EQ(window->Width, 180);
  EXPECT_EQ(window->Height, 22);
  EXPECT_EQ(window->Title, "Ostrel V0.9");
  // The integer properties are compared as one vector, in the order listed, so a failure shows
  // every value at once.
  const int64_t integers[] = {window->MinimumWidth,   window->MinimumHeight, window->MaximumWidth,
                              window->MaximumHeight,  window->Type,          window->MacProcID,
                              window->DefaultLocation};
  EXPECT_EQ(std::vector<int64_t>(std::begin(integers), std::end(integers)),
            (std::vector<int64_t>{64, 64, 32000, 32000, 0, 0, 0}));
  for (bool off : {window->HasCloseButton, window->HasMaximizeButton, window->HasMinimizeButton,
                   window->HasFullScreenButton, window->Resizeable, window->Composite,
                   window->FullScreen, window->HasBackgroundColor}) {
    EXPECT_FALSE(off);
  }
  EXPECT_TRUE(window->MenuBarVisible);
  EXPECT_TRUE(window->LiveResize);
  EXPECT_EQ(window->BackgroundColor, 0x00FFFFFFu);
}

TEST_F(Window1Test, DesignRecordsHoldTheirEntriesInOrder) {
  // Parses a record, resolving each property name within className, and returns the names in
  // record order.
  auto names = [](const std::string& record, const std::string& className) {
    std::vector<std::string> found;
    for (const PropertyRecordEntry& entry :
         ReadPropertyRecord(record, [&](const std::string& name) {
           return ClassRegistry::Shared().FindProperty(className, name);
         })) {
      found.push_back(entry.property->name);
    }
    return found;
  };
  EXPECT_EQ(names(Window1::DesignRecord(), "Window1.Window1"),
            (std::vector<std::string>{"Width",
                                      "Height",
                                      "MinimumWidth",
                                      "MinimumHeight",
                                      "MaximumWidth",
                                      "MaximumHeight",
                                      "Type",
                                      "Title",
                                      "HasCloseButton",
                                      "HasMaximizeButton",
                                      "HasMinimizeButton",
                                      "HasFullScreenButton",
                                      "Resizeable",
                                      "Composite",
                                      "MacProcID",
                                      "FullScreen",
                                      "DefaultLocation",
                                      "Visible",
                                      "HasBackgroundColor",
                                      "BackgroundColor",
                                      "MenuBarVisible",
                                      "LiveResize"}));
  // The explicit length 20 keeps the trailing zero byte in the search string; a plain C string
  // would end before it.
  EXPECT_NE(Window1::DesignRecord().find(std::string("BackgroundColor \xff\xff\xff\x00", 20)),
            std::string::npos);
  EXPECT_EQ(names(Window1::Timer1DesignRecord(), "Window1._wrapper_Timer1"),
            (std::vector<std::string>{"RunMode", "Period", "Enabled"}));
}

TEST_F(Window1Test, ImplementsCreateControlsAndLayoutOnly) {
  Ref<class Window1> window = Window1();
  EXPECT_TRUE(window->IsEventImplemented("CreateControls"));
  EXPECT_TRUE(window->IsEventImplemented("Layout"));
  // Only the two events Window1 handles count, so the empty name and the timer's prefixed event
  // name are refused.
  for (const char* other :
       {"Open", "Close", "Action", "Activate", "Paint", "Resized", "Timer1_Action", ""}) {
    EXPECT_FALSE(window->IsEventImplemented(other)) << other;
  }
}

// Once the framework reports no open window of the class, the next request
// builds a fresh window whose timer is back in its design state.
TEST_F(Window1Test, WithoutAnOpenWindowTheAccessorBuildsAFreshOne) {
  // The old timer is changed so that a fresh one can be told apart by its design values.
  Ref<Timer> old = Window1()->Timer1();
  old->Enabled(false);
  old->Period(500);
  WindowList::Shared().Clear();
  Ref<Timer> fresh = Window1()->Timer1();
  EXPECT_NE(fresh, old);
  EXPECT_TRUE(fresh->Enabled());
  EXPECT_EQ(fresh->Period(), 2000);
  // Clearing the list destroyed the old window, so the still-held timer's back-reference is nil.
  EXPECT_TRUE(old->Window().IsNil());
}

// Each record cut anywhere inside an entry raises instead of reading on;
// cut between entries it applies the entries before the cut.
TEST_F(Window1Test, DesignRecordsCutShortRaise) {
  Ref<class Window1> window = Window1();
  // Each record comes with its entry count and the object it is applied to.
  const struct {
    const std::string& record;
    Object& target;
    size_t entries;
  } records[] = {{Window1::DesignRecord(), *window, 22},
                 {Window1::Timer1DesignRecord(), *window->Timer1(), 3}};
  for (const auto& design : records) {
    size_t applied = 0;
    // Lengths run from 0 to one short of the full record. So of the window record's 23 entry
    // boundaries, only 22 are tried: the empty cut and the ends of the first 21 entries. The timer
    // record gives 3 the same way.
    for (size_t length = 0; length < design.record.size(); ++length) {
      // Copying the prefix gives it its own buffer, so a read past the cut cannot land on the
      // record's later bytes.
      std::vector<char> prefix(design.record.begin(), design.record.begin() + length);
      try {
        SetProperties(design.target, std::string_view(prefix.data(), prefix.size()));
        ++applied;
      } catch (const RuntimeException&) {
      }
    }
    // Only the cuts between entries, the empty record among them, apply.
    EXPECT_EQ(applied, design.entries);
  }
}

// Without the framework's Window class the window's record names properties
// that no class declares: construction fails after the timer was made and
// started, the accessor gives nothing, and no timer is left on the loop.
TEST_F(Window1Test, FailedConstructionLeavesNoWindowAndNoTimer) {
  // Starts a fresh runtime that skips only the framework Window class's initializer, then runs the
  // program's initializers.
  RuntimeReset();
  RuntimeUseClock(clock);
  for (const Initializer& initializer : FrameworkInitializers()) {
    if (initializer.name != "Window.__ctblinit") initializer.run();
  }
  for (const Initializer& initializer : ProgramInitializers()) initializer.run();
  // The accessor throws instead of handing back a half-built window.
  EXPECT_THROW(Window1(), RuntimeException);
  EXPECT_EQ(WindowList::Shared().Count(), 0);
  EXPECT_FALSE(RuntimeEventLoop().NextDeadline().has_value());
  // Once the framework is fully initialized, the same run builds a working window again.
  for (const Initializer& initializer : FrameworkInitializers()) initializer.run();
  EXPECT_TRUE(Window1()->Timer1()->Enabled());
}

}  // namespace
