/*
 * Tests AmdgpuRegistry against a fake sysfs and procfs tree built with SysfsFixture: each
 * PerformanceStatistics(index) call answers a new nine-key dictionary, or Nil for an index with no
 * GPU. GPUs are the amdgpu cards in PCI address order, read from the card's own files and its
 * amdgpu hwmon folder, with clocks falling back to the power-play tables. A missing, broken or
 * negative reading gives 0, except that temperature and VRAM keep their last good value. The
 * encoder and decoder counters are how much the video engine times in the fdinfo of that GPU's DRM
 * clients grew since the previous query; the first query only sets the baselines. OpenWatch uses
 * inotify to record which files a query opens, so the tests can check that the value files of a
 * suspended GPU are never opened.
 */
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "support/Nobody.h"
#include "support/SysfsFixture.h"
#include "toolkit/AmdgpuRegistry.h"

namespace {

// Dictionary keys of one query; every query answers all nine of them, as the KeyCount checks below
// expect.
constexpr const char* kLoad = "Device Utilization %";
constexpr const char* kCoreClock = "Core Clock(MHz)";
constexpr const char* kMemoryClock = "Memory Clock(MHz)";
constexpr const char* kTemperature = "Temperature(C)";
constexpr const char* kVram = "inUseVidMemoryBytes";
constexpr const char* kFan = "Fan Speed(RPM)";
constexpr const char* kEncoder = "HWChannel VCELLQ | Commands Submitted";
constexpr const char* kEncoder1 = "HWChannel UVDEncLLQ | Commands Submitted";
constexpr const char* kDecoder = "HWChannel UVDDec | Commands Submitted";
// Used to check that every key is present, or that every key is 0.
constexpr const char* kAllKeys[] = {kLoad, kCoreClock, kMemoryClock, kTemperature, kVram,
                                    kFan,  kEncoder,   kEncoder1,    kDecoder};

// PCI slots; kSlotA (bus 03) sorts before kSlotB (bus 0a), whatever card numbers the tests give
// them.
constexpr const char* kSlotA = "0000:03:00.0";
constexpr const char* kSlotB = "0000:0a:00.0";

// The registry under test reads the fixture's tree and takes the time from `now` through the
// lambda it is given.
class AmdgpuRegistryTest : public ::testing::Test {
 protected:
  // The statistics of the GPU at the index; fails the test when it is Nil.
  Ref<Dictionary> Query(int64_t index) {
    Ref<Dictionary> statistics = registry.PerformanceStatistics(index);
    // EXPECT rather than ASSERT, so the test goes on and the Nil result turns into -999 in Value.
    EXPECT_FALSE(statistics.IsNil()) << "index " << index;
    return statistics;
  }
  // One key of the GPU at the index, which must be held as a 64-bit integer.
  int64_t Value(int64_t index, const char* key) { return Value(Query(index), key); }
  static int64_t Value(const Ref<Dictionary>& statistics, const char* key) {
    // -999 is a value no test expects, so a Nil dictionary makes the comparison fail instead of
    // crashing.
    if (statistics.IsNil()) return -999;
    const Variant& value = statistics->Value(key);
    // Each key must hold an int64_t alternative, not just something VariantToInt64 can convert.
    EXPECT_TRUE(std::holds_alternative<int64_t>(value.Value())) << key;
    return VariantToInt64(value);
  }

  // Declared before the registry, so the fixture's folders exist when the registry is built from
  // them; members are built in declaration order.
  SysfsFixture fixture;
  int64_t now = 0;
  // No device folder to watch: every query looks for new DRM clients.
  AmdgpuRegistry registry{fixture.SysRoot(), fixture.ProcRoot(), fixture.Root() + "/no-dri",
                          [this] { return now; }};
};

// Which files in the watched folders were opened: inotify sees every open,
// whoever runs the test (root reads through chmod 000, but not unseen).
class OpenWatch {
 public:
  // Non-blocking, so the read loop in Opened ends once the queue is empty instead of waiting for
  // the next open.
  OpenWatch() : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) { EXPECT_GE(fd_, 0); }
  ~OpenWatch() { close(fd_); }
  void Watch(const std::string& folder) {
    // Only open events are reported. Each watch descriptor is mapped to its folder so that event
    // paths can be rebuilt.
    int watch = inotify_add_watch(fd_, folder.c_str(), IN_OPEN);
    ASSERT_GE(watch, 0) << folder;
    folders_[watch] = folder;
  }
  // The paths opened since the last call; a watched folder itself shows as "<folder>/".
  std::set<std::string> Opened() {
    std::set<std::string> opened;
    // Aligned for inotify_event, because events are read in place by casting into this buffer.
    alignas(inotify_event) char buffer[16384];
    ssize_t got;
    // read fails with EAGAIN when no events are left, which ends the loop. A full buffer just
    // leads to another read.
    while ((got = read(fd_, buffer, sizeof buffer)) > 0) {
      for (ssize_t at = 0; at < got;) {
        const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
        // A name is nul-padded, so concatenation stops at the real end. An event on the folder
        // itself has len 0 and gives "<folder>/".
        opened.insert(folders_[event->wd] + "/" + (event->len ? event->name : ""));
        // len counts the name together with its padding, so this lands on the next event header.
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      }
    }
    return opened;
  }

 private:
  int fd_;
  std::map<int, std::string> folders_;
};

}  // namespace

