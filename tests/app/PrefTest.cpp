/*
 * Tests Pref::load and Pref::save on their own, with XDG_CONFIG_HOME pointing at a "config" folder
 * in a scratch folder. The cases cover the file's line format, which Settings line wins, writing
 * the text back as it was read, the 0700 and 0600 permissions, links, folders and files in the
 * wrong place, read-only folders, failed reads and writes, and the HOME fallback. Settings is
 * static state shared by every test, so the fixture empties it before and after each one. Cases
 * that need another user or a file-size cap run in a child process.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "app/InitializerList.h"
#include "app/Pref.h"
#include "support/ChildProcess.h"
#include "support/EnvironmentOverride.h"
#include "support/FileHelpers.h"
#include "support/Nobody.h"
#include "support/PrintableText.h"
#include "support/RuntimeTest.h"
#include "support/ScratchFolder.h"

using namespace std::string_literals;

namespace {

using Names = std::vector<std::string>;

const std::string kFileName = "Save State with Preferences File.pref";

// The preferences folder is "config" inside a scratch folder, not there yet.
class PrefTest : public RuntimeTest {
 protected:
  // Settings is static, so it is emptied on both sides of each test and no test sees another's
  // value.
  void SetUp() override {
    RuntimeTest::SetUp();
    Pref::Settings = "";
  }
  void TearDown() override {
    Pref::Settings = "";
    RuntimeTest::TearDown();
  }
  std::string Folder() const { return scratch / "config"; }
  std::string File() const { return Folder() + "/" + kFileName; }
  // The folder is made first because every test starts without it.
  void WritePrefFile(const std::string& bytes) const {
    std::filesystem::create_directories(Folder());
    WriteFileBytes(File(), bytes);
  }

  ScratchFolder scratch;
  // Members are built in declaration order, so scratch exists before its path is put into
  // XDG_CONFIG_HOME.
  EnvironmentOverride configHome{"XDG_CONFIG_HOME", (scratch / "config").c_str()};
};

TEST_F(PrefTest, FirstStartFindsNothingAndTheFirstSaveCreatesTheFolderAndFile) {
  Pref::load();
  EXPECT_EQ(Pref::Settings, "");
  // Loading never creates the folder or the file.
  EXPECT_FALSE(std::filesystem::exists(Folder())) << "reading makes nothing";
  Pref::Settings = "2500";
  Pref::save();
  EXPECT_EQ(ReadFileBytes(File()), "Settings=2500\n");
  // The save makes the folder 0700 and the file 0600.
  EXPECT_EQ(PermissionBits(Folder()), 0700u);
  EXPECT_EQ(PermissionBits(File()), 0600u);
}

TEST_F(PrefTest, EmptySettingsSavesTheKeyAlone) {
  // SetUp left Settings empty, so only the key and the line end are written.
  Pref::save();
  EXPECT_EQ(ReadFileBytes(File()), "Settings=\n");
}

TEST_F(PrefTest, EverySaveReplacesTheOneLine) {
  for (const char* value : {"2500", "700", "10000", "", "1200"}) {
    Pref::Settings = value;
    Pref::save();
  }
  EXPECT_EQ(ReadFileBytes(File()), "Settings=1200\n");
  // Each save replaces the one file, and no temporary file is left in the folder.
  EXPECT_EQ(FolderEntries(Folder()), Names{kFileName});
  EXPECT_EQ(Pref::Settings, "1200") << "saving leaves the text alone";
}

struct LoadCase {
  const char* what;
  std::string content;
  std::string expected;  // kUnchanged: the text before load stays
};

// gtest prints each case by its what text.
void PrintTo(const LoadCase& c, std::ostream* out) { *out << c.what; }

// Set just before load, so a case that finds no Settings line leaves this text standing.
const std::string kUnchanged = "before load";

class PrefLoadTest : public PrefTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(PrefLoadTest, TakesTheValueOfTheLastSettingsLine) {
  const LoadCase& c = GetParam();
  WritePrefFile(c.content);
  Pref::Settings = kUnchanged;
  Pref::load();
  EXPECT_EQ(Pref::Settings, c.expected) << PrintableText(Pref::Settings);
}

// The key must be exactly "Settings" at the start of a line, in that letter case. The value is
// everything after the first equals sign up to "\n", "\r\n" or "\r". The last matching line wins,
// and other lines are skipped. Each byte that is not valid UTF-8 becomes the same three-byte
// sequence, and a NUL stays; the s suffix keeps the NUL inside the literal.
INSTANTIATE_TEST_SUITE_P(
    Cases, PrefLoadTest,
    ::testing::Values(
        LoadCase{"one line", "Settings=2500\n", "2500"},
        LoadCase{"last of two wins", "Settings=800\nSettings=1200\n", "1200"},
        LoadCase{"empty last wins", "Settings=800\nSettings=\n", ""},
        LoadCase{"empty value", "Settings=\n", ""},
        LoadCase{"further equals sign", "Settings=a=b=\n", "a=b="},
        LoadCase{"blanks in the value", "Settings=  1500 \n", "  1500 "},
        LoadCase{"letters", "Settings=fast\n", "fast"},
        LoadCase{"among other lines", "Other=1\nSettings=700\nX=2\nplain\n", "700"},
        LoadCase{"no line end", "Settings=600", "600"},
        LoadCase{"crlf", "Settings=900\r\nOther=1\r\n", "900"},
        LoadCase{"cr", "Settings=900\rSettings=950\r", "950"},
        LoadCase{"empty file", "", kUnchanged},
        LoadCase{"no equals sign anywhere", "Settings\n1000\n\n", kUnchanged},
        LoadCase{"empty key", "=1000\n", kUnchanged},
        LoadCase{"another key", "Interval=1000\n", kUnchanged},
        LoadCase{"blank before the key", " Settings=1000\n", kUnchanged},
        LoadCase{"blank after the key", "Settings =1000\n", kUnchanged},
        LoadCase{"key in other letter case", "settings=1000\nSETTINGS=1\n", kUnchanged},
        LoadCase{"skipped lines after", "Settings=1000\n=5\nSettings\n Settings=7\n", "1000"},
        LoadCase{"bytes that are not UTF-8",
                 "Settings=\xFF"
                 "12\xC3\n",
                 "\xEF\xBF\xBD"
                 "12\xEF\xBF\xBD"},
        LoadCase{"latin-1 key does not match", "S\xE9ttings=1\n", kUnchanged},
        LoadCase{"NUL is kept", "Settings=1\0 2\n"s, "1\0 2"s}));

TEST_F(PrefTest, ValueIsWrittenBackAsItWasRead) {
  // The blanks and the inner equals sign come back unchanged, the "\r\n" is saved as "\n", and the
  // Other line is dropped.
  WritePrefFile("Other=1\nSettings= 15=00 \r\n");
  Pref::load();
  Pref::save();
  EXPECT_EQ(ReadFileBytes(File()), "Settings= 15=00 \n");
}

TEST_F(PrefTest, NulAndReplacedBytesAreWrittenBackAsRead) {
  // The s suffix keeps the NUL inside the string, so it reaches the file.
  WritePrefFile("Settings=\xFF\0x\n"s);
  Pref::load();
  Pref::save();
  EXPECT_EQ(ReadFileBytes(File()), "Settings=\xEF\xBF\xBD\0x\n"s);
}

TEST_F(PrefTest, FileThatIsAFolderIsPassedOverAndLeftAsItIs) {
  // Here the file's path is a folder: load leaves the text alone, and save neither replaces the
  // folder nor leaves a temporary file.
  ASSERT_TRUE(std::filesystem::create_directories(File()));
  WriteFileBytes(File() + "/inside", "kept");
  Pref::Settings = "2500";
  Pref::load();
  EXPECT_EQ(Pref::Settings, "2500");
  Pref::save();
  EXPECT_EQ(FolderEntries(Folder()), Names{kFileName}) << "no temporary file left";
  EXPECT_EQ(ReadFileBytes(File() + "/inside"), "kept");
}

TEST_F(PrefTest, FolderThatIsAFileIsPassedOverAndLeftAsItIs) {
  // Here the folder's path is a plain file: both calls pass it over, and its bytes stay.
  WriteFileBytes(Folder(), "not a folder");
  Pref::Settings = "2500";
  Pref::load();
  Pref::save();
  EXPECT_EQ(Pref::Settings, "2500");
  EXPECT_EQ(ReadFileBytes(Folder()), "not a folder");
}

// Root with a preferences folder that another user may write to (sudo -E
// keeps XDG_CONFIG_HOME): that user's link at the file leads nowhere, while a
// link of root's own leads to its target, as a user's own links always do.
TEST_F(PrefTest, OnlyALinkOfTheUsersOwnIsReadAndWrittenThrough) {
  // Only root can give the link to another user.
  if (!CanBecomeNobody()) GTEST_SKIP() << "only root can make a link of another user";
  ScratchFolder elsewhere;
  const std::string target = elsewhere / "script";
  WriteFileBytes(target, "Settings=666\n");
  // An executable target shows whether a save would rewrite it or change its mode.
  ASSERT_EQ(chmod(target.c_str(), 0755), 0);
  std::filesystem::create_directories(Folder());
  ASSERT_EQ(symlink(target.c_str(), File().c_str()), 0);
  // Giving the scratch tree to nobody makes the link another user's.
  GiveToNobody(scratch.Path());

  Pref::Settings = "2500";
  Pref::load();
  EXPECT_EQ(Pref::Settings, "2500");
  Pref::save();
  // The link is neither read nor written through: the target keeps its text and its 0755 mode, and
  // the link stays a link.
  EXPECT_EQ(ReadFileBytes(target), "Settings=666\n");
  EXPECT_EQ(PermissionBits(target), 0755u);
  EXPECT_EQ(FolderEntries(Folder()), Names{kFileName});
  EXPECT_TRUE(std::filesystem::is_symlink(File()));

  // Once the link is root's own, load reads 666 through it and save rewrites the target, while the
  // link itself remains.
  ASSERT_EQ(lchown(File().c_str(), geteuid(), getegid()), 0);
  Pref::load();
  EXPECT_EQ(Pref::Settings, "666");
  Pref::Settings = "2500";
  Pref::save();
  EXPECT_EQ(ReadFileBytes(target), "Settings=2500\n");
  EXPECT_TRUE(std::filesystem::is_symlink(File()));
}

// A folder the user may not write to: a file they may write is rewritten in
// place, one they may not is passed over.
TEST_F(PrefTest, ReadOnlyFolderRewritesAWritableFileAndPassesOverAReadOnlyOne) {
  WritePrefFile("Settings=800\n");
  GiveToNobody(scratch.Path());
  // Runs the save as nobody in a child process; the child's status is the runtime exit status
  // after the save.
  const auto saveAsNobody = [] {
    return ExitCodeAsNobody([] {
      Pref::Settings = "2500";
      Pref::save();
      return RuntimeExit();
    });
  };
  // In a read-only folder a file of mode 0400 is passed over: the status is 0 and the old text
  // stays.
  ASSERT_EQ(chmod(Folder().c_str(), 0500), 0);
  ASSERT_EQ(chmod(File().c_str(), 0400), 0);
  EXPECT_EQ(saveAsNobody(), 0);
  EXPECT_EQ(ReadFileBytes(File()), "Settings=800\n");
  // With the file at 0600 the save rewrites it in place, since no new file can be made in the
  // folder.
  ASSERT_EQ(chmod(File().c_str(), 0600), 0);
  EXPECT_EQ(saveAsNobody(), 0);
  EXPECT_EQ(ReadFileBytes(File()), "Settings=2500\n");
  // Write permission comes back before the listing, which shows no temporary file.
  ASSERT_EQ(chmod(Folder().c_str(), 0700), 0);
  EXPECT_EQ(FolderEntries(Folder()), Names{kFileName});
}

// A failed save returns normally, keeps the old file whole and is told once,
// naming the file and the reason; the run's status follows the last save.
TEST_F(PrefTest, WriteErrorIsToldOnceAndTheStatusFollowsTheLastSave) {
  WritePrefFile("Settings=800\n");
  // A cap on file size fails the write part way, as a full disk does.
  const int outcome = ExitCodeInChild([this] {
    // A 4-byte cap makes the write of "Settings=2500\n" fail part way.
    LimitFileSizeTo(4);
    Pref::Settings = "2500";
    Pref::save();
    // A second failing save adds no second message.
    Pref::save();
    if (screen->problems !=
        Names{"Could not save the interval in \"" + File() + "\": File too large"}) {
      return 10;
    }
    if (RuntimeExit() != 1) return 11;
    if (ReadFileBytes(File()) != "Settings=800\n" || FolderEntries(Folder()) != Names{kFileName})
      return 12;
    // After the cap is lifted the next save succeeds, and the status goes back to 0 while the one
    // message stays.
    LiftFileSizeLimit();
    Pref::save();
    if (ReadFileBytes(File()) != "Settings=2500\n") return 13;
    if (RuntimeExit() != 0 || screen->problems.size() != 1) return 14;
    return 0;
  });
  EXPECT_EQ(outcome, 0) << "10 told, 11 status after the failures, 12 old file, 13 later save, "
                           "14 status after it";
}

// The preferences file as a link to a file whose reading fails: this
// process's memory, unmapped at offset 0, answers EIO. The load returns
// normally with the text as it was and tells of it once.
TEST_F(PrefTest, ReadErrorIsToldOnceAndLeavesTheTextAsItWas) {
  // Skips where /proc/self/mem cannot be read.
  if (access("/proc/self/mem", R_OK) != 0) GTEST_SKIP() << "no /proc/self/mem";
  std::filesystem::create_directories(Folder());
  ASSERT_EQ(symlink("/proc/self/mem", File().c_str()), 0);
  Pref::Settings = "2500";
  Pref::load();
  // A second failing load adds no second message.
  Pref::load();
  EXPECT_EQ(Pref::Settings, "2500");
  EXPECT_EQ(screen->problems,
            Names{"Could not read the interval from \"" + File() + "\": Input/output error"});
  EXPECT_TRUE(screen->reports.empty());
  EXPECT_EQ(RuntimeExit(), 0) << "only a failed save sets the status";
}

TEST_F(PrefTest, WithoutAnAbsoluteXdgConfigHomeTheFileGoesToHomeDotConfig) {
  // The three cases are XDG_CONFIG_HOME unset, empty and relative; each falls back to
  // HOME/.config, which is created with mode 0700.
  for (const char* configHome : {static_cast<const char*>(nullptr), "", "relative/config"}) {
    ScratchFolder home;
    EnvironmentOverride homeOverride("HOME", home.Path().c_str());
    EnvironmentOverride configOverride("XDG_CONFIG_HOME", configHome);
    Pref::Settings = "1500";
    Pref::save();
    EXPECT_EQ(ReadFileBytes(home / ".config/" + kFileName), "Settings=1500\n");
    EXPECT_EQ(PermissionBits(home / ".config"), 0700u);
    Pref::Settings = "";
    Pref::load();
    EXPECT_EQ(Pref::Settings, "1500");
  }
}

TEST_F(PrefTest, InitialiserEmptiesTheText) {
  Pref::Settings = "2500";
  // The module initialiser run from the program's initializer list.
  Pref::SettingsInit();
  EXPECT_EQ(Pref::Settings, "");
}

}  // namespace
