/*
 * Checks the folder that SpecialFolder::Preferences gives for combinations of XDG_CONFIG_HOME and
 * HOME. Each case sets or unsets both variables for the length of the test. An empty expected
 * value means the answer is built from the current user's home in the password database.
 */
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <string>

#include "framework/SpecialFolder.h"
#include "support/EnvironmentOverride.h"

namespace {

// Empty when the current user has no passwd entry, or the entry has no home.
std::string PasswordHome() {
  const passwd* entry = getpwuid(getuid());
  return entry != nullptr && entry->pw_dir != nullptr ? entry->pw_dir : "";
}

struct EnvironmentCase {
  const char* configHome;  // null: unset
  const char* home;        // null: unset
  std::string expected;    // empty: from the password database
};

void PrintTo(const EnvironmentCase& c, std::ostream* out) {
  *out << "XDG_CONFIG_HOME " << (c.configHome ? "'" + std::string(c.configHome) + "'" : "unset")
       << " HOME " << (c.home ? "'" + std::string(c.home) + "'" : "unset");
}

class PreferencesFolderTest : public ::testing::TestWithParam<EnvironmentCase> {};

TEST_P(PreferencesFolderTest, FollowsTheXdgRules) {
  const EnvironmentCase& c = GetParam();
  EnvironmentOverride configHome("XDG_CONFIG_HOME", c.configHome);
  EnvironmentOverride home("HOME", c.home);
  std::string expected = c.expected;
  if (expected.empty()) {
    // Without an absolute home in passwd there is no expected path to build, so the case is
    // skipped.
    if (PasswordHome().empty() || PasswordHome()[0] != '/') GTEST_SKIP() << "no home in passwd";
    // A home of "/" gives "/.config", not "//.config". A home of "/home/u" gives
    // "/home/u/.config".
    expected = PasswordHome() + (PasswordHome() == "/" ? "" : "/") + ".config";
  }
  Ref<FolderItem> folder = SpecialFolder::Preferences();
  ASSERT_FALSE(folder.IsNil());
  EXPECT_EQ(folder->NativePath(), expected);
}

// An XDG_CONFIG_HOME that is empty or relative, "." included, is ignored in favour of
// HOME/.config. A HOME that is unset, empty or relative falls back to the password database.
INSTANTIATE_TEST_SUITE_P(
    Cases, PreferencesFolderTest,
    ::testing::Values(EnvironmentCase{"/cfg/home", "/home/u", "/cfg/home"},
                      EnvironmentCase{"/cfg/home", nullptr, "/cfg/home"},
                      EnvironmentCase{nullptr, "/home/u", "/home/u/.config"},
                      EnvironmentCase{"", "/home/u", "/home/u/.config"},
                      EnvironmentCase{"relative/cfg", "/home/u", "/home/u/.config"},
                      EnvironmentCase{".", "/home/u", "/home/u/.config"},
                      EnvironmentCase{nullptr, "/", "/.config"},
                      EnvironmentCase{nullptr, nullptr, ""}, EnvironmentCase{nullptr, "", ""},
                      EnvironmentCase{"rel", "relative/home", ""}));

}  // namespace
