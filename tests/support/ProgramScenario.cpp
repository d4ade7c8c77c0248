/*
 * Each scenario is set up in a fixed order: a fresh runtime from RuntimeTest, then a scratch
 * folder that XDG_CONFIG_HOME points at, then an in-memory registry that is installed and serves
 * the reference statistics at index 0. Start runs the start-up chain and delivers Open, and Finish
 * delivers Close. The preferences helpers read and write one named file in that folder. TearDown
 * undoes the setup in reverse order and puts back the toolkit state that a test may have changed.
 */
#include "support/ProgramScenario.h"

#include <filesystem>

#include "app/InitializerList.h"
#include "app/StartupDriver.h"
#include "support/FileHelpers.h"
#include "toolkit/IORegistryMBS.h"
#include "toolkit/NSPopoverMBS.h"

namespace {
const char* const kPreferencesName = "Save State with Preferences File.pref";
}

void ProgramScenario::SetUp() {
  RuntimeTest::SetUp();
  config = std::make_unique<ScratchFolder>();
  // config has to exist before this line because its path becomes the variable's value.
  configHome = std::make_unique<EnvironmentOverride>("XDG_CONFIG_HOME", config->Path().c_str());
  registry = std::make_shared<InMemoryRegistry>();
  IORegistryMBS::InstallRegistry(registry);
  registry->Set(0, ReferenceStatistics());
}

void ProgramScenario::TearDown() {
  // The observer is detached first, so that no title written during Reset or later reaches this
  // fixture.
  StatusBar::Shared().SetObserver(nullptr);
  StatusBar::Shared().Reset();
  IORegistryMBS::InstallRegistry(nullptr);
  NSPopoverMBS::SetAvailable(true);
  configHome.reset();
  config.reset();
  RuntimeTest::TearDown();
}

void ProgramScenario::Start() {
  // The static storage keeps the argument array valid for the rest of the process, whatever
  // RuntimeInit does with the pointers.
  static char name[] = "ostrel";
  static char* argv[] = {name, nullptr};
  RuntimeInit(1, argv, nullptr, InitializerList());
  RuntimePerformInitializers();
  // The observer is attached before EarlyStartup, so titles written during start-up land in
  // titles.
  StatusBar::Shared().SetObserver(this);
  RuntimeSetExceptionHelper(&CallFunctionWithExceptionHandling);
  EarlyStartup();
  RunFrameworkInitialization(&LateStartup);
  RuntimeDeliverOpen();
}

void ProgramScenario::Finish() { RuntimeDeliverClose(); }

void ProgramScenario::SavePreferences(const std::string& content) {
  WriteFileBytes(*config / kPreferencesName, content);
}

std::string ProgramScenario::PreferencesFile() const {
  return ReadFileBytes(*config / kPreferencesName);
}

bool ProgramScenario::PreferencesFileExists() const {
  return std::filesystem::exists(*config / kPreferencesName);
}
