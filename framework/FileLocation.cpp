#include "framework/FileLocation.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace {

// Linux gives up on a path after as many links.
constexpr int kMostLinksFollowed = 40;

// Open for reading where possible, so that a write into it can be made
// durable with fsync; a folder that may be searched but not listed still
// serves for the rest.
FileDescriptor OpenFolder(int base, const std::string& path) {
  const int fd = openat(base, path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0 || errno != EACCES) return FileDescriptor(fd);
  return FileDescriptor(openat(base, path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
}

// What the link held open says, or nothing.
std::optional<std::string> LinkText(int link) {
  char text[PATH_MAX];
  const ssize_t size = readlinkat(link, "", text, sizeof text);
  if (size <= 0 || static_cast<size_t>(size) >= sizeof text) return std::nullopt;
  return std::string(text, static_cast<size_t>(size));
}

}  // namespace

std::string FolderPart(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string NamePart(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::optional<FileLocation> LocateFile(const std::string& path, bool followLinks) {
  FileLocation location{OpenFolder(AT_FDCWD, FolderPart(path)), NamePart(path)};
  for (int followed = 0; location.folder.IsOpen() && !location.name.empty(); ++followed) {
    if (!followLinks) return location;
    // The link itself, held open: its owner and its text come from the same
    // link, whatever takes its name meanwhile.
    const FileDescriptor link(
        openat(location.folder.Get(), location.name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    if (!link.IsOpen()) {
      if (errno == ENOENT) return location;  // nothing there yet
      return std::nullopt;
    }
    struct stat status;
    if (fstat(link.Get(), &status) != 0) return std::nullopt;
    if (!S_ISLNK(status.st_mode)) return location;
    if (status.st_uid != geteuid() || followed == kMostLinksFollowed) return std::nullopt;
    const std::optional<std::string> text = LinkText(link.Get());
    if (!text) return std::nullopt;
    if (text->find('/') != std::string::npos) {
      const int base = text->front() == '/' ? AT_FDCWD : location.folder.Get();
      location.folder = OpenFolder(base, FolderPart(*text));
    }
    location.name = NamePart(*text);
  }
  return std::nullopt;
}
