/*
 * Formats through std::to_chars, which ignores the locale; 24 bytes fit any int64_t.
 */
#include "framework/Int64.h"

#include <charconv>

std::string Int64ToText(int64_t value) {
  char buffer[24];
  auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, end);
}
