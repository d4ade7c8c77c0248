// The whole program in process with a preferences folder that refuses the
// save: read-only, or on a file system that is full. Either way the old
// file stays whole and nothing is left beside it.

#include <gtest/gtest.h>
#include <pwd.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/MyNSSliderMBS.h"
#include "framework/SpecialFolder.h"
#include "framework/Timer.h"
#include "sampler/Window1.h"
#include "support/ChildProcess.h"
#include "support/FileHelpers.h"
#include "support/Nobody.h"
#include "support/ProgramScenario.h"
#include "toolkit/NSTextViewMBS.h"

namespace {

const std::string kFileName = "Save State with Preferences File.pref";
constexpr int kSkip = 77;

class PreferencesFaultTest : public ProgramScenario {
 protected:
  std::vector<std::string> Entries() const { return FolderEntries(config->Path()); }
};

TEST_F(PreferencesFaultTest, ReadOnlyFolderPassesTheSavesOverAndTheRunEndsWithZero) {
  SavePreferences("Settings=800\n");
  GiveToNobody(config->Path());
  ASSERT_EQ(chmod(config->Path().c_str(), 0500), 0);
  const int outcome = ExitCodeAsNobody([this] {
    Start();
    Ref<Ostrel> app = App();
    if (app->myslider->intValue() != 800) return 10;
    StatusBar::Shared().MoveSlider(app->myslider, 2500);
    if (app->mylabel->text != "2500 mS") return 11;
    if (Window1()->Timer1()->Period() != 2500) return 12;  // the action went on past the save
    StatusBar::Shared().Choose(app->QuitMenu);
    Finish();
    if (!screen->reports.empty()) return 13;
    if (RuntimeExit() != 0) return 14;
    return 0;
  });
  ASSERT_EQ(chmod(config->Path().c_str(), 0700), 0);
  EXPECT_EQ(outcome, 0) << "10 slider, 11 label, 12 period, 13 report, 14 status";
  EXPECT_EQ(PreferencesFile(), "Settings=800\n");
  EXPECT_EQ(Entries(), std::vector<std::string>{kFileName});
}

// A user id that the password database does not know.
uid_t UserIdWithoutPasswordEntry() {
  uid_t id = 40000;
  while (getpwuid(id) != nullptr) ++id;
  return id;
}

// No XDG_CONFIG_HOME, no HOME and a user id without a password entry, as in
// many containers: there is no preferences folder, the load and the saves
// pass over it, and the readout runs.
TEST_F(PreferencesFaultTest, WithoutAPreferencesFolderTheReadoutRunsAndTheSavesPassOver) {
  if (!CanBecomeNobody()) GTEST_SKIP() << "only root can take a user id without a password entry";
  const uid_t stranger = UserIdWithoutPasswordEntry();
  const int outcome = ExitCodeAsUser({stranger, stranger}, [this] {
    unsetenv("XDG_CONFIG_HOME");
    unsetenv("HOME");
    if (!SpecialFolder::Preferences().IsNil()) return 9;
    Start();
    Ref<Ostrel> app = App();
    if (app->myslider->intValue() != 1000 || titles.size() != 1) return 10;
    StatusBar::Shared().MoveSlider(app->myslider, 2500);
    clock->advance(2500);
    if (titles.size() != 2) return 11;
    StatusBar::Shared().Choose(app->QuitMenu);
    Finish();
    if (!screen->reports.empty()) return 12;
    if (RuntimeExit() != 0) return 13;
    return 0;
  });
  EXPECT_EQ(outcome, 0) << "9 a folder after all, 10 open, 11 tick at the new period, "
                           "12 report, 13 status";
}

// Mounts a small tmpfs over the folder in a mount namespace of this process
// alone and fills it; false when no namespace can be had here.
bool MountFullTmpfsOver(const std::string& folder, const std::string& oldContent) {
  int flags = CLONE_NEWNS;
  if (geteuid() != 0) flags |= CLONE_NEWUSER;
  if (unshare(flags) != 0) return false;
  if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return false;
  if (mount("ostrel-full", folder.c_str(), "tmpfs", 0, "size=64k") != 0) return false;
  WriteFileBytes(folder + "/" + kFileName, oldContent);
  std::FILE* filler = std::fopen((folder + "/filler").c_str(), "wb");
  if (filler == nullptr) return false;
  const std::string block(4096, 'x');
  while (std::fwrite(block.data(), 1, block.size(), filler) == block.size()) {
  }
  std::fclose(filler);
  return true;
}

// A full disk fails the save with IOException: the framework reports it and
// ends the run with status 1 after Close (whose save fails the same way);
// the slider's action stops at the save, so the period stays.
TEST_F(PreferencesFaultTest, FullFileSystemKeepsTheOldFileWholeAndEndsTheRunWithOne) {
  const std::string folder = config->Path();
  const int outcome = ExitCodeInChild([&]() -> int {
    if (!MountFullTmpfsOver(folder, "Settings=800\n")) return kSkip;
    Start();
    Ref<Ostrel> app = App();
    if (app->myslider->intValue() != 800) return 10;
    StatusBar::Shared().MoveSlider(app->myslider, 2500);
    if (app->mylabel->text != "2500 mS") return 11;
    if (Window1()->Timer1()->Period() != 2000) return 12;
    if (screen->reports.size() != 1 || screen->reports[0].className != "IOException") return 13;
    Finish();
    if (screen->reports.size() != 2) return 14;
    if (RuntimeExit() != 1) return 15;
    if (PreferencesFile() != "Settings=800\n") return 16;
    if (Entries() != std::vector<std::string>{kFileName, "filler"}) return 17;
    return 0;
  });
  if (outcome == kSkip) GTEST_SKIP() << "no mount namespace here";
  EXPECT_EQ(outcome, 0) << "10 slider, 11 label, 12 period, 13 report, 14 Close's report, "
                           "15 status, 16 old file, 17 leftovers";
}

}  // namespace
