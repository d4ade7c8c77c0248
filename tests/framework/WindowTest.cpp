/*
 * Tests the Window base class through a probe subclass. Constructor raises only the events the
 * subclass reports as implemented, then puts the window in the shared open-window list.
 * GetImplicitWindow finds the first open window there by exact class name. A failed construction,
 * or a call off the main thread, leaves no window in the list. A window makes controls through New
 * and owns them by name. A control's back-reference does not keep its window alive. Clearing the
 * list or resetting the runtime releases the windows and stops their timers.
 */
#include <gtest/gtest.h>

#include <exception>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "framework/ClassRegistry.h"
#include "framework/Runtime.h"
#include "framework/RuntimeException.h"
#include "framework/ThreadAccessingUIException.h"
#include "framework/Timer.h"
#include "framework/Window.h"
#include "framework/WindowList.h"
#include "support/RuntimeTest.h"

namespace {

// A window that records which of its events the framework raised and
// implements only the events it is given.
class ProbeWindow : public Window {
 public:
  // The event names that IsEventImplemented answers true for; the tests show Constructor raises no
  // event missing from this set.
  explicit ProbeWindow(std::set<std::string> implemented) : implemented_(std::move(implemented)) {}

  void CreateControls() override {
    raised.push_back("CreateControls");
    // Records the call before throwing, so a test can see that CreateControls ran and Layout never
    // did.
    if (failInCreateControls) throw RuntimeException("no controls today");
  }
  void Layout() override { raised.push_back("Layout"); }
  bool IsEventImplemented(const std::string& eventName) override {
    return implemented_.count(eventName) > 0;
  }
  std::string ClassName() const override { return "ProbeWindow"; }

  std::vector<std::string> raised;
  bool failInCreateControls = false;

 private:
  std::set<std::string> implemented_;
};

class WindowTest : public RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    // Runs every framework initializer after the base set-up, so class lookups such as "Timer"
    // succeed in this run.
    for (const Initializer& initializer : FrameworkInitializers()) initializer.run();
  }
};

TEST_F(WindowTest, ConstructionRaisesImplementedEventsAndOpensTheWindow) {
  EXPECT_TRUE(GetImplicitWindow("ProbeWindow").IsNil());
  auto plain = NewObject<ProbeWindow>(std::set<std::string>{});
  plain->Constructor();
  EXPECT_TRUE(plain->raised.empty());
  auto probe = NewObject<ProbeWindow>(std::set<std::string>{"CreateControls", "Layout"});
  probe->Constructor();
  EXPECT_EQ(probe->raised, (std::vector<std::string>{"CreateControls", "Layout"}));
  EXPECT_EQ(GetImplicitWindow("ProbeWindow"), plain);  // the first open one of its class
  // The lookup matches the exact class name, so the base class name finds nothing even with two
  // probes open.
  EXPECT_TRUE(GetImplicitWindow("Window").IsNil());
  // The window with no implemented events was opened too: opening does not depend on which events
  // exist.
  EXPECT_EQ(WindowList::Shared().Count(), 2);
}

TEST_F(WindowTest, FailedConstructionLeavesNoOpenWindow) {
  auto probe = NewObject<ProbeWindow>(std::set<std::string>{"CreateControls", "Layout"});
  probe->failInCreateControls = true;
  EXPECT_THROW(probe->Constructor(), RuntimeException);
  EXPECT_EQ(probe->raised, (std::vector<std::string>{"CreateControls"}));
  EXPECT_TRUE(GetImplicitWindow("ProbeWindow").IsNil());
}

TEST_F(WindowTest, WindowIsBuiltOnTheMainThreadOnly) {
  auto probe = NewObject<ProbeWindow>(std::set<std::string>{"Layout"});
  std::exception_ptr failure;
  std::thread worker([&] {
    try {
      probe->Constructor();
    } catch (...) {
      failure = std::current_exception();
    }
  });
  worker.join();
  // ASSERT stops the test if the worker did not throw, because rethrowing a null exception_ptr is
  // undefined.
  ASSERT_TRUE(failure);
  EXPECT_THROW(std::rethrow_exception(failure), ThreadAccessingUIException);
  EXPECT_TRUE(probe->raised.empty());
  EXPECT_TRUE(GetImplicitWindow("ProbeWindow").IsNil());
}

TEST_F(WindowTest, WindowOwnsItsControlsWhichOnlyPointBack) {
  auto window = NewObject<ProbeWindow>(std::set<std::string>{});
  Ref<Control> made = window->New(RuntimeLookupClass("Timer"));
  ASSERT_FALSE(made.As<Timer>().IsNil());
  EXPECT_EQ(made->Window(), window);
  window->AddControl("Ticker", made);
  EXPECT_EQ(window->ControlByName("Ticker"), made);
  EXPECT_EQ(made->Name, "Ticker");
  EXPECT_TRUE(window->ControlByName("Other").IsNil());
  // A second control under a name already taken is refused, and the control count stays at one.
  EXPECT_THROW(window->AddControl("Ticker", window->New(RuntimeLookupClass("Timer"))),
               RuntimeException);
  EXPECT_THROW(window->New(RuntimeLookupClass("Window")), RuntimeException);  // not a control
  EXPECT_EQ(window->ControlCount(), 1);

  // Held only by the open-window list: the control does not keep it alive.
  window->Constructor();
  // The weak_ptr watches the window's lifetime without holding it, so expired() shows when the
  // last owner lets go.
  std::weak_ptr<Object> windowAlive = window.Shared();
  window = nullptr;
  EXPECT_FALSE(windowAlive.expired());
  WindowList::Shared().Clear();
  EXPECT_TRUE(windowAlive.expired());
  // The control outlived its window and now reports nil, so its back-reference never owned the
  // window.
  EXPECT_TRUE(made->Window().IsNil());
}

// A new run in the same process starts without the windows of the last one,
// and their timers stop with them.
TEST_F(WindowTest, ResetForgetsTheOpenWindowsAndStopsTheirTimers) {
  auto window = NewObject<ProbeWindow>(std::set<std::string>{});
  Ref<Timer> timer = window->New(RuntimeLookupClass("Timer")).As<Timer>();
  window->AddControl("Ticker", timer);
  int actions = 0;
  RuntimeAddEventHandler(timer, "Action", [&](const Ref<Object>&) { ++actions; });
  timer->RunMode(Timer::Multiple);
  timer->Enabled(true);
  window->Constructor();
  std::weak_ptr<Object> windowAlive = window.Shared();
  std::weak_ptr<Object> timerAlive = timer.Shared();
  window = nullptr;
  timer = nullptr;
  clock->advance(1000);
  // The window list keeps the window and its timer alive after the locals are dropped: one action
  // at 1000 ms, the default period.
  EXPECT_EQ(actions, 1);
  EventLoop& loop = RuntimeEventLoop();
  // Clearing the list frees the window and, with it, the timer it owns, so the loop has no
  // deadline left.
  WindowList::Shared().Clear();
  EXPECT_TRUE(windowAlive.expired());
  EXPECT_TRUE(timerAlive.expired());
  EXPECT_FALSE(loop.NextDeadline().has_value());

  auto next = NewObject<ProbeWindow>(std::set<std::string>{});
  next->Constructor();
  windowAlive = next.Shared();
  next = nullptr;
  // RuntimeReset by itself also drops the open windows and empties the list.
  RuntimeReset();
  EXPECT_TRUE(windowAlive.expired());
  EXPECT_EQ(WindowList::Shared().Count(), 0);
}

}  // namespace
