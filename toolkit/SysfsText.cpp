/*
 * Parses sysfs text without allocation: trimming, signed decimal integers with overflow detection,
 * uevent key lookup and PCI address ordering. Each parser returns no value for anything it cannot
 * read, and PciSlotLess sorts readable addresses numerically before unreadable ones.
 */
#include "toolkit/SysfsText.h"

#include <array>
#include <limits>

namespace {

// Newline counts as blank, so a file's trailing line end is dropped.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::optional<uint64_t> HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return static_cast<uint64_t>(c - '0');
  if (c >= 'a' && c <= 'f') return static_cast<uint64_t>(c - 'a' + 10);
  if (c >= 'A' && c <= 'F') return static_cast<uint64_t>(c - 'A' + 10);
  return std::nullopt;
}

// Reads a hexadecimal field of at most eight digits ending at `stop` (or at
// the end when stop is 0) and moves past the stop character.
std::optional<uint64_t> ReadHexField(std::string_view& text, char stop) {
  uint64_t value = 0;
  size_t digits = 0;
  while (!text.empty() && text.front() != stop) {
    auto digit = HexDigitValue(text.front());
    // More than eight digits fails, which keeps the value within 32 bits.
    if (!digit || ++digits > 8) return std::nullopt;
    value = value * 16 + *digit;
    text.remove_prefix(1);
  }
  // An empty field, as in "0000::00.0", gives no value.
  if (digits == 0) return std::nullopt;
  if (stop != 0) {
    // A field that needs a stop character but runs to the end gives no value.
    if (text.empty()) return std::nullopt;
    text.remove_prefix(1);
  }
  return value;
}

// Each field is read only if the one before succeeded. Trace of "0000:03:00.0": fields end at ':',
// ':', '.' and then the end, giving {0, 3, 0, 0}.
std::optional<std::array<uint64_t, 4>> ParsePciSlot(std::string_view slot) {
  auto domain = ReadHexField(slot, ':');
  auto bus = domain ? ReadHexField(slot, ':') : std::nullopt;
  auto device = bus ? ReadHexField(slot, '.') : std::nullopt;
  auto function = device ? ReadHexField(slot, 0) : std::nullopt;
  if (!function) return std::nullopt;
  return std::array<uint64_t, 4>{*domain, *bus, *device, *function};
}

}  // namespace

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

std::optional<int64_t> ParseSysfsInteger(std::string_view text) {
  text = TrimBlanks(text);
  bool negative = !text.empty() && text.front() == '-';
  if (negative) text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  // Accumulate downwards so that the most negative value fits too.
  int64_t value = 0;
  constexpr int64_t lowest = std::numeric_limits<int64_t>::min();
  for (char c : text) {
    if (!IsDigit(c)) return std::nullopt;
    int digit = c - '0';
    // (lowest + digit) / 10 truncates toward zero, so it is the smallest value that can take
    // another digit without going below INT64_MIN.
    if (value < (lowest + digit) / 10) return std::nullopt;
    value = value * 10 - digit;
  }
  if (negative) return value;
  // "9223372036854775808" accumulates to INT64_MIN, which has no positive counterpart, so it gives
  // no value.
  if (value == lowest) return std::nullopt;
  return -value;
}

std::optional<std::string_view> UeventValue(std::string_view uevent, std::string_view key) {
  while (!uevent.empty()) {
    size_t end = uevent.find('\n');
    std::string_view line = uevent.substr(0, end);
    uevent = end == std::string_view::npos ? std::string_view() : uevent.substr(end + 1);
    // The key must be followed directly by '=', so DRIVER does not match a line DRIVER_X=...;
    // "KEY=" matches with an empty value.
    if (line.size() > key.size() && line.substr(0, key.size()) == key && line[key.size()] == '=') {
      return TrimBlanks(line.substr(key.size() + 1));
    }
  }
  return std::nullopt;
}

bool PciSlotLess(std::string_view a, std::string_view b) {
  auto slotA = ParsePciSlot(a);
  auto slotB = ParsePciSlot(b);
  // std::array compares lexicographically, so the domain decides first, then bus, device and
  // function.
  if (slotA && slotB) return *slotA < *slotB;
  // When only one reads, that one sorts first.
  if (slotA || slotB) return slotA.has_value();
  // When neither reads, plain byte order decides.
  return a < b;
}
