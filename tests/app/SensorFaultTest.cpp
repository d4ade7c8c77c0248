// The whole program in process on the amdgpu registry over a fixture sysfs:
// sensor files that vanish, become unreadable or hold garbage between two
// ticks, and a GPU that goes away.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/StatisticsReading.h"
#include "support/FileHelpers.h"
#include "support/ProgramScenario.h"
#include "support/SysfsFixture.h"
#include "toolkit/AmdgpuRegistry.h"
#include "toolkit/IORegistryMBS.h"
#include "toolkit/NSStatusItemMBS.h"

namespace {

// PCI slot of the fixture GPU, used both to build its sysfs files and in the drm-pdev line of
// client fdinfo, so a client entry only counts when it names this slot.
constexpr const char* kSlot = "0000:03:00.0";
// Each Tick advances the test clock by this many milliseconds, and the tests expect one such
// advance to put one fresh reading into the status title.
constexpr int64_t kPeriodMs = 2000;

// What the status title shows; the fixture GPU's values by default.
struct Shown {
  // The defaults match the fixture GPU, so a default Shown gives the baseline title and each test
  // changes only the fields its case moves.
  int64_t load = 37;
  int64_t coreMhz = 1340;
  int64_t memoryMhz = 875;
  int64_t temperature = 61;
  int64_t vramMb = 2147;
  int64_t fan = 1450;
  std::string encoder = "N";

  // Spacing and order must match the program's status title byte for byte; the decoder flag is
  // fixed at N because no case here touches it, e.g. the defaults give "Load 37%   Dec N Enc N
  // GPU/VRAM 1340/875MHz  61C  VRAM used 2147MB 1450RPM".
  std::string Title() const {
    return "Load " + std::to_string(load) + "%   Dec N Enc " + encoder + "  GPU/VRAM " +
           std::to_string(coreMhz) + "/" + std::to_string(memoryMhz) + "MHz  " +
           std::to_string(temperature) + "C  VRAM used " + std::to_string(vramMb) + "MB " +
           std::to_string(fan) + "RPM";
  }
};

class AmdgpuProgramTest : public ProgramScenario {
 protected:
  // The GPU files are written and the registry installed before any test calls Start, so the
  // program's first reading already finds the GPU.
  void SetUp() override {
    ProgramScenario::SetUp();
    fixture.AddCompleteAmdGpu(0, kSlot);
    IORegistryMBS::InstallRegistry(
        std::make_shared<AmdgpuRegistry>(fixture.SysRoot(), fixture.ProcRoot()));
  }

  // Reads the title through App()->s, so it needs the status item to still exist after the
  // advance.
  std::string Tick() {
    clock->advance(kPeriodMs);
    return App()->s->Title();
  }
  // Still running: no message, no failure, no quit.
  void ExpectRunning(const std::string& context) {
    EXPECT_TRUE(screen->messages.empty()) << context;
    EXPECT_TRUE(screen->reports.empty()) << context;
    EXPECT_FALSE(RuntimeEventLoop().QuitRequested()) << context;
  }
  std::string Device() const { return fixture.Device(0); }
  std::string Hwmon() const { return fixture.Hwmon(0, 0); }

