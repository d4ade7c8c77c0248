/*
 * Checks ParseFdinfo, which turns a DRM fdinfo text into a DrmFdinfo holding the device slot, the
 * client id and, for each of four video engines, whether its line was listed and its busy time in
 * nanoseconds. The cases pin down whole-key matching, nanosecond-only values, the first line of a
 * key winning, and that a text without drm keys gives an empty result.
 */
#include <gtest/gtest.h>

#include <string>

#include "support/SysfsFixture.h"
#include "toolkit/FdinfoParser.h"

// gfx is filled too, so the text holds an engine line beside the four video ones, and each video
// engine gets a different value so a mixed-up key would show.
TEST(FdinfoParserTest, ReadsTheDeviceTheClientAndTheVideoEngines) {
  SysfsFixture::EngineTimes times;
  times.gfx = 99;
  times.enc = 1000;
  times.enc1 = 2000;
  times.dec = 3000;
  times.jpeg = 4000;
  std::string text = SysfsFixture::AmdgpuFdinfo("0000:03:00.0", 17, times);
  DrmFdinfo info = ParseFdinfo(text);
  EXPECT_EQ(info.pdev, "0000:03:00.0");
  EXPECT_EQ(info.clientId, 17u);
  EXPECT_EQ(info.enc.ns, 1000);
  EXPECT_EQ(info.enc1.ns, 2000);
  EXPECT_EQ(info.dec.ns, 3000);
  EXPECT_EQ(info.jpeg.ns, 4000);
  EXPECT_TRUE(info.enc.listed && info.enc1.listed && info.dec.listed && info.jpeg.listed);
}

// A listed engine whose value does not read keeps listed true with no ns, which tells a garbled
// line apart from one the driver left out.
TEST(FdinfoParserTest, KeysMustMatchWholeAndValuesMustReadAsNanoseconds) {
  DrmFdinfo info = ParseFdinfo(
      "drm-engine-encx:\t5 ns\n"                    // another key
      "drm-engine-capacity-enc:\t2\n"               // another key
      "drm-engine-enc_1:\t12 us\n"                  // not nanoseconds
      "drm-engine-dec:\t99999999999999999999 ns\n"  // beyond 64 bits
      "drm-engine-jpeg:\t-5 ns\n"
      "drm-engine-enc_1:\t7 ns\n"  // a second line of a key does not count
      "drm-engine-enc:7 ns\n"      // no blank after the colon is fine
      "drm-client-id:\t12abc\n"
      "drm-pdev:\t  0000:03:00.0  \n");
  // Traced: enc gets 7 only from the colon-only line, as "encx" and "capacity-enc" are other keys;
  // enc_1's first line is in us, so the later 7 ns line is ignored; dec overflows 64 bits and jpeg
  // is negative; "12abc" gives no client id; pdev is trimmed of blanks.
  EXPECT_EQ(info.enc.ns, 7);
  EXPECT_TRUE(info.enc1.listed);
  EXPECT_EQ(info.enc1.ns, std::nullopt);
  EXPECT_TRUE(info.dec.listed);
  EXPECT_EQ(info.dec.ns, std::nullopt);
  EXPECT_TRUE(info.jpeg.listed);
  EXPECT_EQ(info.jpeg.ns, std::nullopt);
  EXPECT_EQ(info.clientId, std::nullopt);
  EXPECT_EQ(info.pdev, "0000:03:00.0");
}

// Ordinary fdinfo keys, an empty text, blank lines with stray colons and a drm-pdev with nothing
// after it must all give an empty pdev, no client id and no engine listed.
TEST(FdinfoParserTest, AnOrdinaryFileOrAnEmptyTextIsNoClient) {
  for (const char* text :
       {"pos:\t0\nflags:\t0100002\nmnt_id:\t25\nino:\t5\n", "", "\n\n:::\n", "drm-pdev:\n"}) {
    DrmFdinfo info = ParseFdinfo(text);
    EXPECT_TRUE(info.pdev.empty()) << text;
    EXPECT_FALSE(info.clientId.has_value());
    EXPECT_FALSE(info.enc.listed || info.enc1.listed || info.dec.listed || info.jpeg.listed);
  }
}

// The last line has no line end; an engine absent from the text is not listed and has no value.
TEST(FdinfoParserTest, EnginesTheDriverLeavesOutAreNotListed) {
  DrmFdinfo info = ParseFdinfo("drm-pdev:\t0000:03:00.0\ndrm-client-id:\t3\ndrm-engine-gfx:\t5 ns");
  EXPECT_EQ(info.clientId, 3u);
  EXPECT_FALSE(info.enc.listed);
  EXPECT_EQ(info.enc.ns, std::nullopt);
}
