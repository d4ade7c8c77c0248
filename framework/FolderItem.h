#pragma once

#include <string>

#include "framework/Object.h"
#include "framework/Ref.h"
#include "framework/TextInputStream.h"
#include "framework/TextOutputStream.h"

// A place in the file system, given by its path, whether or not anything is
// there yet. An item that follows aliases treats a symbolic link as the file
// it leads to; one that does not means the link itself. Reading and writing
// follow a link only when it belongs to the user the program runs as (see
// LocateFile); another user's link is a file that cannot be opened.
class FolderItem : public Object {
 public:
  explicit FolderItem(std::string path, bool followAlias = true);

  const std::string& NativePath() const { return path_; }
  // The last part of the path.
  std::string Name() const;
  bool Exists() const;

  // The item of that name directly inside this folder, or Nil for a name that
  // would lead elsewhere or is no name: empty, "." or "..", or holding "/" or
  // a NUL. followAlias true is the ordinary look-up.
  Ref<FolderItem> Child(const std::string& name, bool followAlias = true) const;

  // A stream that replaces the file with the lines written to it once it is
  // closed or released (see TextOutputStream); the old content stays whole
  // until then. Folders missing above the item are made first, private to
  // the user (0700), as programs do for their configuration folder. An
  // existing file keeps its permission bits and, where the process may give
  // it, its owner; a new one is readable by its owner only. A file the user
  // may write in a folder they may not is rewritten in place. Nil when the
  // file cannot be created: a folder that cannot be made or written (and no
  // file there that may be), a path that is a folder or another kind of
  // non-file, a file the user may not write, another user's link, or a chain
  // of links that does not end. Raises IOException when the system fails to
  // make it (a full disk).
  Ref<TextOutputStream> CreateTextFile() const;

  // A stream that reads the file from its start; Nil when there is no file
  // or it cannot be opened, and for anything that is not a regular file (a
  // folder, a device, a pipe), which has no text to read as a file.
  Ref<TextInputStream> OpenAsTextFile() const;

  std::string ClassName() const override { return "FolderItem"; }

 private:
  std::string path_;
  bool followAlias_;
};