// Worked numbers: 875000000 Hz gives 875 MHz, and 2147483648 bytes (2 GiB) is passed through as a
// 64-bit value.
TEST_F(AmdgpuRegistryTest, AGpuAnswersEveryKeyFromItsFile) {
  SysfsFixture::GpuValues values;
  values.busyPercent = 42;
  values.coreClockHz = 1340999999;  // Hz / 1000000, cut
  values.memoryClockHz = 875000000;
  values.edgeMillidegrees = 61999;  // millidegrees / 1000, cut
  values.vramUsedBytes = 2147483648;
  values.fanRpm = 1450;
  fixture.AddCompleteAmdGpu(0, kSlotA, values);
  Ref<Dictionary> statistics = Query(0);
  ASSERT_FALSE(statistics.IsNil());
  // The three engine counters are 0 because a first query only sets the baselines.
  EXPECT_EQ(statistics->KeyCount(), 9);
  for (const char* key : kAllKeys) EXPECT_TRUE(statistics->HasKey(key)) << key;
  EXPECT_EQ(Value(statistics, kLoad), 42);
  EXPECT_EQ(Value(statistics, kCoreClock), 1340);
  EXPECT_EQ(Value(statistics, kMemoryClock), 875);
  EXPECT_EQ(Value(statistics, kTemperature), 61);
  EXPECT_EQ(Value(statistics, kVram), 2147483648);
  EXPECT_EQ(Value(statistics, kFan), 1450);
  EXPECT_EQ(Value(statistics, kEncoder), 0);
  EXPECT_EQ(Value(statistics, kEncoder1), 0);
  EXPECT_EQ(Value(statistics, kDecoder), 0);

  // Each query reads the files anew and answers a dictionary of its own.
  std::string hwmon = fixture.Hwmon(0, 0);
  fixture.Write(fixture.Device(0) + "/gpu_busy_percent", "7\n");
  // -5500 millidegrees gives -5. This is a cut toward zero (integer division), not a floor, which
  // would give -6.
  fixture.Write(hwmon + "/temp1_input", "-5500\n");
  // freq2 is the memory clock: 96000000 Hz gives 96 MHz.
  fixture.Write(hwmon + "/freq2_input", "96000000\n");
  Ref<Dictionary> next = Query(0);
  // A different dictionary object, while the earlier one keeps its own values, as the check after
  // this one shows.
  EXPECT_NE(next, statistics);
  EXPECT_EQ(Value(next, kLoad), 7);
  EXPECT_EQ(Value(next, kTemperature), -5);
  EXPECT_EQ(Value(next, kMemoryClock), 96);
  EXPECT_EQ(Value(statistics, kLoad), 42);
}

// Only the identity files exist, with no hwmon, power-play or value files, yet all nine keys are
// still there, each 0.
TEST_F(AmdgpuRegistryTest, AGpuWithOnlyItsIdentityAnswersZeros) {
  fixture.AddAmdGpu(0, kSlotA);
  Ref<Dictionary> statistics = Query(0);
  ASSERT_FALSE(statistics.IsNil());
  EXPECT_EQ(statistics->KeyCount(), 9);
  for (const char* key : kAllKeys) EXPECT_EQ(Value(statistics, key), 0) << key;
}

// Each case gets its own tree and a registry built from only the two roots, so no state carries
// over from one case to the next.
TEST_F(AmdgpuRegistryTest, ClocksComeFromThePowerPlayTableWhenHwmonHasNoLabelledClock) {
  struct Case {
    const char* what;
    void (*breakHwmon)(SysfsFixture&, const std::string& hwmon);
  };
  const Case cases[] = {
      {"hwmon has it", [](SysfsFixture&, const std::string&) {}},
      {"no hwmon folder",
       [](SysfsFixture& f, const std::string& hwmon) { f.Remove(hwmon + "/.."); }},
      {"hwmon of another driver",
       [](SysfsFixture& f, const std::string& hwmon) { f.Write(hwmon + "/name", "nvme\n"); }},
      {"no labels",
       [](SysfsFixture& f, const std::string& hwmon) {
         // Without labels, neither freq input is taken as a clock.
         f.Remove(hwmon + "/freq1_label");
         f.Remove(hwmon + "/freq2_label");
       }},
      {"other labels",
       [](SysfsFixture& f, const std::string& hwmon) {
         // In this case, as in the others except the first, both clocks are expected to come from
         // the power-play tables.
         f.Write(hwmon + "/freq1_label", "mclk\n");
         f.Write(hwmon + "/freq2_label", "fclk\n");
       }},
      {"inputs unreadable",
       [](SysfsFixture& f, const std::string& hwmon) {
         // One input is unreadable and the other holds text, so neither gives a number.
         f.MakeUnreadable(hwmon + "/freq1_input");
         f.Write(hwmon + "/freq2_input", "N/A\n");
       }},
  };
  for (const Case& c : cases) {
    SysfsFixture tree;
    tree.AddCompleteAmdGpu(0, kSlotA);
    c.breakHwmon(tree, tree.Hwmon(0, 0));
    AmdgpuRegistry amdgpu(tree.SysRoot(), tree.ProcRoot());
    Ref<Dictionary> statistics = amdgpu.PerformanceStatistics(0);
    ASSERT_FALSE(statistics.IsNil()) << c.what;
    // The case lambdas capture nothing, so they convert to function pointers. Only the first
    // case's pointer equals cases[0]'s, so only that case expects hwmon clocks.
    bool fromHwmon = c.breakHwmon == cases[0].breakHwmon;
    // pp_dpm_sclk's starred level is 1000 MHz and pp_dpm_mclk's 500.
    EXPECT_EQ(Value(statistics, kCoreClock), fromHwmon ? 1340 : 1000) << c.what;
    EXPECT_EQ(Value(statistics, kMemoryClock), fromHwmon ? 875 : 500) << c.what;

    // With no starred level and no mclk table, the fallback gives 0. The hwmon case still answers
    // 1340 and 875, because it never uses the tables.
    tree.Write(tree.Device(0) + "/pp_dpm_sclk", "0: 500Mhz\n1: 1000Mhz\n");  // no star
    tree.Remove(tree.Device(0) + "/pp_dpm_mclk");
    statistics = amdgpu.PerformanceStatistics(0);
    EXPECT_EQ(Value(statistics, kCoreClock), fromHwmon ? 1340 : 0) << c.what;
    EXPECT_EQ(Value(statistics, kMemoryClock), fromHwmon ? 875 : 0) << c.what;
  }
}

