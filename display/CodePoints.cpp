/*
 * Converts between UTF-8 and code points: decoding lets Utf8SequenceLength validate each sequence
 * and then joins the payload bits, while encoding first turns code points that UTF-8 cannot carry
 * into U+FFFD and then writes one to four bytes.
 */
#include "display/CodePoints.h"

#include "framework/Utf8.h"

namespace {

constexpr char32_t kReplacement = U'\uFFFD';

// The character of a well-formed sequence of the given length.
char32_t CodePointOf(std::string_view sequence) {
  // Indexed by sequence length, this gives the payload bits a lead byte keeps. For C3 A9:
  // 0xC3&0x1F = 3, and (3<<6)|(0xA9&0x3F) = 0xE9.
  static constexpr unsigned char kLeadBits[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
  char32_t code = static_cast<unsigned char>(sequence[0]) & kLeadBits[sequence.size()];
  for (size_t i = 1; i < sequence.size(); ++i) {
    code = (code << 6) | (static_cast<unsigned char>(sequence[i]) & 0x3F);
  }
  return code;
}

void AppendUtf8(std::string& text, char32_t code) {
  if (code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) code = kReplacement;
  if (code < 0x80) {
    text.push_back(static_cast<char>(code));
    return;
  }
  // The number of continuation bytes follows the value's range. For 0xE9 (below 0x800) there is
  // one: the lead is 0xC0|(0xE9>>6) = 0xC3, then 0x80|0x29 = 0xA9.
  int continuations = code < 0x800 ? 1 : code < 0x10000 ? 2 : 3;
  static constexpr unsigned char kLeadMarks[] = {0, 0xC0, 0xE0, 0xF0};
  text.push_back(static_cast<char>(kLeadMarks[continuations] | (code >> (6 * continuations))));
  for (int shift = 6 * (continuations - 1); shift >= 0; shift -= 6) {
    text.push_back(static_cast<char>(0x80 | ((code >> shift) & 0x3F)));
  }
}

}  // namespace

std::u32string DecodeUtf8(std::string_view text) {
  std::u32string decoded;
  // Each byte yields at most one code point, so the byte count is enough.
  decoded.reserve(text.size());
  for (size_t at = 0; at < text.size();) {
    size_t length = Utf8SequenceLength(text, at);
    // Only the one bad byte is skipped, so decoding picks up again at the next byte.
    if (length == 0) {
      decoded.push_back(kReplacement);
      ++at;
      continue;
    }
    decoded.push_back(CodePointOf(text.substr(at, length)));
    at += length;
  }
  return decoded;
}

std::string EncodeUtf8(std::u32string_view text) {
  std::string encoded;
  for (char32_t code : text) AppendUtf8(encoded, code);
  return encoded;
}
