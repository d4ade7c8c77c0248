#include "framework/FolderItem.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

namespace {

// Linux gives up on a path after as many links.
constexpr int kMostLinksFollowed = 40;

std::string ParentPath(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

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
  const std::string parent = ParentPath(path);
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
  if (!MakeFolders(ParentPath(path_))) return nullptr;
  const std::string target = TargetPath();
  if (target.empty()) return nullptr;
  mode_t mode = 0600;
  struct stat status;
  if (lstat(target.c_str(), &status) == 0) {
    // Only a file is replaced, and only when the user may write it; a link
    // is met here only by an item that does not follow it, and is replaced.
    if (S_ISREG(status.st_mode)) {
      if (faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) return nullptr;
      mode = status.st_mode & 0777;
    } else if (!S_ISLNK(status.st_mode)) {
      return nullptr;
    }
  } else if (errno != ENOENT) {
    return nullptr;
  }
  return TextOutputStream::Replacing(target, mode);
}

Ref<TextInputStream> FolderItem::OpenAsTextFile() const {
  // Non-blocking, so that opening a pipe does not wait for a writer; it
  // changes nothing for the regular file that is read.
  const int flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | (followAlias_ ? 0 : O_NOFOLLOW);
  const int fd = open(path_.c_str(), flags);
  if (fd < 0) return nullptr;
  struct stat status;
  if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    close(fd);
    return nullptr;
  }
  return NewObject<TextInputStream>(fd);
}

std::string FolderItem::TargetPath() const {
  std::string path = path_;
  if (!followAlias_) return path;
  for (int followed = 0; followed <= kMostLinksFollowed; ++followed) {
    struct stat status;
    if (lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return path;
    std::error_code error;
    const std::string link = std::filesystem::read_symlink(path, error).string();
    if (error || link.empty()) return {};
    path = link.front() == '/' ? link : ParentPath(path) + "/" + link;
  }
  return {};
}
