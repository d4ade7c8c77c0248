/*
 * Copies each well-formed UTF-8 sequence as it is, and replaces each byte that starts none with
 * the replacement character before going on with the next byte.
 */
#include "framework/TextEncoding.h"

#include "framework/Utf8.h"

namespace {
constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";
}

std::string TextEncoding::Decode(std::string_view bytes) const {
  std::string text;
  // A lower bound: each replaced byte grows to three.
  text.reserve(bytes.size());
  for (std::size_t at = 0; at < bytes.size();) {
    const std::size_t length = Utf8SequenceLength(bytes, at);
    if (length == 0) {
      text += kReplacementCharacter;
      ++at;
    } else {
      text += bytes.substr(at, length);
      at += length;
    }
  }
  return text;
}

std::string ConvertEncoding(const std::string& text, const Ref<TextEncoding>& encoding) {
  return encoding->Decode(text);
}
