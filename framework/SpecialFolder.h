#pragma once

#include "framework/FolderItem.h"
#include "framework/Ref.h"

// The folders the system sets aside for the user.
class SpecialFolder {
 public:
  // Where programs keep their settings, as the XDG base directory rules put
  // it: $XDG_CONFIG_HOME when that is an absolute path (unset, empty or
  // relative values are ignored), else .config in the home folder ($HOME
  // when it is an absolute path, else the user's entry in the password
  // database). Nil when no home folder can be found. The folder need not
  // exist yet; writing a file into it makes it.
  static Ref<FolderItem> Preferences();
};
