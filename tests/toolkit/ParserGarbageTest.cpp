#include <gtest/gtest.h>

#include <random>
#include <string>

#include "toolkit/FdinfoParser.h"
#include "toolkit/PpDpmParser.h"
#include "toolkit/SysfsText.h"

// Every parser takes any bytes: random texts, weighted towards the characters
// the real files are made of, must neither crash nor read outside the text
// (the sanitizer build checks the latter).
TEST(ParserGarbageTest, RandomBytesAreHandled) {
  std::mt19937 random(20240601);
  const std::string alphabet = "0123456789:* \t\n\r-_abcdefMHZmhzns.xDRIVER=PCI_SLOT_NAME";
  for (int round = 0; round < 20000; ++round) {
    std::string text(random() % 200, '\0');
    for (char& c : text) {
      c = random() % 4 == 0 ? static_cast<char>(random() % 256)
                            : alphabet[random() % alphabet.size()];
    }
    if (auto mhz = ParsePpDpmCurrentMhz(text)) {
      EXPECT_GE(*mhz, 0);
    }
    DrmFdinfo info = ParseFdinfo(text);
    for (const EngineBusyTime* engine : {&info.enc, &info.enc1, &info.dec, &info.jpeg}) {
      if (engine->ns) {
        EXPECT_GE(*engine->ns, 0);
      }
    }
    if (!info.pdev.empty()) {  // a view into the text itself
      EXPECT_GE(info.pdev.data(), text.data());
      EXPECT_LE(info.pdev.data() + info.pdev.size(), text.data() + text.size());
    }
    ParseSysfsInteger(text);
    UeventValue(text, "DRIVER");
    PciSlotLess(text, "0000:03:00.0");
    PciSlotLess("0000:03:00.0", text);
  }
}