TEST_F(AmdgpuRegistryTest, TemperaturePrefersEdgeThenJunctionThenTheFirstSensor) {
  struct Case {
    std::map<int, std::string> labels;  // temp<N>_label; "" for none
    int64_t expected;                   // temp<N>_input holds N * 10000 + 500
  };
  // Traced: in case one, the edge sensor is temp2 with 20500 millidegrees, giving 20. In case
  // five, with no labels, the first sensor in number order is temp4, giving 40. In the last case,
  // trailing newlines are stripped and "edge" still matches.
  const Case cases[] = {
      {{{1, "junction"}, {2, "edge"}, {3, "mem"}}, 20},
      {{{1, "mem"}, {2, "junction"}, {3, "edge"}}, 30},
      {{{1, "mem"}, {3, "junction"}}, 30},
      {{{2, "mem"}, {10, "hotspot"}}, 20},  // temp2 comes before temp10
      {{{10, ""}, {4, ""}}, 40},
      {{{1, "edge\n\n"}}, 10},
  };
  for (const Case& c : cases) {
    SysfsFixture tree;
    tree.AddAmdGpu(0, kSlotA);
    // A hwmon folder without the value files of the complete GPU, so only the sensors written
    // below exist.
    std::string hwmon = tree.AddHwmon(0, 0);
    for (const auto& [number, label] : c.labels) {
      std::string sensor = hwmon + "/temp" + std::to_string(number);
      // Adding 500 millidegrees is cut away, so the expected value N * 10 names the sensor that
      // was read.
      tree.Write(sensor + "_input", std::to_string(number * 10000 + 500) + "\n");
      if (!label.empty()) tree.Write(sensor + "_label", label + "\n");
    }
    AmdgpuRegistry amdgpu(tree.SysRoot(), tree.ProcRoot());
    EXPECT_EQ(Value(amdgpu.PerformanceStatistics(0), kTemperature), c.expected)
        << "labels of case expecting " << c.expected;
  }
}

// hwmon0 belongs to another driver and comes first by number. Its 33 degrees and 900 RPM must not
// be taken.
TEST_F(AmdgpuRegistryTest, TheHwmonFolderNamedAmdgpuIsTheOneRead) {
  fixture.AddAmdGpu(0, kSlotA);
  std::string other = fixture.AddHwmon(0, 0, "nvme");
  fixture.Write(other + "/temp1_input", "33000\n");
  fixture.Write(other + "/fan1_input", "900\n");
  std::string amdgpu = fixture.AddHwmon(0, 2);
  fixture.Write(amdgpu + "/temp1_input", "55000\n");
  fixture.Write(amdgpu + "/fan1_input", "1200\n");
  EXPECT_EQ(Value(0, kTemperature), 55);
  EXPECT_EQ(Value(0, kFan), 1200);
}

// 65535 is treated as "no reading" and gives 0, while 65534, one less, is passed through
// unchanged.
TEST_F(AmdgpuRegistryTest, AFanReadingOf65535MeansNoSpeed) {
  fixture.AddCompleteAmdGpu(0, kSlotA);
  fixture.Write(fixture.Hwmon(0, 0) + "/fan1_input", "65535\n");
  EXPECT_EQ(Value(0, kFan), 0);
  fixture.Write(fixture.Hwmon(0, 0) + "/fan1_input", "65534\n");
  EXPECT_EQ(Value(0, kFan), 65534);
}

namespace {

// BreakageName indexes its names by this order, so a new value must be added at the same place in
// both.
enum class Breakage { Absent, Directory, Garbage, Fifo, Empty, NoPermission };

void Break(SysfsFixture& fixture, const std::string& path, Breakage how) {
  switch (how) {
    case Breakage::Absent:
      fixture.Remove(path);
      break;
    case Breakage::Directory:  // opens, but reading fails with EISDIR
      fixture.MakeUnreadable(path);
      break;
    case Breakage::Garbage:
      // Non-numeric text with control and non-ASCII bytes after it.
      fixture.Write(path, "N/A \x01\xff\n");
      break;
    case Breakage::Fifo:  // must neither block the reader nor give a value
      fixture.Remove(path);
      // In this void helper, a failed ASSERT returns from Break only; the calling test goes on.
      ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
      break;
    case Breakage::Empty:
      fixture.Write(path, "");
      break;
    case Breakage::NoPermission:
      // Mode 000 stops an unprivileged reader only, which is why the test runs this case as nobody
      // where it can.
      ASSERT_EQ(chmod(path.c_str(), 0), 0);
      break;
  }
}

}  // namespace

class AmdgpuBrokenFilesTest : public AmdgpuRegistryTest,
                              public ::testing::WithParamInterface<Breakage> {};

// What a query of the broken GPU gives, against what it should: empty when
// it is right. A text, so that a forked child can hand the verdict back.
std::string BrokenQueryMismatch(AmdgpuRegistry& registry) {
  // Runs two queries, so both the first query with broken files and a later one are checked. A key
  // that is wrong in both is named twice.
  std::string mismatch;
  for (int query = 0; query < 2; ++query) {
    Ref<Dictionary> statistics = registry.PerformanceStatistics(0);
    // Stops at once: the other checks would need a dictionary.
    if (statistics.IsNil()) return "no statistics";
    if (statistics->KeyCount() != 9) mismatch += " key count";
    // Temperature 61 and VRAM 2 GiB are the last good readings the test takes before it breaks the
    // files. The engine counters are not checked.
    const std::pair<const char*, int64_t> expected[] = {{kLoad, 0},         {kCoreClock, 0},
                                                        {kMemoryClock, 0},  {kFan, 0},
                                                        {kTemperature, 61}, {kVram, 2147483648}};
    for (const auto& [key, value] : expected) {
      if (VariantToInt64(statistics->Value(key)) != value) mismatch += std::string(" ") + key;
    }
  }
  return mismatch;
}

