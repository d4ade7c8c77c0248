#include <gtest/gtest.h>

#include <vector>

#include "framework/OutOfBoundsException.h"
#include "framework/Runtime.h"
#include "framework/RuntimeException.h"
#include "framework/Timer.h"
#include "support/RuntimeTest.h"

namespace {

// A timer whose every Action records the time it came at.
class TimerTest : public RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    timer = NewObject<Timer>();
    RuntimeAddEventHandler(timer, "Action", [this](const Ref<Object>& sender) {
      EXPECT_EQ(sender, timer);
      fired.push_back(clock->NowMs());
    });
  }
  void TearDown() override {
    timer = nullptr;
    RuntimeTest::TearDown();
  }

  void Start(int64_t mode, int64_t periodMs) {
    timer->RunMode(mode);
    timer->Period(periodMs);
    timer->Enabled(true);
  }

  Ref<Timer> timer;
  std::vector<int64_t> fired;
};

TEST_F(TimerTest, NewTimerDoesNothingUntilTold) {
  EXPECT_EQ(timer->RunMode(), Timer::Off);
  EXPECT_FALSE(timer->Enabled());
  EXPECT_EQ(timer->Period(), 1000);
  clock->advance(10000);
  EXPECT_TRUE(fired.empty());
}

TEST_F(TimerTest, RepeatingTimerFiresEveryPeriodWhileEnabled) {
  timer->RunMode(Timer::Multiple);
  timer->Period(2000);
  clock->advance(5000);  // repeating but not enabled
  EXPECT_TRUE(fired.empty());
  timer->Enabled(true);  // a fresh interval from here
  clock->advance(8000);
  EXPECT_EQ(fired, (std::vector<int64_t>{7000, 9000, 11000, 13000}));
}

TEST_F(TimerTest, DisabledTimerNeverFiresAndEnablingStartsAFreshInterval) {
  Start(Timer::Multiple, 2000);
  clock->advance(1500);
  timer->Enabled(false);
  clock->advance(10000);
  EXPECT_TRUE(fired.empty());
  timer->Enabled(true);
  clock->advance(1999);
  EXPECT_TRUE(fired.empty());
  clock->advance(1);
  EXPECT_EQ(fired, (std::vector<int64_t>{13500}));
}

TEST_F(TimerTest, NewPeriodRunsFromTheChange) {
  Start(Timer::Multiple, 2000);
  clock->advance(1500);
  timer->Period(500);
  clock->advance(1000);
  EXPECT_EQ(fired, (std::vector<int64_t>{2000, 2500}));
  timer->Period(500);  // the same period again does not postpone the next action
  clock->advance(500);
  EXPECT_EQ(fired.back(), 3000);
  timer->Period(4000);
  clock->advance(8000);
  EXPECT_EQ(fired, (std::vector<int64_t>{2000, 2500, 3000, 7000, 11000}));
}

TEST_F(TimerTest, SingleModeFiresOnceThenTurnsItselfOff) {
  Start(Timer::Single, 100);
  clock->advance(1000);
  EXPECT_EQ(fired, (std::vector<int64_t>{100}));
  EXPECT_EQ(timer->RunMode(), Timer::Off);
  EXPECT_TRUE(timer->Enabled());
  timer->RunMode(Timer::Single);  // and can be started again
  clock->advance(1000);
  EXPECT_EQ(fired, (std::vector<int64_t>{100, 1100}));
}

TEST_F(TimerTest, RefusesWhatItCannotDo) {
  EXPECT_THROW(timer->RunMode(3), OutOfBoundsException);
  EXPECT_THROW(timer->RunMode(-1), OutOfBoundsException);
  EXPECT_EQ(timer->RunMode(), Timer::Off);
  EXPECT_THROW(RuntimeAddEventHandler(timer, "Action", [](const Ref<Object>&) {}),
               RuntimeException);
  EXPECT_THROW(RuntimeAddEventHandler(timer, "Open", [](const Ref<Object>&) {}), RuntimeException);
  EXPECT_THROW(RuntimeAddEventHandler(NewObject<Object>(), "Action", [](const Ref<Object>&) {}),
               RuntimeException);
  Timer unheld;  // the loop reaches a timer only through a reference
  unheld.RunMode(Timer::Multiple);
  EXPECT_THROW(unheld.Enabled(true), RuntimeException);
  EXPECT_FALSE(unheld.Enabled());
}

TEST_F(TimerTest, DestroyedTimerLeavesTheLoop) {
  Start(Timer::Multiple, 100);
  ASSERT_TRUE(RuntimeEventLoop().NextDeadline().has_value());
  timer = nullptr;
  EXPECT_FALSE(RuntimeEventLoop().NextDeadline().has_value());
}

// The handler lets go of the last reference to its own timer: the timer
// lives until the handler is done and then leaves the loop.
TEST_F(TimerTest, HandlerMayReleaseItsOwnTimer) {
  Ref<Timer> held = NewObject<Timer>();
  int actions = 0;
  RuntimeAddEventHandler(held, "Action", [&](const Ref<Object>& sender) {
    ++actions;
    held = nullptr;
    EXPECT_EQ(sender.As<Timer>()->Period(), 100);
  });
  held->RunMode(Timer::Multiple);
  held->Period(100);
  held->Enabled(true);
  clock->advance(1000);
  EXPECT_EQ(actions, 1);
  EXPECT_FALSE(RuntimeEventLoop().NextDeadline().has_value());
}

// A timer from an earlier run must not reach into the loop of the next one,
// where its old registration number may belong to another timer.
TEST_F(TimerTest, TimerOutlivingItsLoopLeavesTheNextLoopAlone) {
  Start(Timer::Multiple, 100);
  Ref<Timer> old = timer;
  RuntimeReset();
  RuntimeUseClock(clock);
  timer = NewObject<Timer>();
  int actions = 0;
  RuntimeAddEventHandler(timer, "Action", [&](const Ref<Object>&) { ++actions; });
  Start(Timer::Multiple, 100);
  old->Enabled(false);
  old = nullptr;
  clock->advance(300);
  EXPECT_EQ(actions, 3);
}

}  // namespace
