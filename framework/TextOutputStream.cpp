#include "framework/TextOutputStream.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <system_error>

#include "framework/IOException.h"
#include "framework/WriteAll.h"

namespace {

// Keeps the temporary name within the system's limit on one name even for a
// target whose own name is close to it.
constexpr std::size_t kLongestNameKept = 200;
constexpr int kNamesTried = 100;

// A name no file is likely to have: "." + the target's name + "." + six
// random letters or digits.
std::string TemporaryName(const std::string& target) {
  static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  unsigned char random[6] = {};
  if (getrandom(random, sizeof random, 0) != sizeof random) {
    for (unsigned char& byte : random) byte = static_cast<unsigned char>(std::rand());
  }
  std::string name = ".";
  name.append(target, 0, kLongestNameKept);
  name += '.';
  for (unsigned char byte : random) name += kLetters[byte % (sizeof kLetters - 1)];
  return name;
}

// Makes a new file of a name no other file has in the folder, readable and
// writable by the owner only; sets the name made.
FileDescriptor CreateTemporaryFile(const FileLocation& target, std::string& name) {
  for (int tried = 0; tried < kNamesTried; ++tried) {
    name = TemporaryName(target.name);
    const int fd = openat(target.folder.Get(), name.c_str(),
                          O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0 || errno != EEXIST) return FileDescriptor(fd);
  }
  return FileDescriptor();
}

// The existing file's owner, where the process may give it (root may; a user
// may keep the group when they belong to it), then its permission bits.
bool TakeOwnerAndMode(int fd, const FileDescriptor& existing) {
  if (!existing.IsOpen()) return true;
  struct stat status;
  if (fstat(existing.Get(), &status) != 0) return false;
  if (fchown(fd, status.st_uid, status.st_gid) != 0) {
    (void)!fchown(fd, static_cast<uid_t>(-1), status.st_gid);
  }
  return fchmod(fd, status.st_mode & 0777) == 0;
}

// Errors in which the system, not the folder, fails to make a file.
bool IsSystemFailure(int error) {
  switch (error) {
    case ENOSPC:
    case EDQUOT:
    case EIO:
    case ENOMEM:
    case EMFILE:
    case ENFILE:
      return true;
    default:
      return false;
  }
}

std::string Failure(const std::string& what, const std::string& path, int error) {
  return what + " \"" + path + "\" failed: " + std::generic_category().message(error);
}

}  // namespace

Ref<TextOutputStream> TextOutputStream::Create(FileLocation target, FileDescriptor existing,
                                               std::string path) {
  std::string name;
  FileDescriptor file = CreateTemporaryFile(target, name);
  if (!file.IsOpen()) {
    const int error = errno;
    if (IsSystemFailure(error)) throw IOException(Failure("Creating", path, error), error);
    if ((error != EACCES && error != EPERM) || !existing.IsOpen()) return nullptr;
    if (ftruncate(existing.Get(), 0) != 0) {
      const int truncateError = errno;
      throw IOException(Failure("Writing", path, truncateError), truncateError);
    }
    return NewObject<TextOutputStream>(std::move(existing), "", std::move(target), std::move(path));
  }
  const bool taken = TakeOwnerAndMode(file.Get(), existing);
  auto stream = NewObject<TextOutputStream>(std::move(file), std::move(name), std::move(target),
                                            std::move(path));
  if (!taken) {
    stream->Discard();
    return nullptr;
  }
  return stream;
}

TextOutputStream::TextOutputStream(FileDescriptor file, std::string temporaryName,
                                   FileLocation target, std::string path)
    : file_(std::move(file)),
      temporaryName_(std::move(temporaryName)),
      target_(std::move(target)),
      path_(std::move(path)) {}

TextOutputStream::~TextOutputStream() { Finish(); }

void TextOutputStream::Close() {
  if (const int error = Finish()) throw IOException(Failure("Writing", path_, error), error);
}

int TextOutputStream::Finish() noexcept {
  if (!file_.IsOpen()) return 0;  // closed or failed before: nothing left to put in place
  int error = fdatasync(file_.Get()) == 0 ? 0 : errno;
  if (close(file_.Release()) != 0 && error == 0) error = errno;
  if (InPlace()) return error;
  const int folder = target_.folder.Get();
  if (error == 0 && renameat(folder, temporaryName_.c_str(), folder, target_.name.c_str()) != 0) {
    error = errno;
  }
  if (error != 0) {
    unlinkat(folder, temporaryName_.c_str(), 0);
    return error;
  }
  // A rename is only durable once the folder that holds the name is on disk.
  fsync(folder);
  return 0;
}

void TextOutputStream::WriteLine(const std::string& text) {
  if (!file_.IsOpen()) throw IOException("Writing \"" + path_ + "\" failed before");
  if (!WriteAll(file_.Get(), text + Delimiter)) Fail(errno);
  if (fdatasync(file_.Get()) != 0) Fail(errno);
}

void TextOutputStream::Discard() noexcept {
  if (!file_.IsOpen()) return;
  file_.Reset();
  if (!InPlace()) unlinkat(target_.folder.Get(), temporaryName_.c_str(), 0);
}

void TextOutputStream::Fail(int error) {
  Discard();
  throw IOException(Failure("Writing", path_, error), error);
}
