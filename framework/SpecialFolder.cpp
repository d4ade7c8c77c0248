/*
 * Finds the user's settings folder from the environment, falling back to the password database for
 * the home folder.
 */
#include "framework/SpecialFolder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace {

// Rejects an unset variable (null) as well as an empty or relative value.
bool IsAbsolute(const char* path) { return path != nullptr && path[0] == '/'; }

std::string HomeFolder() {
  const char* home = std::getenv("HOME");
  if (IsAbsolute(home)) return home;
  const passwd* entry = getpwuid(getuid());
  if (entry != nullptr && IsAbsolute(entry->pw_dir)) return entry->pw_dir;
  return {};
}

}  // namespace

Ref<FolderItem> SpecialFolder::Preferences() {
  const char* configHome = std::getenv("XDG_CONFIG_HOME");
  if (IsAbsolute(configHome)) return NewObject<FolderItem>(configHome);
  const std::string home = HomeFolder();
  // With no home folder at all, there is no folder to return.
  if (home.empty()) return nullptr;
  return NewObject<FolderItem>(home)->Child(".config");
}
