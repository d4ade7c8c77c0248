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
  ASSERT_EQ(chmod((*config / kFileName).c_str(), 0400), 0);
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

bool WriteProcFile(const std::string& path, const std::string& text) {
  std::FILE* file = std::fopen(path.c_str(), "w");
  if (file == nullptr) return false;
  const bool written = std::fputs(text.c_str(), file) >= 0;
  return std::fclose(file) == 0 && written;
}

// A mount namespace of this process alone; an ordinary user gets one inside
// a user namespace of their own, where they are root.
bool EnterMountNamespace() {
  if (geteuid() == 0) return unshare(CLONE_NEWNS) == 0;
  const std::string uid = std::to_string(geteuid());
  const std::string gid = std::to_string(getegid());
  return unshare(CLONE_NEWNS | CLONE_NEWUSER) == 0 &&
         WriteProcFile("/proc/self/setgroups", "deny") &&
         WriteProcFile("/proc/self/uid_map", "0 " + uid + " 1") &&
         WriteProcFile("/proc/self/gid_map", "0 " + gid + " 1");
}

// Mounts a small tmpfs with the options over the folder, in a mount
// namespace of this process alone, and writes the old file into it; false
// when no namespace can be had here.
bool MountTmpfsOver(const std::string& folder, const char* options, const std::string& oldContent) {
  if (!EnterMountNamespace()) return false;
  if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return false;
  if (mount("ostrel-full", folder.c_str(), "tmpfs", 0, options) != 0) return false;
  WriteFileBytes(folder + "/" + kFileName, oldContent);
  return ReadFileBytes(folder + "/" + kFileName) == oldContent;
}

// The same, filled up.
bool MountFullTmpfsOver(const std::string& folder, const std::string& oldContent) {
  if (!MountTmpfsOver(folder, "size=64k", oldContent)) return false;
  std::FILE* filler = std::fopen((folder + "/filler").c_str(), "wb");
  if (filler == nullptr) return false;
  const std::string block(4096, 'x');
  while (std::fwrite(block.data(), 1, block.size(), filler) == block.size()) {
  }
  std::fclose(filler);
  return true;
}

// A full disk fails every save: the slider's action goes on past it, the old
// file stays whole with nothing left beside it, the user is told once, and
// the run ends with status 1 after Quit and Close.
TEST_F(PreferencesFaultTest, FullFileSystemKeepsTheOldFileWholeAndEndsTheRunWithOne) {
  const std::string folder = config->Path();
  const int outcome = ExitCodeInChild([&]() -> int {
    if (!MountFullTmpfsOver(folder, "Settings=800\n")) return kSkip;
    Start();
    Ref<Ostrel> app = App();
    if (app->myslider->intValue() != 800) return 10;
    StatusBar::Shared().MoveSlider(app->myslider, 2500);
    if (app->mylabel->text != "2500 mS") return 11;
    if (Window1()->Timer1()->Period() != 2500) return 12;
    const std::string told = "Could not save the interval in \"" + folder + "/" + kFileName +
                             "\": No space left on device";
    if (screen->problems != std::vector<std::string>{told}) return 13;
    StatusBar::Shared().Choose(app->QuitMenu);
    Finish();
    if (!screen->reports.empty() || screen->problems.size() != 1) return 14;
    if (RuntimeExit() != 1) return 15;
    if (PreferencesFile() != "Settings=800\n") return 16;
    if (Entries() != std::vector<std::string>{kFileName, "filler"}) return 17;
    return 0;
  });
  if (outcome == kSkip) GTEST_SKIP() << "no mount namespace here";
  EXPECT_EQ(outcome, 0) << "10 slider, 11 label, 12 period, 13 told, 14 told again, "
                           "15 status, 16 old file, 17 leftovers";
}

// A file system with no inode left fails the save before it writes: the
// temporary file cannot be made. That is told as a full disk is.
TEST_F(PreferencesFaultTest, FileSystemWithoutFreeInodesIsToldAndEndsTheRunWithOne) {
  const std::string folder = config->Path();
  const int outcome = ExitCodeInChild([&]() -> int {
    // One inode for the folder, one for the file.
    if (!MountTmpfsOver(folder, "nr_inodes=2", "Settings=800\n")) return kSkip;
    Start();
    StatusBar::Shared().MoveSlider(App()->myslider, 2500);
    if (Window1()->Timer1()->Period() != 2500) return 10;
    if (screen->problems !=
        std::vector<std::string>{"Could not save the interval in \"" + folder + "/" + kFileName +
                                 "\": No space left on device"})
      return 11;
    Finish();
    if (RuntimeExit() != 1) return 12;
    if (PreferencesFile() != "Settings=800\n" || Entries() != std::vector<std::string>{kFileName})
      return 13;
    return 0;
  });
  if (outcome == kSkip) GTEST_SKIP() << "no mount namespace here";
  EXPECT_EQ(outcome, 0) << "10 period, 11 told, 12 status, 13 old file";
}

// A preferences file whose reading fails (a link to this process's memory,
// unmapped at offset 0): Open goes on with the default interval, the readout
// runs, and the user is told.
TEST_F(PreferencesFaultTest, ReadErrorAtStartIsToldAndTheReadoutRuns) {
  if (access("/proc/self/mem", R_OK) != 0) GTEST_SKIP() << "no /proc/self/mem";
  ASSERT_EQ(symlink("/proc/self/mem", (*config / kFileName).c_str()), 0);
  Start();
  Ref<Ostrel> app = App();
  EXPECT_EQ(app->mylabel->text, "1000 mS");
  EXPECT_TRUE(Window1()->Timer1()->Enabled());
  clock->advance(2000);
  EXPECT_EQ(titles.size(), 2u);
  EXPECT_TRUE(screen->reports.empty());
  ASSERT_EQ(screen->problems.size(), 1u);
  EXPECT_NE(screen->problems[0].find(*config / kFileName), std::string::npos);
}

}  // namespace
