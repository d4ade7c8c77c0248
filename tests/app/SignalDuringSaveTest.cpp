// SIGINT, SIGTERM, SIGHUP and SIGQUIT sent to a real process while it saves its
// preferences over and over: the save under way completes, the run ends
// with status 0 after Close's save, and the file holds the last interval
// whole.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/App.h"
#include "app/MyNSSliderMBS.h"
#include "app/Pref.h"
#include "framework/MonotonicClock.h"
#include "support/FileHelpers.h"
#include "support/ProgramScenario.h"

namespace {

const std::string kFileName = "Save State with Preferences File.pref";
constexpr size_t kMovesPerEvent = 8;

class SignalDuringSaveTest : public ProgramScenario {
 protected:
  // In the child: the program on the real clock, with an event that moves
  // the slider (and so saves) kMovesPerEvent times every millisecond until a
  // signal ends the loop. Tells `ready` once saving is under way and `result`
  // the interval held at the end.
  int RunSavingUntilSignalled(int ready, int result) {
    RuntimeUseClock(std::make_shared<MonotonicClock>());
    Start();
    Ref<MyNSSliderMBS> slider = App()->myslider;
    EventLoop& loop = RuntimeEventLoop();
    int64_t value = 500;
    bool told = false;
    EventLoop::TimerId storm = loop.AddTimer([&] {
      for (size_t i = 0; i < kMovesPerEvent; ++i) {
        value = value >= 10000 ? 500 : value + 100;
        StatusBar::Shared().MoveSlider(slider, value);
      }
      if (!std::exchange(told, true)) (void)!write(ready, "r", 1);
    });
    loop.Arm(storm, 1, true);
    loop.Run();
    Finish();
    RuntimePerformFinalizers();
    (void)!write(result, Pref::Settings.data(), Pref::Settings.size());
    return RuntimeExit();
  }
};

TEST_F(SignalDuringSaveTest, EachQuitSignalEndsWithZeroAndAWholeFile) {
  for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
    const std::string name = strsignal(signal);
    std::filesystem::remove(*config / kFileName);
    int ready[2], result[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(result), 0);
    std::fflush(nullptr);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(ready[0]);
      close(result[0]);
      _exit(RunSavingUntilSignalled(ready[1], result[1]));
    }
    close(ready[1]);
    close(result[1]);
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1) << name << ": the child never saved";
    ASSERT_EQ(kill(child, signal), 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    char held[64] = {};
    const ssize_t heldSize = read(result[0], held, sizeof held);
    close(ready[0]);
    close(result[0]);

    ASSERT_TRUE(WIFEXITED(status)) << name << ": ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0) << name;
    ASSERT_GT(heldSize, 0) << name;
    EXPECT_EQ(PreferencesFile(), "Settings=" + std::string(held, heldSize) + "\n") << name;
    EXPECT_EQ(FolderEntries(config->Path()), std::vector<std::string>{kFileName}) << name;
  }
}

}  // namespace
