#pragma once

#include <cstdint>
#include <string>

// Int64.ToText without a locale: plain decimal, no grouping, no padding, a
// leading minus sign for a negative value.
std::string Int64ToText(int64_t value);
