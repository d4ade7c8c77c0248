// A power-play level table (pp_dpm_sclk, pp_dpm_mclk) with any bytes in it.

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "toolkit/PpDpmParser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view table(reinterpret_cast<const char*>(data), size);
  auto mhz = ParsePpDpmCurrentMhz(table);
  // A clock comes only from a starred line of digits: never negative.
  if (mhz && (*mhz < 0 || table.find('*') == std::string_view::npos)) std::abort();
  return 0;
}
