#pragma once

#include <cstddef>
#include <string_view>

// Reading the small text files of sysfs and /proc: open, one read into the
// caller's buffer, close. No streams and no allocation, because the registry
// reads a handful of them on every query.

struct SmallFileRead {
  int error = 0;           // 0, or the errno of the open or the read that failed
  std::string_view text;   // the bytes read, in the caller's buffer
  bool truncated = false;  // the file holds more than the buffer
  bool Ok() const { return error == 0; }
};

// Reads `path`, relative to the open directory `directory` (or absolute), into
// `buffer`. Opens without blocking, so a FIFO in place of a device file
// answers at once (empty or EAGAIN) instead of hanging the reader.
SmallFileRead ReadSmallFile(int directory, const char* path, char* buffer, size_t capacity);
