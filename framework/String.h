#pragma once

#include <cstdint>
#include <string>

// String.ToInteger: skips leading blanks and reads the leading integer;
// none gives 0, and a value out of range saturates.
int64_t StringToInteger(const std::string& text);

// Str: an integer as plain decimal text.
std::string Str(int64_t value);
