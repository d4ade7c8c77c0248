/*
 * Tests FolderItem's path handling and file access against real folders made by ScratchFolder.
 * Child must give nil for any name that is not one plain entry directly in the folder. Exists and
 * OpenAsTextFile follow links only when the item is set to, and a failed open gives nil rather
 * than blocking or throwing. The link-owner fixture runs only as root. It checks that a link owned
 * by another user stops reading and writing anywhere in the chain, while the process's own link is
 * followed.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "framework/FolderItem.h"
#include "support/FileHelpers.h"
#include "support/Nobody.h"
#include "support/PrintableText.h"
#include "support/ScratchFolder.h"

using namespace std::string_literals;

namespace {

struct ChildName {
  std::string name;
};

// Keeps parameters with NUL or other unprintable bytes readable when gtest prints them.
void PrintTo(const ChildName& c, std::ostream* out) { *out << "'" << PrintableText(c.name) << "'"; }

class FolderItemChildNameTest : public ::testing::TestWithParam<ChildName> {};

TEST_P(FolderItemChildNameTest, NameThatLeadsElsewhereGivesNil) {
  ScratchFolder folder;
  EXPECT_TRUE(FolderItem(folder.Path()).Child(GetParam().name).IsNil());
  // Tried both with and without following links, so the name check can't depend on that setting.
  EXPECT_TRUE(FolderItem(folder.Path()).Child(GetParam().name, false).IsNil());
}

INSTANTIATE_TEST_SUITE_P(Cases, FolderItemChildNameTest,
                         ::testing::Values(ChildName{""}, ChildName{"."}, ChildName{".."},
                                           ChildName{"a/b"}, ChildName{"/"}, ChildName{"../x"},
                                           ChildName{"x/"}, ChildName{"a\0b"s}, ChildName{"\0"s}));

TEST(FolderItemTest, ChildIsTheNameDirectlyInsideTheFolder) {
  const std::string name = "Save State with Preferences File.pref";
  Ref<FolderItem> child = FolderItem("/some/folder").Child(name);
  ASSERT_FALSE(child.IsNil());
  EXPECT_EQ(child->NativePath(), "/some/folder/" + name);
  EXPECT_EQ(child->Name(), name);
  // A trailing slash on the folder is not doubled, and the root folder gives /x.
  EXPECT_EQ(FolderItem("/some/folder/").Child("x")->NativePath(), "/some/folder/x");
  EXPECT_EQ(FolderItem("/").Child("x")->NativePath(), "/x");
  // Leading dots, spaces and other characters are allowed as long as the name is none of the
  // rejected forms.
  for (const char* unusual : {".hidden", "...", " a b ", "x=y"}) {
    EXPECT_FALSE(FolderItem("/f").Child(unusual).IsNil()) << unusual;
  }
}

TEST(FolderItemTest, ExistsFollowsLinksOnlyWhenAsked) {
  ScratchFolder folder;
  WriteFileBytes(folder / "file", "x");
  ASSERT_EQ(symlink("missing", (folder / "dangling").c_str()), 0);
  FolderItem item(folder.Path());
  EXPECT_TRUE(item.Exists());
  EXPECT_TRUE(item.Child("file")->Exists());
  EXPECT_FALSE(item.Child("missing")->Exists());
  EXPECT_FALSE(item.Child("dangling")->Exists());
  // The dangling link exists as a link only when the item does not follow it; followed, its
  // missing target makes Exists false.
  EXPECT_TRUE(item.Child("dangling", false)->Exists());
}

struct UnopenableCase {
  const char* what;
  void (*make)(const ScratchFolder& folder);  // makes folder / "item"
  bool followAlias;
};

void PrintTo(const UnopenableCase& c, std::ostream* out) { *out << c.what; }

class OpenAsTextFileNilTest : public ::testing::TestWithParam<UnopenableCase> {};

// A FIFO with no writer would block a plain open for reading, so nil here also shows the call
// returned instead of waiting.
TEST_P(OpenAsTextFileNilTest, GivesNilWithoutWaitingOrRaising) {
  ScratchFolder folder;
  GetParam().make(folder);
  FolderItem item(folder / "item", GetParam().followAlias);
  EXPECT_TRUE(item.OpenAsTextFile().IsNil()) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OpenAsTextFileNilTest,
    ::testing::Values(
        UnopenableCase{"no file", [](const ScratchFolder&) {}, true},
        UnopenableCase{
            "a folder",
            [](const ScratchFolder& f) { EXPECT_EQ(mkdir((f / "item").c_str(), 0700), 0); }, true},
        UnopenableCase{
            "a pipe with no writer",
            [](const ScratchFolder& f) { EXPECT_EQ(mkfifo((f / "item").c_str(), 0600), 0); }, true},
        UnopenableCase{
            "a dangling link",
            [](const ScratchFolder& f) { EXPECT_EQ(symlink("gone", (f / "item").c_str()), 0); },
            true},
        UnopenableCase{"a link the item does not follow",
                       [](const ScratchFolder& f) {
                         // The target is a readable file, yet with followAlias false the item is
                         // the link itself and gives nil.
                         WriteFileBytes(f / "real", "Settings=1\n");
                         EXPECT_EQ(symlink("real", (f / "item").c_str()), 0);
                       },
                       false}));

TEST(FolderItemTest, OpenAsTextFileReadsThroughALinkItFollows) {
  ScratchFolder folder;
  WriteFileBytes(folder / "real", "Settings=1\n");
  ASSERT_EQ(symlink("real", (folder / "link").c_str()), 0);
  Ref<TextInputStream> stream = FolderItem(folder / "link").OpenAsTextFile();
  ASSERT_FALSE(stream.IsNil());
  EXPECT_EQ(stream->ReadLine(), "Settings=1");
}

// A link at the file is followed only when it belongs to the user the
// program runs as. Here that is root, in a folder that belongs to nobody:
// nobody's link to a file of root's must not lead root to read or replace it.
class FolderItemLinkOwnerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Giving a file to nobody needs root, so the fixture skips elsewhere; the target stays root's
    // and the shared folder becomes nobody's.
    if (!CanBecomeNobody()) GTEST_SKIP() << "only root can make a link of another user";
    WriteFileBytes(Target(), "Settings=666\n");
    ASSERT_EQ(chmod(Target().c_str(), 0755), 0);
    GiveToNobody(shared.Path());
  }
  std::string Target() const { return elsewhere / "target"; }
  // A link in the shared folder; nobody's or the process's own.
  void Link(const std::string& name, const std::string& to, bool nobodys) const {
    ASSERT_EQ(symlink(to.c_str(), (shared / name).c_str()), 0);
    // Only links marked nobody's are given away; the rest stay the process's own.
    if (nobodys) GiveToNobody(shared / name);
  }
  void ExpectTargetUntouched() const {
    EXPECT_EQ(ReadFileBytes(Target()), "Settings=666\n");
    EXPECT_EQ(PermissionBits(Target()), 0755u);
    struct stat status;
    ASSERT_EQ(lstat((shared / "item").c_str(), &status), 0);
    // The refused CreateTextFile must not have replaced the link with a regular file either.
    EXPECT_TRUE(S_ISLNK(status.st_mode)) << "the link is left as it is";
  }

  ScratchFolder shared;
  ScratchFolder elsewhere;
};

TEST_F(FolderItemLinkOwnerTest, AnotherUsersLinkIsNeitherReadNorWrittenThrough) {
  Link("item", Target(), true);
  FolderItem item(shared / "item");
  EXPECT_TRUE(item.OpenAsTextFile().IsNil());
  EXPECT_TRUE(item.CreateTextFile().IsNil());
  ExpectTargetUntouched();
  // The refused create left no other file behind in the shared folder.
  EXPECT_EQ(FolderEntries(shared.Path()), std::vector<std::string>{"item"});
}

TEST_F(FolderItemLinkOwnerTest, AnotherUsersLinkFurtherAlongTheChainStopsItToo) {
  // The first link is the process's own and the second nobody's, so the refusal has to come from
  // further along the chain.
  Link("item", "next", false);
  Link("next", Target(), true);
  FolderItem item(shared / "item");
  EXPECT_TRUE(item.OpenAsTextFile().IsNil());
  EXPECT_TRUE(item.CreateTextFile().IsNil());
  ExpectTargetUntouched();
}

TEST_F(FolderItemLinkOwnerTest, OwnLinkInAnotherUsersFolderLeadsToItsTarget) {
  Link("item", Target(), false);
  FolderItem item(shared / "item");
  Ref<TextInputStream> input = item.OpenAsTextFile();
  ASSERT_FALSE(input.IsNil());
  EXPECT_EQ(input->ReadLine(), "Settings=666");
  Ref<TextOutputStream> output = item.CreateTextFile();
  ASSERT_FALSE(output.IsNil());
  output->WriteLine("new");
  // Drops the stream before the target is read back; the checks below rely on the write being
  // finished by then.
  output = nullptr;
  EXPECT_EQ(ReadFileBytes(Target()), "new\n");
  // Writing through the link replaced the target's contents but kept its 0755 mode and left the
  // link in place.
  EXPECT_EQ(PermissionBits(Target()), 0755u);
  EXPECT_TRUE(std::filesystem::is_symlink(shared / "item"));
}

}  // namespace
