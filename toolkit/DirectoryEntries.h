#pragma once

#include <dirent.h>
#include <fcntl.h>
#include <sys/types.h>

#include <cstddef>
#include <cstring>
#include <string_view>

// Lists an open directory with getdents64 into a stack buffer: no DIR
// allocation, as /proc is listed on every query. Calls visit(name) for every
// entry but "." and ".."; returns false when the listing failed.
template <class Visit>
bool ForEachDirectoryEntry(int directory, Visit&& visit) {
  alignas(8) char buffer[16384];
  for (;;) {
    ssize_t got = ::getdents64(directory, buffer, sizeof buffer);
    if (got < 0) return false;
    if (got == 0) return true;
    for (ssize_t at = 0; at < got;) {
      const auto* entry = reinterpret_cast<const dirent64*>(buffer + at);
      at += entry->d_reclen;
      std::string_view name(entry->d_name);
      if (name != "." && name != "..") visit(name);
    }
  }
}

// Whether the name is a decimal number, as the entries of /proc that are
// processes and the entries of a process's fd folder are.
inline bool IsDecimalName(std::string_view name) {
  if (name.empty()) return false;
  for (char c : name) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}
