/*
 * Drives EventLoop timers on the manual clock from RuntimeTest, where advance fires whatever falls
 * due and jump moves time without firing. Further tests check quitting, exception reporting, the
 * exception helper, and one real signal on a real clock.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

#include "framework/EventLoop.h"
#include "framework/ManualClock.h"
#include "framework/MonotonicClock.h"
#include "framework/Runtime.h"
#include "support/RuntimeTest.h"

class EventLoopTest : public RuntimeTest {};

TEST_F(EventLoopTest, ManualClockFiresTimersInDeadlineOrder) {
  EventLoop& loop = RuntimeEventLoop();
  std::vector<std::string> fired;
  auto slow = loop.AddTimer([&] { fired.push_back("slow"); });
  auto fast = loop.AddTimer([&] { fired.push_back("fast"); });
  auto once = loop.AddTimer([&] { fired.push_back("once"); });
  loop.Arm(slow, 300, true);
  loop.Arm(fast, 200, true);
  loop.Arm(once, 250, false);
  clock->advance(600);
  // Firing times: fast 200, once 250, slow 300, fast 400, then at 600 slow and fast are both due
  // and slow comes first; once fires a single time.
  EXPECT_EQ(fired, (std::vector<std::string>{"fast", "once", "slow", "fast", "slow", "fast"}));
  EXPECT_FALSE(loop.IsArmed(once));
  EXPECT_EQ(clock->NowMs(), 600);
}

TEST_F(EventLoopTest, LateRepeatingTimerFiresOnceAndKeepsItsPeriod) {
  EventLoop& loop = RuntimeEventLoop();
  int fired = 0;
  auto timer = loop.AddTimer([&] { ++fired; });
  loop.Arm(timer, 100, true);
  // After the jump to 1050 one firing catches up, and the next deadline is 1050 + 100 = 1150,
  // counted from the late firing rather than the old 1100.
  clock->jump(1050);  // the loop was blocked for ten periods
  clock->advance(0);
  EXPECT_EQ(fired, 1);
  EXPECT_EQ(loop.NextDeadline(), 1150);
  clock->advance(100);
  EXPECT_EQ(fired, 2);
}

TEST_F(EventLoopTest, DisarmedTimerNeverFiresAndArmingStartsAFreshInterval) {
  EventLoop& loop = RuntimeEventLoop();
  int fired = 0;
  auto timer = loop.AddTimer([&] { ++fired; });
  loop.Arm(timer, 100, true);
  clock->advance(90);
  loop.Disarm(timer);
  clock->advance(500);
  EXPECT_EQ(fired, 0);
  // Re-armed at 590, the timer is due at 690: 99 ms later nothing, one more and it fires.
  loop.Arm(timer, 100, true);
  clock->advance(99);
  EXPECT_EQ(fired, 0);
  clock->advance(1);
  EXPECT_EQ(fired, 1);
}

TEST_F(EventLoopTest, QuitStopsFiringAndEndsTheRun) {
  EventLoop& loop = RuntimeEventLoop();
  int fired = 0;
  auto timer = loop.AddTimer([&] {
    ++fired;
    Quit(3);
  });
  loop.Arm(timer, 100, true);
  loop.SetIdle([&] { clock->advance(100); });
  // The timer quits in its first firing, so later idle advances fire nothing and Run returns with
  // status 3.
  loop.Run();
  EXPECT_EQ(fired, 1);
  EXPECT_EQ(RuntimeExit(), 3);
}

TEST_F(EventLoopTest, UnhandledExceptionIsReportedAndEndsWithStatusOne) {
  EventLoop& loop = RuntimeEventLoop();
  // The loop catches the throw, reports it with class name and message, and turns it into a quit
  // with status 1.
  auto timer = loop.AddTimer([] { throw RuntimeException("sensor gone"); });
  loop.Arm(timer, 100, true);
  clock->advance(100);
  ASSERT_EQ(screen->reports.size(), 1u);
  EXPECT_EQ(screen->reports[0].className, "RuntimeException");
  EXPECT_EQ(screen->reports[0].message, "sensor gone");
  EXPECT_TRUE(loop.QuitRequested());
  EXPECT_EQ(RuntimeExit(), 1);
}

TEST(ExceptionHelperTest, GivesBackRuntimeExceptionsAndPassesOthersOn) {
  auto raiseRuntime = [](void*) { throw NilObjectException(); };
  auto raiseOther = [](void*) { throw 42; };
  auto raiseNothing = [](void* flag) { *static_cast<bool*>(flag) = true; };
  bool called = false;
  // No throw gives null, a NilObjectException comes back as an exception_ptr, and anything else,
  // here an int, propagates.
  EXPECT_EQ(CallFunctionWithExceptionHandling(raiseNothing, &called), nullptr);
  EXPECT_TRUE(called);
  std::exception_ptr caught = CallFunctionWithExceptionHandling(raiseRuntime, nullptr);
  ASSERT_NE(caught, nullptr);
  EXPECT_THROW(std::rethrow_exception(caught), NilObjectException);
  EXPECT_THROW(CallFunctionWithExceptionHandling(raiseOther, nullptr), int);
}

// A real clock and a real signal: SIGTERM becomes a quit with status 0.
TEST(SignalTest, TerminationSignalQuitsTheLoopWithStatusZero) {
  // Without a fixture, the runtime is reset at both ends and given a real clock and a headless
  // screen; the one-shot 1 ms timer raises SIGTERM, which the loop turns into a quit with status
  // 0.
  RuntimeReset();
  RuntimeUseClock(std::make_shared<MonotonicClock>());
  RuntimeInstallScreen(std::make_unique<HeadlessScreen>());
  RunFrameworkInitialization(nullptr);
  EventLoop& loop = RuntimeEventLoop();
  auto timer = loop.AddTimer([] { std::raise(SIGTERM); });
  loop.Arm(timer, 1, false);
  loop.Run();
  EXPECT_TRUE(loop.QuitRequested());
  EXPECT_EQ(RuntimeExit(), 0);
  RuntimePerformFinalizers();
  RuntimeReset();
}
