#include "framework/TextOutputStream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>
#include <vector>

#include "framework/IOException.h"

namespace {

// Keeps the temporary name within the system's limit on one name even for a
// target whose own name is close to it.
constexpr std::size_t kLongestNameKept = 200;

std::string FolderPartOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string NamePartOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A rename is only durable once the folder that holds the name is on disk.
void SyncFolderOf(const std::string& path) {
  const std::string folder = FolderPartOf(path);
  const char* name = folder.empty() ? "." : folder.c_str();
  const int fd = open(name, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

}  // namespace

Ref<TextOutputStream> TextOutputStream::Replacing(const std::string& target, mode_t mode) {
  const std::string pattern =
      FolderPartOf(target) + "." + NamePartOf(target).substr(0, kLongestNameKept) + ".XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  // mkostemp creates the file exclusively (O_CREAT | O_EXCL) under a name no
  // other file has, readable and writable by the owner only.
  const int fd = mkostemp(name.data(), O_CLOEXEC);
  if (fd < 0) return nullptr;
  auto stream = NewObject<TextOutputStream>(fd, std::string(name.data()), target);
  if (fchmod(fd, mode) != 0) {
    stream->Discard();
    return nullptr;
  }
  return stream;
}

TextOutputStream::TextOutputStream(int fd, std::string temporaryPath, std::string targetPath)
    : fd_(fd), temporaryPath_(std::move(temporaryPath)), targetPath_(std::move(targetPath)) {}

TextOutputStream::~TextOutputStream() {
  if (fd_ < 0) return;  // failed before: nothing left to put in place
  const bool onDisk = fdatasync(fd_) == 0;
  const bool closed = close(fd_) == 0;
  fd_ = -1;
  if (onDisk && closed && rename(temporaryPath_.c_str(), targetPath_.c_str()) == 0) {
    SyncFolderOf(targetPath_);
    return;
  }
  unlink(temporaryPath_.c_str());
}

void TextOutputStream::WriteLine(const std::string& text) {
  if (fd_ < 0) throw IOException("Writing \"" + targetPath_ + "\" failed before");
  if (!WriteAll(text + Delimiter)) Fail(errno);
  if (fdatasync(fd_) != 0) Fail(errno);
}

bool TextOutputStream::WriteAll(const std::string& data) {
  std::size_t written = 0;
  while (written < data.size()) {
    const ssize_t count = write(fd_, data.data() + written, data.size() - written);
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) return false;
    if (count == 0) {
      errno = EIO;  // a regular file that takes nothing would loop forever
      return false;
    }
    written += static_cast<std::size_t>(count);
  }
  return true;
}

void TextOutputStream::Discard() noexcept {
  if (fd_ < 0) return;
  close(fd_);
  fd_ = -1;
  unlink(temporaryPath_.c_str());
}

void TextOutputStream::Fail(int error) {
  Discard();
  throw IOException("Writing \"" + targetPath_ +
                    "\" failed: " + std::generic_category().message(error));
}
