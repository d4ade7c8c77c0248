// A DRM client's fdinfo with any bytes in it, as /proc hands it out.

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "toolkit/FdinfoParser.h"

namespace {

void CheckEngine(const EngineBusyTime& engine) {
  // Busy time is counted in digits: never negative, and only from a line that is there.
  if (engine.ns && (*engine.ns < 0 || !engine.listed)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  DrmFdinfo info = ParseFdinfo(text);
  // The device's address is a piece of the text.
  if (!info.pdev.empty() && (info.pdev.data() < text.data() ||
                             info.pdev.data() + info.pdev.size() > text.data() + size)) {
    std::abort();
  }
  CheckEngine(info.enc);
  CheckEngine(info.enc1);
  CheckEngine(info.dec);
  CheckEngine(info.jpeg);
  return 0;
}
