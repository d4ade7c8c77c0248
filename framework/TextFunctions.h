#pragma once

#include <cstdint>
#include <string>

// The framework's string functions. Positions and counts are in characters of
// the UTF-8 text, not bytes, and start at 1. A byte that starts no well-formed
// UTF-8 character counts as one character.

// Where find first occurs in text at or after the character position start
// (a start below 1 searches from the beginning), or 0 when it does not occur
// there. The comparison is exact, byte for byte; an empty find is found
// nowhere.
int64_t InStr(int64_t start, const std::string& text, const std::string& find);

// The first count characters of text (all of it when it is shorter, none for
// a count below 1).
std::string Left(const std::string& text, int64_t count);

// The characters of text from the position start to its end: empty when start
// lies past the end, the whole text for a start below 1.
std::string Mid(const std::string& text, int64_t start);
