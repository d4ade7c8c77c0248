#include "toolkit/SmallFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

SmallFileRead ReadSmallFile(int directory, const char* path, char* buffer, size_t capacity) {
  SmallFileRead result;
  int fd = ::openat(directory, path, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    result.error = errno;
    return result;
  }
  // sysfs and /proc hand out the whole text in the first read when it fits;
  // only a full buffer makes another read worth it (to see whether more follows).
  size_t size = 0;
  while (size < capacity) {
    ssize_t got = ::read(fd, buffer + size, capacity - size);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      result.error = errno;
      break;
    }
    size += static_cast<size_t>(got);
    if (got == 0 || size < capacity) break;
    char probe;
    ssize_t more;
    do more = ::read(fd, &probe, 1);
    while (more < 0 && errno == EINTR);
    result.truncated = more > 0;
    break;
  }
  ::close(fd);
  if (result.error == 0) result.text = std::string_view(buffer, size);
  return result;
}