  SysfsFixture fixture;
};

// A way for a sensor file to go wrong between two ticks.
struct Fault {
  // Label joined to the sensor's name in each failure message.
  const char* what;
  // Damages one file in place through the fixture; each entry below is a capture-free lambda, so
  // it fits this plain function pointer.
  void (*apply)(const SysfsFixture& fixture, const std::string& path);
};

// Every sensor case runs through all six faults in this order, mending its files between them.
const Fault kFaults[] = {
    {"vanishes", [](const SysfsFixture& f, const std::string& path) { f.Remove(path); }},
    {"cannot be read",
     [](const SysfsFixture& f, const std::string& path) { f.MakeUnreadable(path); }},
    {"holds letters",
     [](const SysfsFixture& f, const std::string& path) { f.Write(path, "12ab\n"); }},
    {"is empty", [](const SysfsFixture& f, const std::string& path) { f.Write(path, ""); }},
    {"overflows",
     [](const SysfsFixture& f, const std::string& path) { f.Write(path, std::string(40, '9')); }},
    {"holds binary bytes",
     [](const SysfsFixture& f, const std::string& path) {
       // The length argument keeps the embedded NUL and the bytes after it, which a plain C string
       // would cut off.
       f.Write(path, std::string("\xff\0\x01*\n", 5));
     }},
};

// A sensor: the files behind one value of the title (all of them go wrong
// together, so no fallback stands in), a new reading to see it follow before
// the fault, and what the title shows while the files are broken.
struct Sensor {
  const char* what;
  // All files behind the value are broken together, so no second source can stand in for a broken
  // one.
  std::vector<std::string> files;  // relative to the card's folder
  // One entry per file, in the same order as files, since Restore pairs them by index.
  std::vector<std::string> newValues;
  // Applied to a default Shown to give the title expected once newValues are in place.
  void (*changed)(Shown&);
  // Applied after changed, so fields it leaves alone keep the new reading; that is how temperature
  // and video memory are expected to hold their last value.
  void (*broken)(Shown&);
};

// Lets gtest print a parameter by its name instead of as raw bytes in test names and failures.
void PrintTo(const Sensor& sensor, std::ostream* out) { *out << sensor.what; }

class SensorFaultTest : public AmdgpuProgramTest, public ::testing::WithParamInterface<Sensor> {
 protected:
  // Sensor paths are written relative to card0 under the DRM class folder, e.g.
  // "device/gpu_busy_percent".
  std::string Path(const std::string& file) const { return fixture.DrmClass() + "/card0/" + file; }
  // Removes before writing, so a file made unreadable is replaced by a new one rather than
  // rewritten in place.
  void Restore(const std::vector<std::string>& files, const std::vector<std::string>& values) {
    for (size_t i = 0; i < files.size(); ++i) {
      fixture.Remove(Path(files[i]));
      fixture.Write(Path(files[i]), values[i]);
    }
  }
};

TEST_P(SensorFaultTest, BrokenFilesGiveTheRegistrysValueAndTheProgramRunsOn) {
  const Sensor& sensor = GetParam();
  std::vector<std::string> original;
  // The pristine bytes are saved before Start, so mending after each fault returns exactly to the
  // baseline title.
  for (const std::string& file : sensor.files) original.push_back(ReadFileBytes(Path(file)));
  Start();
  // ASSERT rather than EXPECT: every later expectation is built from this baseline.
  ASSERT_EQ(App()->s->Title(), Shown().Title());
  for (const Fault& fault : kFaults) {
    const std::string context = std::string(sensor.what) + " " + fault.what;
    // Setting new values first shows the program really follows these files, so the broken ticks
    // cannot pass just by showing the start value.
    Restore(sensor.files, sensor.newValues);
    Shown now;
    sensor.changed(now);
    EXPECT_EQ(Tick(), now.Title()) << context << ": the new reading";
    for (const std::string& file : sensor.files) fault.apply(fixture, Path(file));
    sensor.broken(now);
    // Two ticks under the fault check that the broken value stays put, not that it only shows
    // once.
    EXPECT_EQ(Tick(), now.Title()) << context;
    EXPECT_EQ(Tick(), now.Title()) << context << ", a tick later";
    ExpectRunning(context);
    Restore(sensor.files, original);
    EXPECT_EQ(Tick(), Shown().Title()) << context << ": mended";
  }
}

// While broken, load, both clocks and fan read 0, but temperature and video memory keep the new
// reading (64 and 3000). The clocks pair hwmon Hz with the starred power-play level: 2100000000 Hz
// is 2100 MHz.
INSTANTIATE_TEST_SUITE_P(
    Sensors, SensorFaultTest,
    ::testing::Values(Sensor{"load",
                             {"device/gpu_busy_percent"},
                             {"88\n"},
                             [](Shown& s) { s.load = 88; },
                             [](Shown& s) { s.load = 0; }},
                      Sensor{"core clock",
                             {"device/hwmon/hwmon0/freq1_input", "device/pp_dpm_sclk"},
                             {"2100000000\n", "0: 500Mhz \n1: 2100Mhz *\n"},
                             [](Shown& s) { s.coreMhz = 2100; },
                             [](Shown& s) { s.coreMhz = 0; }},
                      Sensor{"memory clock",
                             {"device/hwmon/hwmon0/freq2_input", "device/pp_dpm_mclk"},
                             {"1000000000\n", "0: 96Mhz \n1: 1000Mhz *\n"},
                             [](Shown& s) { s.memoryMhz = 1000; },
                             [](Shown& s) { s.memoryMhz = 0; }},
                      // Every temperature sensor, so that no other one stands in.
                      Sensor{"temperature",
                             {"device/hwmon/hwmon0/temp1_input", "device/hwmon/hwmon0/temp2_input",
                              "device/hwmon/hwmon0/temp3_input"},
                             {"64000\n", "70000\n", "72000\n"},
                             [](Shown& s) { s.temperature = 64; },
                             [](Shown& s) { s.temperature = 64; }},
                      Sensor{"video memory",
                             {"device/mem_info_vram_used"},
                             {"3000000000\n"},
                             [](Shown& s) { s.vramMb = 3000; },
                             [](Shown& s) { s.vramMb = 3000; }},
                      Sensor{"fan",
                             {"device/hwmon/hwmon0/fan1_input"},
                             {"2200\n"},
                             [](Shown& s) { s.fan = 2200; },
                             [](Shown& s) { s.fan = 0; }}));

// With hwmon gone the clocks fall back to the starred power-play levels of the fixture tables,
// 1000 and 500 MHz, the fan to 0, and the temperature holds. Load and video memory are untouched
// because their files sit outside hwmon.
TEST_F(AmdgpuProgramTest, HwmonFolderThatGoesAndComesBackRenumbered) {
  Start();
  fixture.Remove(Hwmon());
  Shown gone;
  gone.coreMhz = 1000;  // the power-play tables' starred levels
  gone.memoryMhz = 500;
  gone.fan = 0;  // the temperature stays at its last reading
  EXPECT_EQ(Tick(), gone.Title());
  EXPECT_EQ(Tick(), gone.Title());
  ExpectRunning("no hwmon");

  SysfsFixture::GpuValues values;
  values.edgeMillidegrees = 66000;
  values.fanRpm = 900;
  // The folder comes back under a new number, so the program has to find it again rather than
  // reuse the old hwmon0 path.
  std::string hwmon = fixture.AddHwmon(0, 3);
  for (const auto& [file, text] :
       std::vector<std::pair<std::string, std::string>>{{"freq1_label", "sclk"},
                                                        {"freq1_input", "1340000000"},
                                                        {"freq2_label", "mclk"},
                                                        {"freq2_input", "875000000"},
                                                        {"temp1_label", "edge"},
                                                        {"temp1_input", "66000"},
                                                        {"fan1_input", "900"}}) {
    // Values end in a newline, as sysfs files do.
    fixture.Write(hwmon + "/" + file, text + "\n");
  }
  Shown back;
  back.temperature = 66;
  back.fan = 900;
  EXPECT_EQ(Tick(), back.Title());
  ExpectRunning("hwmon back");
}

// The encoder flag is Y only when a client's encoder time grows between two ticks; text that does
// not parse, a garbled file or a gone process counts as no growth.
TEST_F(AmdgpuProgramTest, GarbledOrVanishedClientFdinfoCountsNothing) {
  SysfsFixture::EngineTimes busy;
  busy.enc = 1000000;
  // Process 4242, descriptor 5, client id 7, with 1000000 ns of encoder time; the first tick has
  // nothing earlier to compare against, so it shows N.
  fixture.AddDrmClient(4242, 5, SysfsFixture::AmdgpuFdinfo(kSlot, 7, busy));
  Start();
  Shown idle;
  EXPECT_EQ(Tick(), idle.Title()) << "no growth yet";
  // Growth from 1000000 to 3000000 ns between ticks turns the flag on.
  busy.enc = 3000000;
  fixture.SetFdinfo(4242, 5, SysfsFixture::AmdgpuFdinfo(kSlot, 7, busy));
  Shown encoding;
  encoding.encoder = "Y";
  EXPECT_EQ(Tick(), encoding.Title());
  fixture.SetFdinfo(4242, 5,
                    "drm-driver:\tamdgpu\ndrm-client-id:\t7\ndrm-pdev:\t" + std::string(kSlot) +
                        "\ndrm-engine-enc:\t9x9 ns\n");
  EXPECT_EQ(Tick(), idle.Title()) << "garbled";
  // The length 9 keeps the NUL and the bytes after it.
  fixture.SetFdinfo(4242, 5, std::string("\xff\0garbage", 9));
  EXPECT_EQ(Tick(), idle.Title()) << "not a client's any more";
  fixture.RemoveProcess(4242);
  EXPECT_EQ(Tick(), idle.Title()) << "process gone";
  ExpectRunning("clients");
}

// Once the GPU is gone, a reading shows the no-statistics message and quits with status 0; Close
// still saves the empty preferences and takes the status item out.
TEST_F(AmdgpuProgramTest, GpuThatGoesAwayBetweenTicksEndsWithTheMessageAndStatusZero) {
  Start();
  ASSERT_EQ(Tick(), Shown().Title());
  fixture.RemoveGpu(0);
  // Advances without reading the title, since this reading fails and the checks are on the message
  // and the quit instead.
  clock->advance(kPeriodMs);
  EXPECT_EQ(screen->messages, std::vector<std::string>{kNoStatisticsMessage});
  EXPECT_TRUE(screen->reports.empty());
  EXPECT_TRUE(RuntimeEventLoop().QuitRequested());
  Finish();
  EXPECT_EQ(RuntimeExit(), 0);
  EXPECT_EQ(PreferencesFile(), "Settings=\n");
  EXPECT_TRUE(App()->s.IsNil()) << "Close took the status item out";
}

}  // namespace
