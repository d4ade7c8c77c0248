/*
 * Turns fdinfo text into a DrmFdinfo: ParseFdinfo cuts the text at newlines and hands each line to
 * TakeLine, which splits it at its first colon, trims the value and routes it by key. The Parse
 * flags and each engine's listed flag let only a key's first line count.
 */
#include "toolkit/FdinfoParser.h"

#include <limits>
#include <utility>

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// Leading decimal digits of the text; the text is left at what follows.
std::optional<uint64_t> TakeNumber(std::string_view& text) {
  uint64_t value = 0;
  size_t digits = 0;
  while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') {
    uint64_t digit = static_cast<uint64_t>(text[digits] - '0');
    // Stops before passing the 64-bit maximum. With value 1844674407370955161, digit 6 gives a
    // bound of 1844674407370955160 and is refused, while digit 5 gives 1844674407370955161 and
    // yields exactly the maximum.
    if (value > (std::numeric_limits<uint64_t>::max() - digit) / 10) return std::nullopt;
    value = value * 10 + digit;
    ++digits;
  }
  if (digits == 0) return std::nullopt;
  text.remove_prefix(digits);
  return value;
}

std::optional<uint64_t> ParseWholeNumber(std::string_view text) {
  auto value = TakeNumber(text);
  if (!value || !text.empty()) return std::nullopt;
  return value;
}

// "1234 ns" -> 1234; anything else, a value beyond 64-bit signed among it, is no value.
std::optional<int64_t> ParseNanoseconds(std::string_view text) {
  auto value = TakeNumber(text);
  if (!value || *value > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) {
    return std::nullopt;
  }
  // The unit may follow with or without blanks: "1234 ns" and "1234ns" both read as 1234, and
  // "1234 ms" reads as no value.
  if (Trim(text) != "ns") return std::nullopt;
  return static_cast<int64_t>(*value);
}

void SetEngine(EngineBusyTime& engine, std::string_view value) {
  if (engine.listed) return;
  // Set before parsing, so a first line with an unreadable value still blocks a later readable
  // one.
  engine.listed = true;
  engine.ns = ParseNanoseconds(value);
}

struct Parse {
  DrmFdinfo info;
  bool pdevSeen = false;
  bool clientIdSeen = false;
};

void TakeLine(Parse& parse, std::string_view line) {
  // The first colon ends the key, so a value may hold further colons, as a PCI address does. The
  // key itself is not trimmed.
  size_t colon = line.find(':');
  if (colon == std::string_view::npos) return;
  std::string_view key = line.substr(0, colon);
  std::string_view value = Trim(line.substr(colon + 1));
  DrmFdinfo& info = parse.info;
  if (key == "drm-pdev") {
    if (!std::exchange(parse.pdevSeen, true)) info.pdev = value;
  } else if (key == "drm-client-id") {
    if (!std::exchange(parse.clientIdSeen, true)) info.clientId = ParseWholeNumber(value);
  } else if (key == "drm-engine-enc") {
    SetEngine(info.enc, value);
  } else if (key == "drm-engine-enc_1") {
    SetEngine(info.enc1, value);
  } else if (key == "drm-engine-dec") {
    SetEngine(info.dec, value);
  } else if (key == "drm-engine-jpeg") {
    SetEngine(info.jpeg, value);
  }
}

}  // namespace

DrmFdinfo ParseFdinfo(std::string_view text) {
  Parse parse;
  while (!text.empty()) {
    size_t end = text.find('\n');
    TakeLine(parse, text.substr(0, end));
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
  }
  return parse.info;
}