TEST_P(AmdgpuBrokenFilesTest, ABrokenFileGivesNoValueButTheLastTemperatureAndVram) {
  fixture.AddCompleteAmdGpu(0, kSlotA);
  std::string device = fixture.Device(0), hwmon = fixture.Hwmon(0, 0);
  // These readings set the last temperature and VRAM that must survive the breakage.
  EXPECT_EQ(Value(0, kTemperature), 61);
  EXPECT_EQ(Value(0, kVram), 2147483648);

  // The power-play tables are broken too, so the clocks have no fallback and must be 0.
  for (const std::string& file :
       {device + "/gpu_busy_percent", device + "/mem_info_vram_used", device + "/pp_dpm_sclk",
        device + "/pp_dpm_mclk", hwmon + "/freq1_input", hwmon + "/freq2_input",
        hwmon + "/temp1_input", hwmon + "/temp2_input", hwmon + "/temp3_input",
        hwmon + "/fan1_input"}) {
    Break(fixture, file, GetParam());
  }
  // The child's exit code carries the verdict: 0 when BrokenQueryMismatch found nothing.
  if (GetParam() == Breakage::NoPermission && CanBecomeNobody()) {
    // Root reads files whatever their permissions: the queries run as nobody,
    // in a child, on the fixture given to nobody.
    GiveToNobody(fixture.Root());
    EXPECT_EQ(ExitCodeAsNobody([&] { return BrokenQueryMismatch(registry).empty() ? 0 : 1; }), 0);
  } else {
    EXPECT_EQ(BrokenQueryMismatch(registry), "");
  }

  // Good files again: the values follow.
  for (const std::string& file :
       {device + "/gpu_busy_percent", device + "/mem_info_vram_used", hwmon + "/freq1_input",
        hwmon + "/freq2_input", hwmon + "/temp1_input", hwmon + "/temp2_input",
        hwmon + "/temp3_input", hwmon + "/fan1_input"}) {
    // Removed first, because a broken file may be a fifo, a directory or a file with mode 000 that
    // a plain write cannot replace.
    fixture.Remove(file);
  }
  // The power-play tables stay broken, so the clocks expected below (2000000000 Hz gives 2000 MHz,
  // 1000000000 Hz gives 1000 MHz) can only come from hwmon.
  fixture.Write(device + "/gpu_busy_percent", "12\n");
  fixture.Write(device + "/mem_info_vram_used", "1000000\n");
  fixture.Write(hwmon + "/freq1_input", "2000000000\n");
  fixture.Write(hwmon + "/freq2_input", "1000000000\n");
  fixture.Write(hwmon + "/temp1_input", "70000\n");
  fixture.Write(hwmon + "/temp2_input", "80000\n");
  fixture.Write(hwmon + "/fan1_input", "800\n");
  Ref<Dictionary> statistics = Query(0);
  EXPECT_EQ(Value(statistics, kLoad), 12);
  EXPECT_EQ(Value(statistics, kCoreClock), 2000);
  EXPECT_EQ(Value(statistics, kMemoryClock), 1000);
  EXPECT_EQ(Value(statistics, kTemperature), 70);
  EXPECT_EQ(Value(statistics, kVram), 1000000);
  EXPECT_EQ(Value(statistics, kFan), 800);
}

