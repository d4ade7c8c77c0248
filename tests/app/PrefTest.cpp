#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "app/InitializerList.h"
#include "app/Pref.h"
#include "framework/IOException.h"
#include "support/ChildProcess.h"
#include "support/EnvironmentOverride.h"
#include "support/FileHelpers.h"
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
  void WritePrefFile(const std::string& bytes) const {
    std::filesystem::create_directories(Folder());
    WriteFileBytes(File(), bytes);
  }

  ScratchFolder scratch;
  EnvironmentOverride configHome{"XDG_CONFIG_HOME", (scratch / "config").c_str()};
};

TEST_F(PrefTest, FirstStartFindsNothingAndTheFirstSaveCreatesTheFolderAndFile) {
  Pref::load();
  EXPECT_EQ(Pref::Settings, "");
  EXPECT_FALSE(std::filesystem::exists(Folder())) << "reading makes nothing";
  Pref::Settings = "2500";
  Pref::save();
  EXPECT_EQ(ReadFileBytes(File()), "Settings=2500\n");
  EXPECT_EQ(PermissionBits(Folder()), 0700u);
  EXPECT_EQ(PermissionBits(File()), 0600u);
}

TEST_F(PrefTest, EmptySettingsSavesTheKeyAlone) {
  Pref::save();
  EXPECT_EQ(ReadFileBytes(File()), "Settings=\n");
}

TEST_F(PrefTest, EverySaveReplacesTheOneLine) {
  for (const char* value : {"2500", "700", "10000", "", "1200"}) {
    Pref::Settings = value;
    Pref::save();
  }
  EXPECT_EQ(ReadFileBytes(File()), "Settings=1200\n");
  EXPECT_EQ(FolderEntries(Folder()), Names{kFileName});
  EXPECT_EQ(Pref::Settings, "1200") << "saving leaves the text alone";
}

struct LoadCase {
  const char* what;
  std::string content;
  std::string expected;  // kUnchanged: the text before load stays
};

void PrintTo(const LoadCase& c, std::ostream* out) { *out << c.what; }

const std::string kUnchanged = "before load";

class PrefLoadTest : public PrefTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(PrefLoadTest, TakesTheValueOfTheLastSettingsLine) {
  const LoadCase& c = GetParam();
  WritePrefFile(c.content);
  Pref::Settings = kUnchanged;
  Pref::load();
  EXPECT_EQ(Pref::Settings, c.expected) << PrintableText(Pref::Settings);
}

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
  WritePrefFile("Other=1\nSettings= 15=00 \r\n");
  Pref::load();
  Pref::save();
  EXPECT_EQ(ReadFileBytes(File()), "Settings= 15=00 \n");
}

TEST_F(PrefTest, NulAndReplacedBytesAreWrittenBackAsRead) {
  WritePrefFile("Settings=\xFF\0x\n"s);
  Pref::load();
  Pref::save();
  EXPECT_EQ(ReadFileBytes(File()), "Settings=\xEF\xBF\xBD\0x\n"s);
}

TEST_F(PrefTest, FileThatIsAFolderIsPassedOverAndLeftAsItIs) {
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
  WriteFileBytes(Folder(), "not a folder");
  Pref::Settings = "2500";
  Pref::load();
  Pref::save();
  EXPECT_EQ(Pref::Settings, "2500");
  EXPECT_EQ(ReadFileBytes(Folder()), "not a folder");
}

TEST_F(PrefTest, ReadOnlyFolderIsPassedOverForAnOrdinaryUser) {
  if (geteuid() == 0) GTEST_SKIP() << "permissions do not stop root";
  WritePrefFile("Settings=800\n");
  ASSERT_EQ(chmod(Folder().c_str(), 0500), 0);
  Pref::Settings = "2500";
  Pref::save();
  ASSERT_EQ(chmod(Folder().c_str(), 0700), 0);
  EXPECT_EQ(ReadFileBytes(File()), "Settings=800\n");
  EXPECT_EQ(FolderEntries(Folder()), Names{kFileName});
}

TEST_F(PrefTest, WriteErrorRaisesIOExceptionAndKeepsTheOldFile) {
  WritePrefFile("Settings=800\n");
  // A cap on file size fails the write part way, as a full disk does.
  const int outcome = ExitCodeInChild([] {
    LimitFileSizeTo(4);
    Pref::Settings = "2500";
    try {
      Pref::save();
    } catch (const IOException&) {
      return 0;
    }
    return 1;
  });
  EXPECT_EQ(outcome, 0) << "IOException expected";
  EXPECT_EQ(ReadFileBytes(File()), "Settings=800\n");
  EXPECT_EQ(FolderEntries(Folder()), Names{kFileName});
}

// The preferences file as a link to a file whose reading fails: this
// process's memory, unmapped at offset 0, answers EIO.
TEST_F(PrefTest, ReadErrorRaisesIOExceptionThatReachesTheUnhandledExceptionHandling) {
  if (access("/proc/self/mem", R_OK) != 0) GTEST_SKIP() << "no /proc/self/mem";
  std::filesystem::create_directories(Folder());
  ASSERT_EQ(symlink("/proc/self/mem", File().c_str()), 0);
  Pref::Settings = "2500";
  EXPECT_THROW(Pref::load(), IOException);
  EXPECT_EQ(Pref::Settings, "2500");
  RuntimeDeliverEvent([] { Pref::load(); });
  ASSERT_EQ(screen->reports.size(), 1u);
  EXPECT_EQ(screen->reports[0].className, "IOException");
  EXPECT_EQ(RuntimeExit(), 1);
}

TEST_F(PrefTest, WithoutAnAbsoluteXdgConfigHomeTheFileGoesToHomeDotConfig) {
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
  Pref::SettingsInit();
  EXPECT_EQ(Pref::Settings, "");
}

}  // namespace
