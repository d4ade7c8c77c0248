#pragma once

#include <string>
#include <string_view>

// Text is UTF-8 everywhere in the program; the screen counts in characters,
// one cell each. A byte that starts no well-formed character becomes U+FFFD.
std::u32string DecodeUtf8(std::string_view text);
std::string EncodeUtf8(std::u32string_view text);
