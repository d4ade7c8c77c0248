/*
 * Checks the runtime's startup path for the application. RunInitializers feeds a one-argument
 * command line and a list of initialisers to the runtime and runs them, which is what makes the
 * Menu accessor and EarlyStartup usable. The cases cover the lazily built menu bar, the
 * application object EarlyStartup registers, a fresh object's start values, the events it
 * implements, a menu-bar failure that stops before any event loop, and the full AppMain chain up
 * to its exit status.
 */
#include <gtest/gtest.h>

#include <vector>

#include "app/App.h"
#include "app/AppMain.h"
#include "app/InitializerList.h"
#include "app/Menu.h"
#include "app/StartupDriver.h"
#include "support/EnvironmentOverride.h"
#include "support/FileHelpers.h"
#include "support/RuntimeTest.h"
#include "support/ScratchFolder.h"
#include "toolkit/NSPopoverMBS.h"

namespace {

class StartupTest : public RuntimeTest {
 protected:
  // The name and argv arrays are static, so the pointers handed to RuntimeInit stay valid after
  // this method returns.
  void RunInitializers(std::vector<Initializer> list) {
    static char name[] = "ostrel";
    static char* argv[] = {name, nullptr};
    RuntimeInit(1, argv, nullptr, std::move(list));
    RuntimePerformInitializers();
  }
};

}  // namespace

// Repeat calls hand back the same menu, which holds one visible, empty item with no text or
// shortcut.
TEST_F(StartupTest, MenuAccessorMakesOneMenuBarWithItsSingleEmptyMenu) {
  RunInitializers(InitializerList());
  Ref<class Menu> first = Menu();
  EXPECT_EQ(first, Menu());
  ASSERT_EQ(first->Count(), 1);
  Ref<MenuItem> item = first->Item(0);
  EXPECT_EQ(item->Name(), "UntitledMenu3");
  EXPECT_EQ(item->Text(), "");
  EXPECT_EQ(item->Shortcut(), "");
  EXPECT_TRUE(item->Visible());
  EXPECT_FALSE(item->AutoEnabled());
  EXPECT_EQ(item->Count(), 0);
  EXPECT_EQ(first->ClassName(), "Menu.Menu");
}

TEST_F(StartupTest, EarlyStartupRegistersTheApplicationWithVersionAndMenuBar) {
  RunInitializers(InitializerList());
  EarlyStartup();
  Ref<Ostrel> app = App();
  ASSERT_FALSE(app.IsNil());
  EXPECT_EQ(app, GetAppObject());
  // ShortVersion "0.9" splits into major 0, minor 9 and bug 0.
  EXPECT_EQ(app->ShortVersion, "0.9");
  EXPECT_EQ(app->MajorVersion, 0);
  EXPECT_EQ(app->MinorVersion, 9);
  EXPECT_EQ(app->BugVersion, 0);
  EXPECT_EQ(app->NonReleaseVersion, 0);
  EXPECT_EQ(app->StageCode, 0);
  EXPECT_EQ(app->LongVersion, "");
  EXPECT_EQ(app->PackageInfo, "");
  EXPECT_EQ(app->MenuBar(), Menu());
  EXPECT_TRUE(Application::SupportsHiDPI());
  EXPECT_TRUE(PluginsBound());
  // The single argument given by RunInitializers comes back unchanged.
  EXPECT_EQ(RuntimeArguments(), std::vector<std::string>{"ostrel"});
}

// Built directly without running initialisers: every reference is nil, every number 0 and both
// flags empty.
TEST_F(StartupTest, NewApplicationObjectHasEveryFieldAtItsStartValue) {
  Ostrel app;
  EXPECT_TRUE(app.m.IsNil());
  EXPECT_TRUE(app.s.IsNil());
  EXPECT_TRUE(app.DisplayMenu.IsNil());
  EXPECT_TRUE(app.QuitMenu.IsNil());
  EXPECT_TRUE(app.myslider.IsNil());
  EXPECT_TRUE(app.myview.IsNil());
  EXPECT_TRUE(app.mylabel.IsNil());
  EXPECT_TRUE(app.maxGPUvalues.IsNil());
  for (int64_t value : {app.gpu_count, app.maxTemp, app.maxGPUCLK, app.gputemp, app.gpuclk,
                        app.maxGpuvramused, app.gpuvramused}) {
    EXPECT_EQ(value, 0);
  }
  EXPECT_EQ(app.Enc_load, "");
  EXPECT_EQ(app.dec_load, "");
}

