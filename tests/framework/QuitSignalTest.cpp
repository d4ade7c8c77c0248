// The quit signals end a run as Quit does, whenever they come: Close runs and
// the exit status is 0. Each case runs in a child on the real clock, since a
// signal that is not caught would end the test itself.

#include <gtest/gtest.h>
#include <signal.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "framework/Application.h"
#include "framework/MonotonicClock.h"
#include "support/ChildProcess.h"
#include "support/RuntimeTest.h"

namespace {

constexpr int kQuitSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
// Exit codes of a child whose run went otherwise.
constexpr int kOpenMissing = 10;
constexpr int kCloseMissing = 11;

// An application that records its events, and may raise a signal in Open.
class SignalledApp : public Application {
 public:
  int signalInOpen = 0;
  std::vector<std::string> log;

  bool IsEventImplemented(const std::string& name) override {
    return name == "Open" || name == "Close";
  }
  void Event_Open() override {
    log.push_back("Open");
    if (signalInOpen != 0) raise(signalInOpen);
  }
  void Event_Close() override { log.push_back("Close"); }
};

// In the child: the runtime's start with the initialiser list given, then
// the run as the program makes it. Gives the exit status, or a code above
// when Open or Close did not run.
int RunWith(std::vector<Initializer> initializers, int signalInOpen) {
  static char name[] = "ostrel";
  static char* argv[] = {name, nullptr};
  RuntimeUseClock(std::make_shared<MonotonicClock>());
  RuntimeInit(1, argv, nullptr, std::move(initializers));
  RuntimePerformInitializers();
  Ref<SignalledApp> app = NewObject<SignalledApp>();
  app->signalInOpen = signalInOpen;
  RuntimeRegisterAppObject(app);
  RunFrameworkInitialization(nullptr);
  RuntimeRun();
  RuntimePerformFinalizers();
  if (app->log.empty() || app->log.front() != "Open") return kOpenMissing;
  if (app->log.back() != "Close") return kCloseMissing;
  return RuntimeExit();
}

class QuitSignalTest : public RuntimeTest {};

}  // namespace

TEST_F(QuitSignalTest, EachQuitSignalWhileRunningEndsWithCloseAndZero) {
  for (int signal : kQuitSignals) {
    EXPECT_EQ(ExitCodeInChild([signal] { return RunWith({}, signal); }), 0) << strsignal(signal);
  }
}

// A signal that comes before the framework has started (here while the
// initialiser list runs, right after the runtime's start) waits for the
// loop: the run still opens, closes and ends with 0.
TEST_F(QuitSignalTest, QuitSignalAtTheFirstInstantIsKeptForTheLoop) {
  for (int signal : kQuitSignals) {
    EXPECT_EQ(ExitCodeInChild([signal] {
                static int pending = 0;
                pending = signal;
                return RunWith({{"raise", [] { raise(pending); }}}, 0);
              }),
              0)
        << strsignal(signal);
  }
}
