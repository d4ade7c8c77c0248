#include "framework/FolderItem.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>

#include "framework/FileLocation.h"

namespace {

bool IsFolder(const std::string& path) {
  struct stat status;
  return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// Makes the folder and every missing folder above it, each private to the
// user; true when the folder is there afterwards.
bool MakeFolders(const std::string& path) {
  struct stat status;
  if (stat(path.c_str(), &status) == 0) return S_ISDIR(status.st_mode);
  if (errno != ENOENT) return false;
  const std::string parent = FolderPart(path);
  if (parent.size() < path.size() && !MakeFolders(parent)) return false;
  if (mkdir(path.c_str(), 0700) == 0) return true;
  return errno == EEXIST && IsFolder(path);  // made by someone else meanwhile
}

bool IsName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_of(std::string("/\0", 2)) == std::string::npos;
}

}  // namespace

FolderItem::FolderItem(std::string path, bool followAlias)
    : path_(std::move(path)), followAlias_(followAlias) {}

std::string FolderItem::Name() const {
  std::string path = path_;
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos || path.size() == 1 ? path : path.substr(slash + 1);
}

bool FolderItem::Exists() const {
  struct stat status;
  return (followAlias_ ? stat(path_.c_str(), &status) : lstat(path_.c_str(), &status)) == 0;
}

Ref<FolderItem> FolderItem::Child(const std::string& name, bool followAlias) const {
  if (!IsName(name)) return nullptr;
  const bool needsSlash = path_.empty() || path_.back() != '/';
  return NewObject<FolderItem>(path_ + (needsSlash ? "/" : "") + name, followAlias);
}

Ref<TextOutputStream> FolderItem::CreateTextFile() const {
  if (!MakeFolders(FolderPart(path_))) return nullptr;
  std::optional<FileLocation> location = LocateFile(path_, followAlias_);
  if (!location) return nullptr;
  FileDescriptor existing;
  struct stat status;
  const int folder = location->folder.Get();
  const char* name = location->name.c_str();
  if (fstatat(folder, name, &status, AT_SYMLINK_NOFOLLOW) != 0) {
    if (errno != ENOENT) return nullptr;
  } else if (S_ISLNK(status.st_mode)) {
    // Met here only by an item that does not follow the link, which replaces
    // it, or when a link has just taken the place of the file located.
    if (followAlias_) return nullptr;
  } else {
    // Only a file is replaced, and only when the user may write it: opening
    // it for writing asks exactly that, of that very file.
    if (!S_ISREG(status.st_mode)) return nullptr;
    existing.Reset(openat(folder, name, O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!existing.IsOpen() || fstat(existing.Get(), &status) != 0 || !S_ISREG(status.st_mode)) {
      return nullptr;
    }
  }
  return TextOutputStream::Create(std::move(*location), std::move(existing), path_);
}

Ref<TextInputStream> FolderItem::OpenAsTextFile() const {
  const std::optional<FileLocation> location = LocateFile(path_, followAlias_);
  if (!location) return nullptr;
  // Non-blocking, so that opening a pipe does not wait for a writer; it
  // changes nothing for the regular file that is read. Never through a link:
  // one found here has taken the place of the file located.
  FileDescriptor file(openat(location->folder.Get(), location->name.c_str(),
                             O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW));
  struct stat status;
  if (!file.IsOpen() || fstat(file.Get(), &status) != 0 || !S_ISREG(status.st_mode)) {
    return nullptr;
  }
  return NewObject<TextInputStream>(file.Release());
}
