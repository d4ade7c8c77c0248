/*
 * Runs the whole program in process for benchmarking. The constructor points XDG_CONFIG_HOME at a
 * fresh temporary folder and installs a manual clock, a headless screen and the amdgpu registry.
 * It then replays the entry point's start-up up to Open, without entering the event loop, and the
 * destructor undoes all of it. Running checks the headless screen's messages and reports through a
 * file-scope pointer.
 */
#include "bench/BenchProgram.h"

#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <vector>

#include "app/App.h"
#include "app/InitializerList.h"
#include "app/StartupDriver.h"
#include "display/HeadlessScreen.h"
#include "framework/ManualClock.h"
#include "framework/Runtime.h"
#include "toolkit/AmdgpuRegistry.h"
#include "toolkit/IORegistryMBS.h"
#include "toolkit/NSStatusItemMBS.h"
#include "toolkit/StatusBar.h"

namespace {

// Kept here because the runtime owns the screen once it is installed; cleared in the destructor.
HeadlessScreen* headless = nullptr;

std::string NewFolderIn(const std::string& parent) {
  std::string pattern = parent + "/ostrel-bench-config-XXXXXX";
  // mkdtemp rewrites the XXXXXX in place, so it needs a writable, NUL-terminated buffer rather
  // than the string's own data.
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  if (::mkdtemp(name.data()) == nullptr) throw std::runtime_error("mkdtemp failed in " + parent);
  return name.data();
}

}  // namespace

BenchProgram::BenchProgram(const std::string& sysRoot, const std::string& procRoot,
                           const std::string& driFolder, const std::string& scratch)
    : clock_(std::make_shared<ManualClock>()), preferences_(NewFolderIn(scratch)) {
  // The earlier value is remembered so the destructor can restore it, or unset the variable if
  // there was none.
  if (const char* before = std::getenv("XDG_CONFIG_HOME")) {
    hadConfigHome_ = true;
    configHomeBefore_ = before;
  }
  ::setenv("XDG_CONFIG_HOME", preferences_.c_str(), 1);

  RuntimeReset();
  RuntimeUseClock(clock_);
  auto screen = std::make_unique<HeadlessScreen>();
  headless = screen.get();
  RuntimeInstallScreen(std::move(screen));
  IORegistryMBS::InstallRegistry(std::make_shared<AmdgpuRegistry>(sysRoot, procRoot, driFolder));

  static char programName[] = "ostrel";
  static char* argv[] = {programName, nullptr};
  RuntimeInit(1, argv, nullptr, InitializerList());
  RuntimePerformInitializers();
  RuntimeSetExceptionHelper(&CallFunctionWithExceptionHandling);
  EarlyStartup();
  RunFrameworkInitialization(&LateStartup);
  RuntimeDeliverOpen();
}

BenchProgram::~BenchProgram() {
  StatusBar::Shared().Reset();
  IORegistryMBS::InstallRegistry(nullptr);
  RuntimeReset();
  headless = nullptr;
  if (hadConfigHome_) {
    ::setenv("XDG_CONFIG_HOME", configHomeBefore_.c_str(), 1);
  } else {
    ::unsetenv("XDG_CONFIG_HOME");
  }
  std::error_code ignored;
  std::filesystem::remove_all(preferences_, ignored);
}

Ref<Ostrel> BenchProgram::Application() const { return App(); }

std::string BenchProgram::StatusTitle() const {
  Ref<Ostrel> app = App();
  if (app.IsNil() || app->s.IsNil()) return "";
  return app->s->Title();
}

// Only moves the manual clock on; no tick runs until the caller takes a reading.
void BenchProgram::Wait(int64_t ms) { clock_->jump(ms); }

bool BenchProgram::Running() const {
  return headless != nullptr && headless->messages.empty() && headless->reports.empty();
}
