/*
 * Scans a level table line by line, takes only lines ending in a star, and reads the MHz value
 * after the level's colon; the first starred line that reads cleanly gives the answer.
 */
#include "toolkit/PpDpmParser.h"

namespace {

// Carriage return counts as blank, so lines ending in CR LF trim cleanly.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string_view TrimLine(std::string_view line) {
  while (!line.empty() && IsBlank(line.front())) line.remove_prefix(1);
  while (!line.empty() && IsBlank(line.back())) line.remove_suffix(1);
  return line;
}

// The second argument must already be lower case; only ASCII upper-case letters of the first are
// folded.
bool EqualsIgnoringCase(std::string_view text, std::string_view lowerCase) {
  if (text.size() != lowerCase.size()) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != lowerCase[i]) return false;
  }
  return true;
}

// "1: 1340Mhz" (the star already taken off) -> 1340.
std::optional<int64_t> ParseLevel(std::string_view level) {
  size_t colon = level.find(':');
  // A colon at the very start means the level number is missing.
  if (colon == std::string_view::npos || colon == 0) return std::nullopt;
  std::string_view rest = TrimLine(level.substr(colon + 1));
  int64_t mhz = 0;
  size_t digits = 0;
  while (digits < rest.size() && rest[digits] >= '0' && rest[digits] <= '9') {
    // Twelve digits at most keeps the value far below the int64_t limit.
    if (digits == 12) return std::nullopt;  // no clock has that many digits
    mhz = mhz * 10 + (rest[digits] - '0');
    ++digits;
  }
  if (digits == 0) return std::nullopt;
  // The unit may be in any case and have blanks around it: "1340 MHz" leaves " MHz", which trims
  // to "MHz" and matches, giving 1340.
  if (!EqualsIgnoringCase(TrimLine(rest.substr(digits)), "mhz")) return std::nullopt;
  return mhz;
}

}  // namespace

std::optional<int64_t> ParsePpDpmCurrentMhz(std::string_view table) {
  while (!table.empty()) {
    size_t end = table.find('\n');
    std::string_view line = TrimLine(table.substr(0, end));
    // Without a newline this is the last line, and the scan ends after it.
    table = end == std::string_view::npos ? std::string_view() : table.substr(end + 1);
    if (line.empty() || line.back() != '*') continue;
    line.remove_suffix(1);
    // A starred line that fails to read is skipped and the search goes on.
    if (auto mhz = ParseLevel(line)) return mhz;
  }
  return std::nullopt;
}
