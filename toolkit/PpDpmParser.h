#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// The clock the GPU runs at, from a power-play level table such as
// pp_dpm_sclk:
//   0: 500Mhz
//   1: 1340Mhz *
//   2: 2100Mhz
// The current level is the line that ends in a star; its value is in MHz.
// Answers the first starred line that reads as "<level>: <digits>Mhz *",
// or no value (no starred line, garbage, a number too large).
std::optional<int64_t> ParsePpDpmCurrentMhz(std::string_view table);
