#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "framework/FolderItem.h"
#include "support/FileHelpers.h"
#include "support/PrintableText.h"
#include "support/ScratchFolder.h"

using namespace std::string_literals;

namespace {

struct ChildName {
  std::string name;
};

void PrintTo(const ChildName& c, std::ostream* out) { *out << "'" << PrintableText(c.name) << "'"; }

class FolderItemChildNameTest : public ::testing::TestWithParam<ChildName> {};

TEST_P(FolderItemChildNameTest, NameThatLeadsElsewhereGivesNil) {
  ScratchFolder folder;
  EXPECT_TRUE(FolderItem(folder.Path()).Child(GetParam().name).IsNil());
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
  EXPECT_EQ(FolderItem("/some/folder/").Child("x")->NativePath(), "/some/folder/x");
  EXPECT_EQ(FolderItem("/").Child("x")->NativePath(), "/x");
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
  EXPECT_TRUE(item.Child("dangling", false)->Exists());
}

struct UnopenableCase {
  const char* what;
  void (*make)(const ScratchFolder& folder);  // makes folder / "item"
  bool followAlias;
};

void PrintTo(const UnopenableCase& c, std::ostream* out) { *out << c.what; }

class OpenAsTextFileNilTest : public ::testing::TestWithParam<UnopenableCase> {};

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

}  // namespace