TEST_F(StartupTest, ApplicationImplementsOpenAndCloseOnly) {
  RunInitializers(InitializerList());
  Ostrel app;
  EXPECT_TRUE(app.IsEventImplemented("Open"));
  EXPECT_TRUE(app.IsEventImplemented("Close"));
  for (const char* other : {"UnhandledException", "CancelClose", "Activate", "NewDocument"}) {
    EXPECT_FALSE(app.IsEventImplemented(other)) << other;
  }
}

// Without the framework's MenuItem class the menu bar cannot be built: the
// failure must leave no application object and run no event loop, while the
// finalisers still run and the exit status comes back.
TEST_F(StartupTest, FailureWhileBuildingTheMenuBarRegistersNothingAndRunsNoLoop) {
  std::vector<Initializer> list = InitializerList();
  // Dropping the MenuItem class initialiser makes building the menu bar fail inside Main.
  std::erase_if(list, [](const Initializer& entry) { return entry.name == "MenuItem.__ctblinit"; });
  RunInitializers(list);
  bool loopRan = false;
  // The idle handler also requests a quit, so if the loop ran after all the test would end rather
  // than hang.
  RuntimeEventLoop().SetIdle([&] {
    loopRan = true;
    RuntimeRequestQuit(0);
  });
  bool finalized = false;
  RuntimeAddFinalizer([&] { finalized = true; });
  Main();
  EXPECT_TRUE(GetAppObject().IsNil());
  EXPECT_FALSE(loopRan);
  EXPECT_EQ(screen->opened, 0);
  ASSERT_EQ(screen->reports.size(), 1u);
  EXPECT_EQ(screen->reports[0].className, "RuntimeException");
  RuntimePerformFinalizers();
  EXPECT_TRUE(finalized);
  // The failure gives exit status 1 even though no event loop ran.
  EXPECT_EQ(RuntimeExit(), 1);
  // A later request starts the menu bar afresh rather than giving a half-built one.
  RunInitializers(InitializerList());
  EXPECT_EQ(Menu()->Count(), 1);
}

// The chain with Open ending at its system check: the loop still runs, the
// quit still delivers Close, and the exit status comes back from the entry.
TEST_F(StartupTest, WholeChainRunsFromEntryToExitStatus) {
  ScratchFolder config;
  // Points the configuration folder at the scratch folder, so Close's save lands there and nowhere
  // else.
  EnvironmentOverride configHome("XDG_CONFIG_HOME", config.Path().c_str());
  // With popovers unavailable, Open stops at its system check after showing the update message; it
  // is switched back on afterwards for later tests.
  NSPopoverMBS::SetAvailable(false);
  int idleRounds = 0;
  // Quitting on the first idle round makes exactly one round run.
  RuntimeEventLoop().SetIdle([&] {
    ++idleRounds;
    RuntimeRequestQuit(0);
  });
  static char name[] = "ostrel";
  static char* argv[] = {name, nullptr};
  EXPECT_EQ(AppMain(1, argv, nullptr), 0);
  NSPopoverMBS::SetAvailable(true);
  EXPECT_EQ(idleRounds, 1);
  EXPECT_EQ(screen->messages, std::vector<std::string>{"Please update to Mac OS X 10.7 (Lion)"});
  EXPECT_EQ(screen->opened, 1);
  EXPECT_EQ(screen->closed, 1);
  EXPECT_TRUE(screen->reports.empty());
  // Close's save writes an empty Settings value, because Open stopped before any slider value was
  // set.
  EXPECT_EQ(ReadFileBytes(config / "Save State with Preferences File.pref"), "Settings=\n");
}
