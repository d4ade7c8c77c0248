#pragma once

#include <cstddef>
#include <string_view>

// Writes all the bytes to the descriptor straight away, past any stdio
// buffer, going on after a partial write or an interruption. Only write(2)
// is called, so a signal handler may use it. False when a write failed,
// with errno telling why.
bool WriteAll(int fd, const char* bytes, size_t size);
inline bool WriteAll(int fd, std::string_view bytes) {
  return WriteAll(fd, bytes.data(), bytes.size());
}
