/*
 * Runs the whole application life cycle through RuntimeRun with a RecordingApp whose Open and
 * Close events append to the fixture's log and can be made to throw. StartApp registers the app
 * and then runs framework initialization. The manual clock and the recording screen come from
 * RuntimeTest. Each test drives the loop through its idle callback, then checks the log, the
 * screen's reports or problems, and the exit status.
 */
#include <gtest/gtest.h>
#include <poll.h>

#include <csignal>
#include <string>
#include <vector>

#include "framework/Application.h"
#include "framework/RuntimeException.h"
#include "support/RuntimeTest.h"

namespace {

// An application that records its events and can fail in either of them.
class RecordingApp : public Application {
 public:
  // Points at the fixture's log once StartApp sets it; both events dereference it.
  std::vector<std::string>* log = nullptr;
  bool failInOpen = false;
  bool failInClose = false;

  bool IsEventImplemented(const std::string& name) override {
    return name == "Open" || name == "Close";
  }
  void Event_Open() override {
    log->push_back("Open");
    if (failInOpen) throw RuntimeException("open failed");
  }
  void Event_Close() override {
    log->push_back("Close");
    if (failInClose) throw RuntimeException("close failed");
  }
};

class ApplicationRunTest : public RuntimeTest {
 protected:
  Ref<RecordingApp> StartApp() {
    Ref<RecordingApp> app = NewObject<RecordingApp>();
    app->log = &log;
    RuntimeRegisterAppObject(app);
    RunFrameworkInitialization(nullptr);
    return app;
  }
  std::vector<std::string> log;
};

}  // namespace

TEST_F(ApplicationRunTest, OpenComesBeforeAnyTimerAndCloseAfterTheQuit) {
  StartApp();
  EventLoop& loop = RuntimeEventLoop();
  auto timer = loop.AddTimer([this] { log.push_back("tick"); });
  // A deadline of 0 ms makes the tick due as soon as the loop starts, yet it must still come after
  // Open.
  loop.Arm(timer, 0, true);  // already due when the loop starts
  int idleRounds = 0;
  // Each idle round moves the manual clock 1 ms, and the second round asks for a quit, so the run
  // ends without real waiting.
  loop.SetIdle([&] {
    if (++idleRounds == 2) RuntimeRequestQuit(0);
    clock->advance(1);
  });
  RuntimeRun();
  ASSERT_GE(log.size(), 3u);
  EXPECT_EQ(log.front(), "Open");
  EXPECT_EQ(log[1], "tick");
  EXPECT_EQ(log.back(), "Close");
  EXPECT_EQ(RuntimeExit(), 0);
}

TEST_F(ApplicationRunTest, ExceptionInOpenEndsTheRunWithStatusOneAfterClose) {
  Ref<RecordingApp> app = StartApp();
  app->failInOpen = true;
  // Failing here would show the loop reached its idle step after Open threw; Close must still run
  // and the one report carries the message.
  RuntimeEventLoop().SetIdle([] { FAIL() << "the loop ran after a failed Open"; });
  RuntimeRun();
  EXPECT_EQ(log, (std::vector<std::string>{"Open", "Close"}));
  ASSERT_EQ(screen->reports.size(), 1u);
  EXPECT_EQ(screen->reports[0].message, "open failed");
  EXPECT_EQ(RuntimeExit(), 1);
}

TEST_F(ApplicationRunTest, ExceptionInCloseIsReportedAndTheRunStillEnds) {
  Ref<RecordingApp> app = StartApp();
  app->failInClose = true;
  RuntimeEventLoop().SetIdle([] { RuntimeRequestQuit(0); });
  RuntimeRun();
  EXPECT_EQ(log, (std::vector<std::string>{"Open", "Close"}));
  ASSERT_EQ(screen->reports.size(), 1u);
  EXPECT_EQ(screen->reports[0].message, "close failed");
  EXPECT_EQ(RuntimeExit(), 1);
}

// A problem the application goes on past is told once however often it
// comes, and a failure that still stands at the end turns a quit with 0 into
// status 1; one that is over does not.
TEST_F(ApplicationRunTest, ProblemsAreToldOnceAndAStandingFailureEndsTheRunWithOne) {
  StartApp();
  RuntimeEventLoop().SetIdle([] {
    RuntimeReportProblem("cannot save: disk full");
    RuntimeReportProblem("cannot read: I/O error");
    RuntimeReportProblem("cannot save: disk full");
    // Set after the quit with 0 is asked for, a standing failure makes the exit status 1; clearing
    // it below gives 0 again.
    RuntimeSetFailureStands(true);
    RuntimeRequestQuit(0);
  });
  RuntimeRun();
  // The repeated disk-full problem appears once, in first-seen order, and problems are kept apart
  // from reports.
  EXPECT_EQ(screen->problems,
            (std::vector<std::string>{"cannot save: disk full", "cannot read: I/O error"}));
  EXPECT_TRUE(screen->reports.empty());
  EXPECT_EQ(RuntimeExit(), 1);
  RuntimeSetFailureStands(false);
  EXPECT_EQ(RuntimeExit(), 0);
}

TEST_F(ApplicationRunTest, FinalizersRunInReverseOrderAndCloseTheScreen) {
  StartApp();
  RuntimeAddFinalizer([this] { log.push_back("first"); });
  RuntimeAddFinalizer([this] { log.push_back("second"); });
  RuntimePerformFinalizers();
  // Finalizers run last-added first; performing them also closes the screen once and clears the
  // app object.
  EXPECT_EQ(log, (std::vector<std::string>{"second", "first"}));
  EXPECT_EQ(screen->closed, 1);
  EXPECT_TRUE(GetAppObject().IsNil());
}

TEST_F(ApplicationRunTest, SignalPipeIsOfferedWhileTheFrameworkRuns) {
  // The fd is -1 before initialization and again after finalizers; in between, a raised SIGTERM
  // makes it readable, which poll with a 0 ms timeout sees at once.
  EXPECT_EQ(RuntimeSignalFd(), -1);
  StartApp();
  int fd = RuntimeSignalFd();
  ASSERT_GE(fd, 0);
  ASSERT_EQ(raise(SIGTERM), 0);
  pollfd ready = {fd, POLLIN, 0};
  EXPECT_EQ(poll(&ready, 1, 0), 1);
  RuntimePerformFinalizers();
  EXPECT_EQ(RuntimeSignalFd(), -1);
}
