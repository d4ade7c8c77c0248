// How soon a program's use of the video decoder shows in the registry's
// counter (and so in the readout's flag), whatever the interval between
// queries, with the device folder watched and without.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <tuple>

#include "support/SysfsFixture.h"
#include "toolkit/AmdgpuRegistry.h"
#include "toolkit/DriFolderFixture.h"

namespace {

constexpr const char* kSlot = "0000:03:00.0";
constexpr const char* kDecoder = "HWChannel UVDDec | Commands Submitted";

// (device folder watched, interval in ms)
class AmdgpuClientDiscoveryTest : public ::testing::TestWithParam<std::tuple<bool, int>> {
 protected:
  AmdgpuClientDiscoveryTest() {
    fixture.AddCompleteAmdGpu(0, kSlot);
    // Other processes, some holding many files: as many as the search can
    // look through in a minute at the longest interval (six queries).
    for (int pid = 100; pid < 250; ++pid) {
      fixture.AddProcess(pid);
      if (pid % 15 == 0) HoldFiles(pid, 60);
    }
  }

  bool Watched() const { return std::get<0>(GetParam()); }
  int IntervalMs() const { return std::get<1>(GetParam()); }

  void HoldFiles(int pid, int count) {
    for (int fd = 3; fd < count; ++fd) {
      std::filesystem::create_symlink(
          "/home/user/.cache/file" + std::to_string(fd),
          fixture.ProcRoot() + "/" + std::to_string(pid) + "/fd/" + std::to_string(fd));
    }
  }
  // A program opens the GPU as fd `fd`, a client with id `id` that has
  // decoded `decodedNs` so far.
  void OpenGpu(int pid, int fd, uint64_t id, int64_t decodedNs) {
    fixture.AddDrmClient(pid, fd, Fdinfo(id, decodedNs));
    dri.OpenDevice();
  }
  static std::string Fdinfo(uint64_t id, int64_t decodedNs) {
    SysfsFixture::EngineTimes times;
    times.dec = decodedNs;
    return SysfsFixture::AmdgpuFdinfo(kSlot, id, times);
  }
  // The decoder counter of one query, `IntervalMs` after the one before.
  int64_t Tick() {
    now += IntervalMs();
    return Decoder();
  }
  int64_t Decoder() {
    Ref<Dictionary> statistics = registry.PerformanceStatistics(0);
    return statistics.IsNil() ? -1 : VariantToInt64(statistics->Value(kDecoder));
  }
  // Ticks, the client (pid, fd, id) decoding 1 ms more before each, until
  // the counter shows it; answers the ticks taken (up to `most` + 1).
  int TicksUntilDecoding(int pid, int fd, uint64_t id, int64_t& decodedNs, int most) {
    for (int ticks = 1; ticks <= most; ++ticks) {
      decodedNs += 1000000;
      fixture.SetFdinfo(pid, fd, Fdinfo(id, decodedNs));
      if (Tick() > 0) return ticks;
    }
    return most + 1;
  }
  void Start() {
    Decoder();  // the program's first reading
    for (int tick = 0; tick < 3; ++tick) Tick();
  }

  SysfsFixture fixture;
  DriFolderFixture dri{fixture.Root()};
  int64_t now = 1000000;
  AmdgpuRegistry registry{fixture.SysRoot(), fixture.ProcRoot(),
                          Watched() ? dri.Path() : dri.Absent(), [this] { return now; }};
};

}  // namespace

TEST_P(AmdgpuClientDiscoveryTest, AProgramStartedLaterShowsWithinTwoTicks) {
  Start();
  int64_t decoded = 5000000;  // decoding from its start
  OpenGpu(500, 5, 1, decoded);
  EXPECT_LE(TicksUntilDecoding(500, 5, 1, decoded, 10), 2);

  // One that starts, and opens the GPU a tick later.
  fixture.AddProcess(501);
  Tick();
  decoded = 0;
  OpenGpu(501, 9, 2, decoded);
  EXPECT_LE(TicksUntilDecoding(501, 9, 2, decoded, 10), 2);
}

TEST_P(AmdgpuClientDiscoveryTest, AnotherFileOfAKnownClientShowsWithinTwoTicks) {
  fixture.AddDrmClient(200, 150, Fdinfo(1, 0));  // an idle client from before the start
  Start();
  int64_t decoded = 0;
  OpenGpu(200, 151, 2, decoded);
  EXPECT_LE(TicksUntilDecoding(200, 151, 2, decoded, 10), 2);
}

TEST_P(AmdgpuClientDiscoveryTest, AProgramThatOpensTheGpuLateShowsWithinAMinute) {
  int64_t before = 0;
  fixture.AddDrmClient(240, 160, Fdinfo(1, before));  // decoding before the start
  Decoder();
  int maxTicks = 60000 / IntervalMs();
  EXPECT_LE(TicksUntilDecoding(240, 160, 1, before, maxTicks + 1), maxTicks);

  for (int tick = 0; tick < 100; ++tick) Tick();
  int64_t decoded = 0;
  OpenGpu(230, 170, 2, decoded);  // running since before the start
  EXPECT_LE(TicksUntilDecoding(230, 170, 2, decoded, maxTicks + 1), maxTicks);
}

INSTANTIATE_TEST_SUITE_P(WatchedOrNot, AmdgpuClientDiscoveryTest,
                         ::testing::Combine(::testing::Bool(), ::testing::Values(500, 2000, 10000)),
                         [](const ::testing::TestParamInfo<std::tuple<bool, int>>& info) {
                           return std::string(std::get<0>(info.param) ? "Watched" : "Unwatched") +
                                  "Every" + std::to_string(std::get<1>(info.param)) + "ms";
                         });
