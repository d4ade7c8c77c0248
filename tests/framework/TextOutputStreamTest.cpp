/*
 * Checks FolderItem::CreateTextFile and the TextOutputStream it gives. Lines go to a dot-named
 * file beside the target, and the target is replaced only when the stream is released or closed.
 * An existing file keeps its owner and mode, a new file gets 0600 and missing folders get 0700. A
 * failure gives Nil at creation, or IOException on a write or Close, and in each case leaves the
 * old file and no temporary file. Some cases run in a child process, one of them through
 * ExitCodeAsNobody, to apply a size limit or permissions outside the test process.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "framework/FolderItem.h"
#include "framework/IOException.h"
#include "framework/TextOutputStream.h"
#include "support/ChildProcess.h"
#include "support/FileHelpers.h"
#include "support/Nobody.h"
#include "support/ScratchFolder.h"

namespace {

using Names = std::vector<std::string>;

class CreateTextFileTest : public ::testing::Test {
 protected:
  // Every test starts with a target holding "old\n", so a replacement that did not happen shows as
  // the old bytes.
  void SetUp() override { WriteFileBytes(Target(), "old\n"); }
  std::string Target() const { return folder / "file.txt"; }
  Ref<TextOutputStream> Create() const { return FolderItem(Target()).CreateTextFile(); }

  ScratchFolder folder;
};

TEST_F(CreateTextFileTest, ReleasePutsTheLinesInPlaceAndTheOldFileStaysWholeUntilThen) {
  Ref<TextOutputStream> stream = Create();
  ASSERT_FALSE(stream.IsNil());
  stream->WriteLine("one");
  stream->WriteLine("two");
  EXPECT_EQ(ReadFileBytes(Target()), "old\n");
  const Names during = FolderEntries(folder.Path());
  ASSERT_EQ(during.size(), 2u);
  // rfind with position 0 checks that the name starts with ".file.txt.". The folder holds just the
  // target and this one extra file.
  EXPECT_EQ(during[0].rfind(".file.txt.", 0), 0u) << "new lines go to a file beside the target";
  EXPECT_EQ(ReadFileBytes(folder / during[0]), "one\ntwo\n");
  // Releasing the last Ref puts the written file in place and leaves no temporary file.
  stream = nullptr;
  EXPECT_EQ(ReadFileBytes(Target()), "one\ntwo\n");
  EXPECT_EQ(FolderEntries(folder.Path()), Names{"file.txt"});
}

TEST_F(CreateTextFileTest, WriteLineAppendsTheDelimiter) {
  Ref<TextOutputStream> stream = Create();
  ASSERT_FALSE(stream.IsNil());
  EXPECT_EQ(stream->Delimiter, "\n");
  stream->Delimiter = "\r\n";
  stream->WriteLine("a");
  stream->WriteLine("");
  stream = nullptr;
  // The empty line still gets its delimiter, so two CRLFs follow the "a".
  EXPECT_EQ(ReadFileBytes(Target()), "a\r\n\r\n");
}

TEST_F(CreateTextFileTest, StreamReleasedUnwrittenLeavesAnEmptyFile) {
  // The returned Ref is a temporary released at the end of this statement, so the empty file is
  // already in place on the next line.
  Create();
  EXPECT_EQ(ReadFileBytes(Target()), "");
  EXPECT_EQ(FolderEntries(folder.Path()), Names{"file.txt"});
}

// Root saving in a user's folder leaves the user's file the user's.
TEST_F(CreateTextFileTest, ExistingFileKeepsItsOwnerAndPermissionsAndANewOneIsPrivate) {
  ASSERT_EQ(chmod(Target().c_str(), 0640), 0);
  GiveToNobody(Target());
  struct stat before;
  ASSERT_EQ(stat(Target().c_str(), &before), 0);
  Create();
  struct stat after;
  ASSERT_EQ(stat(Target().c_str(), &after), 0);
  // A new inode shows that a new file was renamed over the target, yet the owner, group and mode
  // 0640 carry over.
  EXPECT_NE(after.st_ino, before.st_ino) << "replaced, not rewritten";
  EXPECT_EQ(after.st_uid, before.st_uid);
  EXPECT_EQ(after.st_gid, before.st_gid);
  EXPECT_EQ(PermissionBits(Target()), 0640u);
  // A file that did not exist before gets mode 0600.
  FolderItem(folder / "new.txt").CreateTextFile();
  EXPECT_EQ(PermissionBits(folder / "new.txt"), 0600u);
}

TEST_F(CreateTextFileTest, MissingFoldersAreMadePrivate) {
  const std::string file = folder / "a/b/file.txt";
  Ref<TextOutputStream> stream = FolderItem(file).CreateTextFile();
  ASSERT_FALSE(stream.IsNil());
  stream->WriteLine("x");
  stream = nullptr;
  EXPECT_EQ(ReadFileBytes(file), "x\n");
  EXPECT_EQ(PermissionBits(folder / "a"), 0700u);
  EXPECT_EQ(PermissionBits(folder / "a/b"), 0700u);
}

TEST_F(CreateTextFileTest, ALinkThatIsFollowedKeepsLeadingToTheNewContent) {
  ASSERT_EQ(symlink("file.txt", (folder / "link").c_str()), 0);
  // By default the link is followed: the new content reaches file.txt and the link stays a link.
  // The stream is a temporary, released at the end of the statement.
  FolderItem(folder / "link").CreateTextFile()->WriteLine("through");
  EXPECT_TRUE(std::filesystem::is_symlink(folder / "link"));
  EXPECT_EQ(ReadFileBytes(Target()), "through\n");

  // With false the link itself is the target, so it is replaced by a regular file, and file.txt
  // keeps "through".
  FolderItem(folder / "link", false).CreateTextFile()->WriteLine("replaced");
  EXPECT_FALSE(std::filesystem::is_symlink(folder / "link")) << "the link itself was replaced";
  EXPECT_EQ(ReadFileBytes(folder / "link"), "replaced\n");
  EXPECT_EQ(ReadFileBytes(Target()), "through\n");
}

// Each case makes creating "item" fail in a way that holds for root too.
struct UncreatableCase {
  const char* what;
  void (*make)(const ScratchFolder& folder);
  const char* item;
};

void PrintTo(const UncreatableCase& c, std::ostream* out) { *out << c.what; }

class CreateTextFileNilTest : public ::testing::TestWithParam<UncreatableCase> {};

TEST_P(CreateTextFileNilTest, GivesNilAndLeavesEverythingAsItWas) {
  ScratchFolder folder;
  GetParam().make(folder);
  // The snapshot is taken after the setup, so the failed creation must add nothing, not even a
  // temporary file.
  const Names before = FolderEntries(folder.Path());
  EXPECT_TRUE(FolderItem(folder / GetParam().item).CreateTextFile().IsNil()) << GetParam().what;
  EXPECT_EQ(FolderEntries(folder.Path()), before);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CreateTextFileNilTest,
    ::testing::Values(
        UncreatableCase{"the path is a folder",
                        [](const ScratchFolder& f) {
                          EXPECT_EQ(mkdir((f / "item").c_str(), 0700), 0);
                          WriteFileBytes(f / "item/inside", "kept");
                        },
                        "item"},
        UncreatableCase{"the folder is a file",
                        [](const ScratchFolder& f) { WriteFileBytes(f / "folder", "kept"); },
                        "folder/item"},
        UncreatableCase{"a folder above is a file",
                        [](const ScratchFolder& f) { WriteFileBytes(f / "folder", "kept"); },
                        "folder/sub/item"},
        UncreatableCase{
            "the path is a pipe",
            [](const ScratchFolder& f) { EXPECT_EQ(mkfifo((f / "item").c_str(), 0600), 0); },
            "item"},
        UncreatableCase{"links in a loop",
                        [](const ScratchFolder& f) {
                          // item and other point at each other, so the path never resolves.
                          EXPECT_EQ(symlink("other", (f / "item").c_str()), 0);
                          EXPECT_EQ(symlink("item", (f / "other").c_str()), 0);
                        },
                        "item"}));

// What an ordinary user may write: the file, and the folder for the new file
// that replaces it. A folder that refuses the new file leaves a writable file
// to be rewritten in place.
struct ReadOnlyCase {
  const char* what;
  mode_t folderMode;
  mode_t fileMode;
  bool rewritten;
};

void PrintTo(const ReadOnlyCase& c, std::ostream* out) { *out << c.what; }

class CreateTextFileReadOnlyTest : public CreateTextFileTest,
                                   public ::testing::WithParamInterface<ReadOnlyCase> {};

TEST_P(CreateTextFileReadOnlyTest, AnOrdinaryUserWritesWhatTheyMay) {
  const ReadOnlyCase& c = GetParam();
  GiveToNobody(folder.Path());
  struct stat before;
  ASSERT_EQ(stat(Target().c_str(), &before), 0);
  ASSERT_EQ(chmod(Target().c_str(), c.fileMode), 0);
  ASSERT_EQ(chmod(folder.Path().c_str(), c.folderMode), 0);
  // The child returns 0 when it got a stream and wrote to it, and 1 when it got Nil.
  const int outcome = ExitCodeAsNobody([this] {
    Ref<TextOutputStream> stream = Create();
    if (stream.IsNil()) return 1;
    stream->WriteLine("new");
    stream->Close();
    return 0;
  });
  // The folder is made 0700 again before the checks below read and list it.
  ASSERT_EQ(chmod(folder.Path().c_str(), 0700), 0);
  EXPECT_EQ(outcome, c.rewritten ? 0 : 1) << "0 a stream, 1 Nil";
  EXPECT_EQ(ReadFileBytes(Target()), c.rewritten ? "new\n" : "old\n");
  EXPECT_EQ(FolderEntries(folder.Path()), Names{"file.txt"});
  struct stat after;
  ASSERT_EQ(stat(Target().c_str(), &after), 0);
  // In every case the target is the same file afterwards: a read-only file is left alone, and a
  // writable file in a read-only folder is rewritten in place, not replaced.
  EXPECT_EQ(after.st_ino, before.st_ino) << "the same file";
  EXPECT_EQ(PermissionBits(Target()), c.fileMode);
}

// Folder 0500 with file 0600 rules out a new file beside the target, but the file is writable, so
// the outcome is 0 and "new\n". A 0400 file gives Nil in either folder.
INSTANTIATE_TEST_SUITE_P(
    Cases, CreateTextFileReadOnlyTest,
    ::testing::Values(ReadOnlyCase{"read-only file", 0700, 0400, false},
                      ReadOnlyCase{"read-only folder and file", 0500, 0400, false},
                      ReadOnlyCase{"read-only folder, writable file", 0500, 0600, true}));

// Outcomes the child reports through its exit code.
enum ChildOutcome {
  // Success is 0 like an ordinary exit; each other value names the step that went otherwise.
  kRaisedTwice = 0,
  kNoStream = 10,
  kFirstDidNotRaise = 11,
  kSecondDidNotRaise = 12
};

TEST_F(CreateTextFileTest, WriteErrorRaisesIOExceptionAndLeavesTheOldFileAndNoTemporaryFile) {
  // A cap on file size makes the write fail part way, as a full disk does.
  const int outcome = ExitCodeInChild([this] {
    // The cap applies only in the child, so 100 bytes cannot fit and the first write fails part
    // way.
    LimitFileSizeTo(4);
    Ref<TextOutputStream> stream = Create();
    if (stream.IsNil()) return kNoStream;
    try {
      stream->WriteLine(std::string(100, 'x'));
      return kFirstDidNotRaise;
    } catch (const IOException&) {
    }
    try {
      // After one failure, later writes keep raising.
      stream->WriteLine("more");
      return kSecondDidNotRaise;
    } catch (const IOException&) {
    }
    return kRaisedTwice;
  });
  EXPECT_EQ(outcome, kRaisedTwice);
  // Checked in the parent after the child has ended: the target is unchanged and the temporary
  // file is gone.
  EXPECT_EQ(ReadFileBytes(Target()), "old\n");
  EXPECT_EQ(FolderEntries(folder.Path()), Names{"file.txt"});
}

TEST_F(CreateTextFileTest, FailedRenameOnReleaseRemovesTheTemporaryFile) {
  Ref<TextOutputStream> stream = Create();
  ASSERT_FALSE(stream.IsNil());
  stream->WriteLine("new");
  // Something puts a folder where the file was; a file cannot replace it.
  ASSERT_EQ(unlink(Target().c_str()), 0);
  ASSERT_EQ(mkdir(Target().c_str(), 0700), 0);
  // The release must not throw here; its failure shows only in what the folder holds afterwards.
  stream = nullptr;
  EXPECT_TRUE(std::filesystem::is_directory(Target()));
  EXPECT_EQ(FolderEntries(folder.Path()), Names{"file.txt"});
}

// Close does what the release does, and says when it failed.
TEST_F(CreateTextFileTest, CloseThatCannotPutTheFileInPlaceRaisesAndRemovesTheTemporaryFile) {
  Ref<TextOutputStream> stream = Create();
  ASSERT_FALSE(stream.IsNil());
  stream->WriteLine("new");
  ASSERT_EQ(unlink(Target().c_str()), 0);
  ASSERT_EQ(mkdir(Target().c_str(), 0700), 0);
  // Close raises where the release stayed silent, and it still removes the temporary file.
  EXPECT_THROW(stream->Close(), IOException);
  EXPECT_EQ(FolderEntries(folder.Path()), Names{"file.txt"});
  EXPECT_NO_THROW(stream->Close()) << "spent";

  ASSERT_EQ(rmdir(Target().c_str()), 0);
  stream = Create();
  stream->WriteLine("closed");
  stream->Close();
  EXPECT_EQ(ReadFileBytes(Target()), "closed\n");
  stream = nullptr;
  // Releasing a stream that was already closed leaves the closed content as it was.
  EXPECT_EQ(ReadFileBytes(Target()), "closed\n");
}

}  // namespace