std::string BreakageName(const ::testing::TestParamInfo<Breakage>& info) {
  // Indexed by the Breakage value, in the enum's order.
  const char* names[] = {"Absent", "Directory", "Garbage", "Fifo", "Empty", "NoPermission"};
  return names[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Breakages, AmdgpuBrokenFilesTest,
                         ::testing::Values(Breakage::Absent, Breakage::Directory, Breakage::Garbage,
                                           Breakage::Fifo, Breakage::Empty, Breakage::NoPermission),
                         BreakageName);

// The same files read on every query stay unreadable, so there is no last good reading to fall
// back on, and both values are 0.
TEST_F(AmdgpuRegistryTest, TemperatureBeforeAnyReadingIsZero) {
  fixture.AddCompleteAmdGpu(0, kSlotA);
  fixture.MakeUnreadable(fixture.Hwmon(0, 0) + "/temp1_input");
  fixture.MakeUnreadable(fixture.Device(0) + "/mem_info_vram_used");
  EXPECT_EQ(Value(0, kTemperature), 0);
  EXPECT_EQ(Value(0, kVram), 0);
}

// Traced: a core clock of -1 in hwmon counts as no reading, so the clock falls back to
// pp_dpm_sclk's starred 1000 MHz.
TEST_F(AmdgpuRegistryTest, NegativeReadingsOfCountsAreNoValue) {
  fixture.AddCompleteAmdGpu(0, kSlotA);
  fixture.Write(fixture.Device(0) + "/gpu_busy_percent", "-3\n");
  fixture.Write(fixture.Device(0) + "/mem_info_vram_used", "-1\n");
  fixture.Write(fixture.Hwmon(0, 0) + "/fan1_input", "-1\n");
  fixture.Write(fixture.Hwmon(0, 0) + "/freq1_input", "-1\n");
  Ref<Dictionary> statistics = Query(0);
  EXPECT_EQ(Value(statistics, kLoad), 0);
  EXPECT_EQ(Value(statistics, kVram), 0);
  EXPECT_EQ(Value(statistics, kFan), 0);
  EXPECT_EQ(Value(statistics, kCoreClock), 1000);  // from pp_dpm_sclk
}

// The files that may be opened while the GPU is asleep are those that identify it and tell its
// power state; no value file or client file is among them.
TEST_F(AmdgpuRegistryTest, ASleepingGpuIsNotWokenByOpeningItsFiles) {
  std::string device = fixture.AddCompleteAmdGpu(0, kSlotA);
  std::string hwmon = fixture.Hwmon(0, 0);
  fixture.AddDrmClient(100, 5, SysfsFixture::AmdgpuFdinfo(kSlotA, 1, {}));
  fixture.SetSuspended(0, true);
  const std::set<std::string> allowed = {
      device + "/vendor", device + "/uevent", device + "/power/runtime_status",
      device + "/hwmon",  device + "/hwmon/", hwmon + "/name"};
  OpenWatch watch;
  // Watches the device, its power folder, the hwmon listing and the amdgpu hwmon folder itself.
  for (const std::string& folder : {device, device + "/power", device + "/hwmon", hwmon}) {
    watch.Watch(folder);
  }

  // Asleep from the first query on: nothing read yet, so temperature and VRAM are 0 too.
  Ref<Dictionary> statistics = Query(0);
  ASSERT_FALSE(statistics.IsNil());
  EXPECT_EQ(statistics->KeyCount(), 9);
  for (const char* key : kAllKeys) EXPECT_EQ(Value(statistics, key), 0) << key;
  std::set<std::string> opened = watch.Opened();
  // Proves the watch works, so an empty or partial set below is not a sign of a dead watch.
  EXPECT_TRUE(opened.count(device + "/power/runtime_status")) << "the watch sees opens";
  for (const std::string& path : opened) EXPECT_TRUE(allowed.count(path)) << "opened " << path;

  // Awake: values read, the engine baselines set.
  fixture.SetSuspended(0, false);
  // The first query since waking reads the temperature. The load query after it also sets the
  // engine baselines from the client's zero times.
  EXPECT_EQ(Value(0, kTemperature), 61);
  Value(0, kLoad);
  // Drops the events of the awake queries.
  watch.Opened();

  // Asleep again: the last temperature and VRAM stay, the rest is 0, and the
  // clients' work is not read either.
  fixture.SetSuspended(0, true);
  // Written while asleep; they must not show until the GPU wakes.
  fixture.Write(hwmon + "/temp1_input", "90000\n");
  fixture.Write(device + "/mem_info_vram_used", "5\n");
  SysfsFixture::EngineTimes times;
  times.enc = times.dec = 1000;
  fixture.SetFdinfo(100, 5, SysfsFixture::AmdgpuFdinfo(kSlotA, 1, times));
  watch.Opened();  // the fixture's own writes
  for (int query = 0; query < 2; ++query) {
    statistics = Query(0);
    EXPECT_EQ(Value(statistics, kLoad), 0);
    EXPECT_EQ(Value(statistics, kCoreClock), 0);
    EXPECT_EQ(Value(statistics, kMemoryClock), 0);
    EXPECT_EQ(Value(statistics, kFan), 0);
    EXPECT_EQ(Value(statistics, kEncoder), 0);
    EXPECT_EQ(Value(statistics, kDecoder), 0);
    EXPECT_EQ(Value(statistics, kTemperature), 61);
    EXPECT_EQ(Value(statistics, kVram), 2147483648);
  }
  opened = watch.Opened();
  // Something was opened, runtime_status at least, so the check below covers real opens.
  EXPECT_FALSE(opened.empty());
  for (const std::string& path : opened) EXPECT_TRUE(allowed.count(path)) << "opened " << path;

  // "suspending" is on its way to sleep and is not woken either.
  fixture.Write(device + "/power/runtime_status", "suspending\n");
  // Drops the event of the fixture's own write.
  watch.Opened();
  EXPECT_EQ(Value(0, kTemperature), 61);
  for (const std::string& path : watch.Opened()) EXPECT_TRUE(allowed.count(path)) << path;

  // Awake again: what the clients did shows as growth (a sleeping GPU ran none of it).
  fixture.SetSuspended(0, false);
  statistics = Query(0);
  EXPECT_EQ(Value(statistics, kTemperature), 90);
  EXPECT_EQ(Value(statistics, kVram), 5);
  // Traced: the baseline was 0 at the awake queries, and the client's times of 1000 written while
  // asleep show as growth of 1000 on the first query after waking.
  EXPECT_EQ(Value(statistics, kEncoder), 1000);
  EXPECT_EQ(Value(statistics, kDecoder), 1000);
}

// Traced: card10 at bus 03 is index 0, card1 at 0a is index 1 and card2 at 10 is index 2.
// Connectors, render nodes, cards of other vendors or drivers, the 0x10021 vendor value and stray
// files in the DRM class folder add no GPU.
TEST_F(AmdgpuRegistryTest, GpusAreTheAmdgpuCardsInPciOrder) {
  SysfsFixture::GpuValues values;
  values.busyPercent = 1;
  fixture.AddCompleteAmdGpu(1, kSlotB, values);  // card1 at 0a
  values.busyPercent = 10;
  fixture.AddCompleteAmdGpu(10, kSlotA, values);  // card10 at 03 comes first
  values.busyPercent = 20;
  fixture.AddCompleteAmdGpu(2, "0000:10:00.0", values);
  fixture.AddConnector(1, "DP-1", "0000:01:00.0");
  fixture.AddConnector(10, "HDMI-A-1", "0000:01:00.0");
  fixture.AddRenderNode(128, "0000:01:00.0");
  fixture.AddOtherGpu(0, "0000:01:00.0", "0x10de", "nvidia");
  fixture.AddOtherGpu(3, "0000:02:00.0", "0x1002", "radeon");  // AMD, older driver
  fixture.AddOtherGpu(4, "0000:02:00.1", "0x10021", "amdgpu");
  fixture.Write(fixture.DrmClass() + "/card", "");
  fixture.Write(fixture.DrmClass() + "/version", "drm 1.1.0 20060810\n");

  EXPECT_EQ(Value(0, kLoad), 10);
  EXPECT_EQ(Value(1, kLoad), 1);
  EXPECT_EQ(Value(2, kLoad), 20);
  // Past the last GPU, negative or at either extreme of int64_t: each index answers Nil.
  EXPECT_TRUE(registry.PerformanceStatistics(3).IsNil());
  EXPECT_TRUE(registry.PerformanceStatistics(-1).IsNil());
  EXPECT_TRUE(registry.PerformanceStatistics(INT64_MAX).IsNil());
  EXPECT_TRUE(registry.PerformanceStatistics(INT64_MIN).IsNil());
}

// card0's uevent has no PCI slot, so it sorts after card1 at 0a even though its slot is 03.
TEST_F(AmdgpuRegistryTest, AGpuWithoutPciAddressComesLast) {
  SysfsFixture::GpuValues values;
  values.busyPercent = 5;
  std::string device = fixture.AddCompleteAmdGpu(0, kSlotA, values);
  fixture.Write(device + "/uevent", "DRIVER=amdgpu\n");
  values.busyPercent = 6;
  fixture.AddCompleteAmdGpu(1, kSlotB, values);
  EXPECT_EQ(Value(0, kLoad), 6);
  EXPECT_EQ(Value(1, kLoad), 5);
}

// Both a removed DRM class folder and roots that never existed give Nil, not a failure.
TEST_F(AmdgpuRegistryTest, NoDrmFolderMeansNoGpu) {
  fixture.Remove(fixture.DrmClass());
  EXPECT_TRUE(registry.PerformanceStatistics(0).IsNil());
  AmdgpuRegistry nowhere("/nonexistent/sys", "/nonexistent/proc");
  EXPECT_TRUE(nowhere.PerformanceStatistics(0).IsNil());
}

// The GPU list is read again on each query, so a removed card answers Nil and a returned card is
// found under its new number.
TEST_F(AmdgpuRegistryTest, GpusThatGoAndComeAreFollowed) {
  SysfsFixture::GpuValues values;
  values.busyPercent = 10;
  fixture.AddCompleteAmdGpu(0, kSlotA, values);
  values.busyPercent = 20;
  fixture.AddCompleteAmdGpu(1, kSlotB, values);
  EXPECT_EQ(Value(0, kLoad), 10);
  EXPECT_EQ(Value(1, kLoad), 20);

  fixture.RemoveGpu(1);
  EXPECT_TRUE(registry.PerformanceStatistics(1).IsNil());
  EXPECT_EQ(Value(0, kLoad), 10);

  fixture.RemoveGpu(0);
  EXPECT_TRUE(registry.PerformanceStatistics(0).IsNil());

  // Back, under new card numbers: found when asked for.
  values.busyPercent = 30;
  fixture.AddCompleteAmdGpu(5, kSlotB, values);
  EXPECT_EQ(Value(0, kLoad), 30);
  values.busyPercent = 40;
  fixture.AddCompleteAmdGpu(4, kSlotA, values);
  // Traced: slot A, now card4, is index 0 with load 40, and slot B, now card5, has moved to index
  // 1.
  EXPECT_EQ(Value(1, kLoad), 30);  // slot a sorts first; index 1 is slot b now
  EXPECT_EQ(Value(0, kLoad), 40);
}

// Without a power folder, the GPU is taken as awake and its load of 37 is read on every query, not
// treated as asleep.
TEST_F(AmdgpuRegistryTest, AGpuWithoutRuntimePowerManagementIsStillFollowed) {
  std::string device = fixture.AddCompleteAmdGpu(0, kSlotA);
  fixture.Remove(device + "/power");
  EXPECT_EQ(Value(0, kLoad), 37);
  EXPECT_EQ(Value(0, kLoad), 37);
  fixture.RemoveGpu(0);
  EXPECT_TRUE(registry.PerformanceStatistics(0).IsNil());
}

TEST_F(AmdgpuRegistryTest, ARenumberedHwmonFolderIsFoundAgain) {
  fixture.AddCompleteAmdGpu(0, kSlotA);
  EXPECT_EQ(Value(0, kTemperature), 61);
  // The driver was reloaded: hwmon0 went, hwmon3 came.
  fixture.Remove(fixture.Hwmon(0, 0));
  // The new folder has a new number, so the old hwmon path goes stale; the values checked below
  // come from hwmon3.
  std::string hwmon = fixture.AddHwmon(0, 3);
  fixture.Write(hwmon + "/temp1_input", "77000\n");
  fixture.Write(hwmon + "/fan1_input", "999\n");
  // The query that finds the files gone still answers, with the last temperature.
  EXPECT_EQ(Value(0, kTemperature), 61);
  Ref<Dictionary> statistics = Query(0);
  EXPECT_EQ(Value(statistics, kTemperature), 77);
  EXPECT_EQ(Value(statistics, kFan), 999);
}

// Started while the driver was binding: the card is there before its hwmon
// folder. Later, the folder goes for a while and comes back renumbered.
TEST_F(AmdgpuRegistryTest, AHwmonFolderThatComesAfterTheCardIsFound) {
  std::string device = fixture.AddCompleteAmdGpu(0, kSlotA);
  fixture.Remove(device + "/hwmon");
  EXPECT_EQ(Value(0, kTemperature), 0);
  EXPECT_EQ(Value(0, kCoreClock), 1000) << "the power-play table's level";
  EXPECT_EQ(Value(0, kFan), 0);
  std::string hwmon = fixture.AddHwmon(0, 2);
  fixture.Write(hwmon + "/freq1_label", "sclk\n");
  fixture.Write(hwmon + "/freq1_input", "1900000000\n");
  fixture.Write(hwmon + "/temp1_input", "58000\n");
  fixture.Write(hwmon + "/fan1_input", "1200\n");
  Ref<Dictionary> statistics = Query(0);
  EXPECT_EQ(Value(statistics, kTemperature), 58);
  EXPECT_EQ(Value(statistics, kCoreClock), 1900);
  EXPECT_EQ(Value(statistics, kFan), 1200);

  // Once the hwmon folder is gone, the fan gives 0, while the temperature keeps its last reading.
  fixture.Remove(device + "/hwmon");
  EXPECT_EQ(Value(0, kTemperature), 58) << "the last reading";
  EXPECT_EQ(Value(0, kFan), 0);
  hwmon = fixture.AddHwmon(0, 5);
  fixture.Write(hwmon + "/temp1_input", "63000\n");
  EXPECT_EQ(Value(0, kTemperature), 63);
}

TEST_F(AmdgpuRegistryTest, ItsOwnFilesAreRewrittenWhileItRuns) {
  // Files replaced by rename, as tools and the fixture write them, are read anew.
  fixture.AddCompleteAmdGpu(0, kSlotA);
  // Five rewrites: 0, 25, 50, 75 and 100. Each query must show the newest load.
  for (int load = 0; load <= 100; load += 25) {
    fixture.Write(fixture.Device(0) + "/gpu_busy_percent", std::to_string(load) + "\n");
    EXPECT_EQ(Value(0, kLoad), load);
  }
}

// --- engine counters from the DRM clients ---

namespace {

// gfx is set to a large value that is the same in every call; the expected counters below show
// that gfx time never adds to them.
SysfsFixture::EngineTimes Times(int64_t enc, int64_t enc1, int64_t dec, int64_t jpeg) {
  SysfsFixture::EngineTimes times;
  times.gfx = 123456789;
  times.enc = enc;
  times.enc1 = enc1;
  times.dec = dec;
  times.jpeg = jpeg;
  return times;
}

}  // namespace

// The two clients on slot A count for GPU 0, and client 300 on slot B counts for GPU 1 only.
TEST_F(AmdgpuRegistryTest, CountersAreTheVideoEnginesGrowthOfTheGpusClients) {
  fixture.AddCompleteAmdGpu(0, kSlotA);
  fixture.AddCompleteAmdGpu(1, kSlotB);
  // Few enough other processes for the first query to examine them all.
  for (int pid = 1; pid < 10; ++pid) fixture.AddProcess(pid);
  fixture.AddDrmClient(100, 7, SysfsFixture::AmdgpuFdinfo(kSlotA, 1, Times(1000, 10, 500, 50)));
  fixture.AddDrmClient(200, 9, SysfsFixture::AmdgpuFdinfo(kSlotA, 2, Times(0, 0, 0, 0)),
                       "/dev/dri/card0");
  fixture.AddDrmClient(300, 4, SysfsFixture::AmdgpuFdinfo(kSlotB, 3, Times(5, 5, 5, 5)));

  Ref<Dictionary> first = Query(0);  // the first query only sets the baselines
  EXPECT_EQ(Value(first, kEncoder), 0);
  EXPECT_EQ(Value(first, kEncoder1), 0);
  EXPECT_EQ(Value(first, kDecoder), 0);

  fixture.SetFdinfo(100, 7, SysfsFixture::AmdgpuFdinfo(kSlotA, 1, Times(1400, 17, 800, 70)));
  fixture.SetFdinfo(200, 9, SysfsFixture::AmdgpuFdinfo(kSlotA, 2, Times(100, 0, 1, 0)));
  fixture.SetFdinfo(300, 4, SysfsFixture::AmdgpuFdinfo(kSlotB, 3, Times(9999, 9999, 9999, 9999)));
  Ref<Dictionary> second = Query(0);
  // Traced: client 1's encoder grew from 1000 to 1400 and client 2's from 0 to 100, so 400 + 100 =
  // 500.
  EXPECT_EQ(Value(second, kEncoder), 400 + 100);
  EXPECT_EQ(Value(second, kEncoder1), 7);
  // Decoder growth includes jpeg: client 1's dec 500 to 800 and jpeg 50 to 70, plus client 2's dec
  // 0 to 1, giving 300 + 20 + 1.
  EXPECT_EQ(Value(second, kDecoder), 300 + 20 + 1);

  // The counters are growth since the previous query, not totals, so unchanged times give 0.
  Ref<Dictionary> idle = Query(0);  // nothing new
  EXPECT_EQ(Value(idle, kEncoder), 0);
  EXPECT_EQ(Value(idle, kEncoder1), 0);
  EXPECT_EQ(Value(idle, kDecoder), 0);

  // The other GPU counts its own client only, from its own first query.
  EXPECT_EQ(Value(1, kEncoder), 0);
  fixture.SetFdinfo(300, 4, SysfsFixture::AmdgpuFdinfo(kSlotB, 3, Times(10099, 9999, 9999, 9999)));
  EXPECT_EQ(Value(1, kEncoder), 100);
  // GPU 0's baselines were left as they were, so nothing grew.
  EXPECT_EQ(Value(0, kEncoder), 0);
}

TEST_F(AmdgpuRegistryTest, ClientsThatEndOrRestartNeverMakeCountersNegative) {
  fixture.AddCompleteAmdGpu(0, kSlotA);
  fixture.AddDrmClient(100, 7, SysfsFixture::AmdgpuFdinfo(kSlotA, 1, Times(50000, 0, 9000, 0)));
  Query(0);

  // The client ends; a new one, with small counters, starts in a new process:
  // all its time was spent since the previous query, and the old one's last
  // stretch cannot be read any more.
  fixture.RemoveProcess(100);
  fixture.AddDrmClient(101, 7, SysfsFixture::AmdgpuFdinfo(kSlotA, 2, Times(30, 0, 20, 0)));
  Ref<Dictionary> restarted = Query(0);
  // A client found in a new process counts all its time: 30 for the encoder, 20 for the decoder.
  EXPECT_EQ(Value(restarted, kEncoder), 30);
  EXPECT_EQ(Value(restarted, kDecoder), 20);

  // The same process closes its device and opens it again (a new client id, small counters).
  fixture.SetFdinfo(101, 7, SysfsFixture::AmdgpuFdinfo(kSlotA, 3, Times(5, 0, 5, 0)));
  Ref<Dictionary> reopened = Query(0);
  // The new id in the same process and fd gives 0 here, with its 5 taken as the baseline. The next
  // query gives 25 - 5 = 20.
  EXPECT_EQ(Value(reopened, kEncoder), 0);
  EXPECT_EQ(Value(reopened, kDecoder), 0);
  fixture.SetFdinfo(101, 7, SysfsFixture::AmdgpuFdinfo(kSlotA, 3, Times(25, 0, 6, 0)));
  EXPECT_EQ(Value(0, kEncoder), 20);

  // Every client gone: 0, not minus what they had.
  fixture.RemoveProcess(101);
  // The growth of a client that has gone is never taken as a drop, so the counters are 0, not
  // negative.
  Ref<Dictionary> gone = Query(0);
  EXPECT_EQ(Value(gone, kEncoder), 0);
  EXPECT_EQ(Value(gone, kDecoder), 0);
}

TEST_F(AmdgpuRegistryTest, OnlyFilesOfDrmDevicesOfThisGpuCount) {
  fixture.AddCompleteAmdGpu(0, kSlotA);
  std::string fdinfo = SysfsFixture::AmdgpuFdinfo(kSlotA, 1, Times(0, 0, 0, 0));
  std::string grown = SysfsFixture::AmdgpuFdinfo(kSlotA, 1, Times(1000, 0, 0, 0));
  // Pids 100 to 102 do not count: the fd does not link to a DRM device, the fdinfo has no
  // drm-pdev, or the slot is another function of the card. Only client 5 counts, so the encoder is
  // 1 and not 2001.
  fixture.AddDrmClient(100, 3, fdinfo, "/tmp/not-a-device");  // the fdinfo alone is not enough
  fixture.AddDrmClient(101, 3, "pos:\t0\nflags:\t02\n");      // a DRM node but no drm-pdev
  fixture.AddDrmClient(102, 3, SysfsFixture::AmdgpuFdinfo("0000:03:00.1", 4, Times(0, 0, 0, 0)));
  fixture.AddDrmClient(103, 3, SysfsFixture::AmdgpuFdinfo(kSlotA, 5, Times(0, 0, 0, 0)));
  Query(0);
  fixture.SetFdinfo(100, 3, grown);
  fixture.SetFdinfo(102, 3, SysfsFixture::AmdgpuFdinfo("0000:03:00.1", 4, Times(1000, 0, 0, 0)));
  fixture.SetFdinfo(103, 3, SysfsFixture::AmdgpuFdinfo(kSlotA, 5, Times(1, 0, 0, 0)));
  EXPECT_EQ(Value(0, kEncoder), 1);
}

TEST_F(AmdgpuRegistryTest, AClientSharedByTwoProcessesCountsOnce) {
  fixture.AddCompleteAmdGpu(0, kSlotA);
  // A parent and the child that inherited its fd: one client id, one client.
  fixture.AddDrmClient(100, 5, SysfsFixture::AmdgpuFdinfo(kSlotA, 9, Times(0, 0, 0, 0)));
  fixture.AddDrmClient(101, 5, SysfsFixture::AmdgpuFdinfo(kSlotA, 9, Times(0, 0, 0, 0)));
  fixture.AddDrmClient(101, 6, SysfsFixture::AmdgpuFdinfo(kSlotA, 9, Times(0, 0, 0, 0)));
  Query(0);
  for (auto [pid, fd] : {std::pair{100, 5}, {101, 5}, {101, 6}}) {
    fixture.SetFdinfo(pid, fd, SysfsFixture::AmdgpuFdinfo(kSlotA, 9, Times(700, 0, 0, 0)));
  }
  EXPECT_EQ(Value(0, kEncoder), 700);
}

TEST_F(AmdgpuRegistryTest, GarbledFdinfoGivesNoValueAndKeepsTheBaseline) {
  fixture.AddCompleteAmdGpu(0, kSlotA);
  fixture.AddDrmClient(100, 5, SysfsFixture::AmdgpuFdinfo(kSlotA, 9, Times(100, 0, 0, 0)));
  Query(0);
  // The encoder line holds no number, so this query gives 0 and keeps the baseline of 100. The
  // next query gives 160 - 100 = 60.
  fixture.SetFdinfo(100, 5,
                    "drm-pdev:\t" + std::string(kSlotA) +
                        "\ndrm-client-id:\t9\ndrm-engine-enc:\t\xff\xfe garbage\n");
  EXPECT_EQ(Value(0, kEncoder), 0);
  fixture.SetFdinfo(100, 5, SysfsFixture::AmdgpuFdinfo(kSlotA, 9, Times(160, 0, 0, 0)));
  EXPECT_EQ(Value(0, kEncoder), 60);
}
