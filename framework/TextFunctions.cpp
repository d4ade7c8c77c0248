#include "framework/TextFunctions.h"

#include "framework/Utf8.h"

namespace {

// The byte offset just after the first count characters, or the text's size
// when it holds fewer.
std::size_t ByteOffsetAfter(const std::string& text, int64_t count) {
  std::size_t offset = 0;
  for (int64_t skipped = 0; skipped < count && offset < text.size(); ++skipped) {
    offset += Utf8CharacterLength(text, offset);
  }
  return offset;
}

}  // namespace

int64_t InStr(int64_t start, const std::string& text, const std::string& find) {
  if (find.empty()) return 0;
  int64_t position = start < 1 ? 1 : start;
  // Walk character by character so that a match is only ever reported where
  // a character begins, whatever bytes find and text hold.
  for (std::size_t offset = ByteOffsetAfter(text, position - 1); offset < text.size(); ++position) {
    if (text.compare(offset, find.size(), find) == 0) return position;
    offset += Utf8CharacterLength(text, offset);
  }
  return 0;
}

std::string Left(const std::string& text, int64_t count) {
  if (count < 1) return {};
  return text.substr(0, ByteOffsetAfter(text, count));
}

std::string Mid(const std::string& text, int64_t start) {
  if (start < 1) return text;
  return text.substr(ByteOffsetAfter(text, start - 1));
}
