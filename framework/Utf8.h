#pragma once

#include <cstddef>
#include <string_view>

// How many bytes the well-formed UTF-8 character at the offset takes (1 to 4),
// or 0 when the byte there does not start one: a stray continuation byte, a
// cut-off sequence, an overlong form, a surrogate or a value past U+10FFFF.
std::size_t Utf8SequenceLength(std::string_view text, std::size_t at);

// The bytes one character of the text takes at the offset. A byte that starts
// no well-formed character counts as a character of its own, so text that is
// not valid UTF-8 still splits into characters in a defined way.
std::size_t Utf8CharacterLength(std::string_view text, std::size_t at);
