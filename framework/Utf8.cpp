#include "framework/Utf8.h"

namespace {

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The range that the second byte of a sequence must fall in; narrower than a
// plain continuation byte after the lead bytes that could otherwise form
// overlong forms, surrogates or values past U+10FFFF.
struct SecondByteRange {
  unsigned char low;
  unsigned char high;
};

SecondByteRange SecondByteRangeAfter(unsigned char lead) {
  switch (lead) {
    case 0xE0:
      return {0xA0, 0xBF};
    case 0xED:
      return {0x80, 0x9F};
    case 0xF0:
      return {0x90, 0xBF};
    case 0xF4:
      return {0x80, 0x8F};
    default:
      return {0x80, 0xBF};
  }
}

std::size_t ExpectedLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;  // a continuation byte, C0/C1 (overlong) or F5..FF
}

}  // namespace

std::size_t Utf8SequenceLength(std::string_view text, std::size_t at) {
  if (at >= text.size()) return 0;
  const auto lead = static_cast<unsigned char>(text[at]);
  const std::size_t length = ExpectedLength(lead);
  if (length <= 1 || at + length > text.size()) return length == 1 ? 1 : 0;
  const auto second = static_cast<unsigned char>(text[at + 1]);
  const SecondByteRange range = SecondByteRangeAfter(lead);
  if (second < range.low || second > range.high) return 0;
  for (std::size_t next = at + 2; next < at + length; ++next) {
    if (!IsContinuation(static_cast<unsigned char>(text[next]))) return 0;
  }
  return length;
}

std::size_t Utf8CharacterLength(std::string_view text, std::size_t at) {
  const std::size_t length = Utf8SequenceLength(text, at);
  return length == 0 ? 1 : length;
}
