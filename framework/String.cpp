/*
 * Parses the leading decimal integer by hand, so that out-of-range input saturates instead of
 * failing.
 */
#include "framework/String.h"

#include <limits>

#include "framework/Int64.h"

int64_t StringToInteger(const std::string& text) {
  size_t at = 0;
  while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
  const bool negative = at < text.size() && text[at] == '-';
  if (at < text.size() && (text[at] == '+' || negative)) ++at;
  // Accumulate the magnitude, stopping once it cannot fit either sign.
  constexpr uint64_t kLimit = static_cast<uint64_t>(std::numeric_limits<int64_t>::max()) + 1;
  uint64_t magnitude = 0;
  for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
    // Past kLimit/10, one more digit cannot fit, so any longer run of digits is pinned at kLimit.
    if (magnitude > kLimit / 10) {
      magnitude = kLimit;
      break;
    }
    magnitude = magnitude * 10 + static_cast<unsigned>(text[at] - '0');
  }
  if (negative) {
    // kLimit is 2^63, so "-9223372036854775808" gives exactly the minimum; for example, " -42abc"
    // gives -42.
    return magnitude >= kLimit ? std::numeric_limits<int64_t>::min()
                               : -static_cast<int64_t>(magnitude);
  }
  return magnitude >= kLimit ? std::numeric_limits<int64_t>::max()
                             : static_cast<int64_t>(magnitude);
}

std::string Str(int64_t value) { return Int64ToText(value); }
