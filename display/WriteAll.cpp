/*
 * Writes the whole buffer despite partial writes, retrying on EINTR. Returns false on any other
 * write error.
 */
#include "display/WriteAll.h"

#include <unistd.h>

#include <cerrno>

bool WriteAll(int fd, const char* bytes, size_t size) {
  while (size > 0) {
    const ssize_t written = write(fd, bytes, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes += written;
    size -= static_cast<size_t>(written);
  }
  return true;
}
