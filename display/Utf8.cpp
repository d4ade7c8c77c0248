/*
 * Converts between UTF-8 bytes and code points. It never fails: every malformed or truncated
 * sequence, and every surrogate or out-of-range code point, becomes U+FFFD. The decoder checks the
 * lead byte, continuation bytes, overlong forms and range.
 */
#include "display/Utf8.h"

#include <cstdint>

namespace {

constexpr char32_t kReplacement = U'\uFFFD';

// Length of the sequence a lead byte begins, or 0 for a byte that cannot lead.
int SequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  // 0xC0 and 0xC1 could only begin overlong two-byte forms, and leads from 0xF5 up would exceed
  // 0x10FFFF, so these return 0.
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// Decodes the sequence at the start of the text; 0 when it is malformed.
char32_t DecodeOne(std::string_view text, int length) {
  static constexpr unsigned char kLeadMask[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
  // For "é" (C3 A9): the lead gives 0xC3 & 0x1F = 0x03, and (0x03 << 6) | (0xA9 & 0x3F) = 0xE9.
  char32_t code = static_cast<unsigned char>(text[0]) & kLeadMask[length];
  for (int i = 1; i < length; ++i) {
    auto byte = static_cast<unsigned char>(text[i]);
    if (!IsContinuation(byte)) return 0;
    code = (code << 6) | (byte & 0x3F);
  }
  static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  // E0 80 80 decodes to 0, below 0x800 for three bytes, so it is rejected as overlong.
  bool overlong = code < kSmallest[length];
  bool surrogate = code >= 0xD800 && code <= 0xDFFF;
  // 0 serves as the failure mark. No accepted multi-byte sequence yields 0, because that would be
  // overlong.
  if (overlong || surrogate || code > 0x10FFFF) return 0;
  return code;
}

}  // namespace

std::u32string DecodeUtf8(std::string_view text) {
  std::u32string decoded;
  // Each code point consumes at least one byte, so the result never has more elements than the
  // input has bytes.
  decoded.reserve(text.size());
  while (!text.empty()) {
    auto lead = static_cast<unsigned char>(text[0]);
    int length = SequenceLength(lead);
    char32_t code = kReplacement;
    size_t used = 1;
    if (length == 1) {
      code = lead;
    } else if (length > 1 && static_cast<size_t>(length) <= text.size()) {
      if (char32_t decodedOne = DecodeOne(text, length); decodedOne != 0) {
        code = decodedOne;
        used = static_cast<size_t>(length);
      }
    }
    decoded.push_back(code);
    // On failure only one byte is consumed, so the next byte is tried as a lead. A truncated C3
    // followed by 'A' gives U+FFFD, then 'A'.
    text.remove_prefix(used);
  }
  return decoded;
}

std::string EncodeUtf8(std::u32string_view text) {
  std::string encoded;
  for (char32_t code : text) {
    // Code points UTF-8 cannot carry are written as U+FFFD instead.
    if (code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) code = kReplacement;
    if (code < 0x80) {
      encoded.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
      // For 0xE9: 0xC0 | 3 = 0xC3, then 0x80 | 0x29 = 0xA9.
      encoded.push_back(static_cast<char>(0xC0 | (code >> 6)));
      encoded.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
      encoded.push_back(static_cast<char>(0xE0 | (code >> 12)));
      encoded.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
      encoded.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
      encoded.push_back(static_cast<char>(0xF0 | (code >> 18)));
      encoded.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
      encoded.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
      encoded.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
  }
  return encoded;
}
