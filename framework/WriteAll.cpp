#include "framework/WriteAll.h"

#include <unistd.h>

#include <cerrno>

bool WriteAll(int fd, const char* bytes, size_t size) {
  while (size > 0) {
    const ssize_t written = write(fd, bytes, size);
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) return false;
    if (written == 0) {
      errno = EIO;  // a file that takes nothing would have us loop forever
      return false;
    }
    bytes += written;
    size -= static_cast<size_t>(written);
  }
  return true;
}
