// The cost of one sampling tick of the whole program against the bare reads
// of the files that tick cannot avoid, in the same run. See README's
// "Performance" for the figures and the command.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/StatisticsReading.h"
#include "bench/BenchProgram.h"
#include "bench/TmpfsFolder.h"
#include "support/SysfsFixture.h"
#include "toolkit/DirectoryEntries.h"

namespace {

constexpr const char* kSlot = "0000:03:00.0";
constexpr const char* kExpectedTitle =
    "Load 37%   Dec N Enc N  GPU/VRAM 1340/875MHz  61C  VRAM used 2147MB 1450RPM";

const TmpfsFolder& Scratch() {
  static const TmpfsFolder folder;
  return folder;
}

// One complete amdgpu GPU (card0) and a /proc of `processes` processes
// (pids 1000 on) with `fds` open files each, two of which hold the GPU open.
// Built once per shape and kept for the whole run, as building a big /proc
// takes a while.
const SysfsFixture& GpuFixture(int processes, int fds = 3) {
  static std::map<std::pair<int, int>, std::unique_ptr<SysfsFixture>> fixtures;
  std::unique_ptr<SysfsFixture>& fixture = fixtures[{processes, fds}];
  if (fixture) return *fixture;
  const char* before = std::getenv("TMPDIR");
  std::string restore = before ? before : "";
  ::setenv("TMPDIR", Scratch().Path().c_str(), 1);
  fixture = std::make_unique<SysfsFixture>();
  if (before) {
    ::setenv("TMPDIR", restore.c_str(), 1);
  } else {
    ::unsetenv("TMPDIR");
  }
  fixture->AddCompleteAmdGpu(0, kSlot);
  for (int i = 0; i < processes; ++i) {
    fixture->AddProcess(1000 + i);
    // Files that are no DRM device: only their links are looked at.
    std::string folder = fixture->ProcRoot() + "/" + std::to_string(1000 + i) + "/fd/";
    for (int fd = 3; fd < fds; ++fd) {
      std::filesystem::create_symlink("anon_inode:[eventfd]", folder + std::to_string(fd));
    }
  }
  if (processes >= 2) {
    SysfsFixture::EngineTimes busy;
    busy.gfx = 5000000;
    busy.dec = 2000000;
    fixture->AddDrmClient(1000 + processes / 3, fds, SysfsFixture::AmdgpuFdinfo(kSlot, 11, busy));
    fixture->AddDrmClient(1000 + 2 * processes / 3, fds + 1,
                          SysfsFixture::AmdgpuFdinfo(kSlot, 12, busy));
  }
  return *fixture;
}

// The files one tick of the program reads on a GPU that is awake, with every
// file present and no DRM client, as `strace -e trace=openat` shows a tick:
// the GPU's power state, the /proc listing (to find DRM clients), then the
// load, both clocks, the temperature, the video memory and the fan.
struct TickFile {
  std::string path;
  bool folder;
};

std::vector<TickFile> FilesOfOneTick(const SysfsFixture& fixture) {
  const std::string device = fixture.Device(0);
  const std::string hwmon = fixture.Hwmon(0, 0);
  return {{device + "/power/runtime_status", false}, {fixture.ProcRoot(), true},
          {device + "/gpu_busy_percent", false},     {hwmon + "/freq1_input", false},
          {hwmon + "/freq2_input", false},           {hwmon + "/temp1_input", false},
          {device + "/mem_info_vram_used", false},   {hwmon + "/fan1_input", false}};
}

void ReadFile(const char* path) {
  char buffer[128];
  int fd = ::open(path, O_RDONLY | O_CLOEXEC);
  ssize_t got = ::read(fd, buffer, sizeof buffer);
  benchmark::DoNotOptimize(got);
  ::close(fd);
}

void ListFolder(const char* path) {
  int fd = ::open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  size_t entries = 0;
  ForEachDirectoryEntry(fd, [&](std::string_view) { ++entries; });
  benchmark::DoNotOptimize(entries);
  ::close(fd);
}

// Starts the program on the fixture and checks it reads what it should.
std::unique_ptr<BenchProgram> StartProgram(benchmark::State& state, const SysfsFixture& fixture) {
  auto program =
      std::make_unique<BenchProgram>(fixture.SysRoot(), fixture.ProcRoot(), Scratch().Path());
  if (!program->Running() || program->Application().IsNil()) {
    state.SkipWithError("the program did not start on the fixture GPU");
    return nullptr;
  }
  return program;
}

void BM_Tick(benchmark::State& state) {
  const SysfsFixture& fixture = GpuFixture(0);
  std::unique_ptr<BenchProgram> program = StartProgram(state, fixture);
  if (!program) return;
  Ostrel& app = *program->Application();
  for (auto _ : state) TakeStatisticsReading(app, ReadingMode::Raise);
  if (program->StatusTitle() != kExpectedTitle) state.SkipWithError("unexpected status title");
}
BENCHMARK(BM_Tick);

void BM_BareReads(benchmark::State& state) {
  const std::vector<TickFile> files = FilesOfOneTick(GpuFixture(0));
  for (auto _ : state) {
    for (const TickFile& file : files) {
      if (file.folder) {
        ListFolder(file.path.c_str());
      } else {
        ReadFile(file.path.c_str());
      }
    }
  }
}
BENCHMARK(BM_BareReads);

// Steady state: the first refreshes examine every process of /proc once (at
// most 256 a refresh, so four for 1000 processes), after which a tick lists
// /proc, examines 16 processes in turn and reads the two clients' fdinfo.
constexpr int kWarmUpTicks = 10;

// Ticks of the program on the fixture, timed once the warm-up is done.
void TickAfterWarmUp(benchmark::State& state, const SysfsFixture& fixture) {
  std::unique_ptr<BenchProgram> program = StartProgram(state, fixture);
  if (!program) return;
  Ostrel& app = *program->Application();
  for (int i = 0; i < kWarmUpTicks; ++i) TakeStatisticsReading(app, ReadingMode::Raise);
  for (auto _ : state) TakeStatisticsReading(app, ReadingMode::Raise);
  if (!program->Running()) state.SkipWithError("the program stopped");
}

void BM_TickWithClients(benchmark::State& state) {
  TickAfterWarmUp(state, GpuFixture(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_TickWithClients)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The same with processes that hold many files, as desktop programs do: a
// tick's examinations read one link per open file.
constexpr int kBusyProcessFds = 50;

void BM_TickWithBusyProcesses(benchmark::State& state) {
  TickAfterWarmUp(state, GpuFixture(static_cast<int>(state.range(0)), kBusyProcessFds));
}
BENCHMARK(BM_TickWithBusyProcesses)->Arg(300)->Unit(benchmark::kMicrosecond);

// Prints, after the table, BM_Tick's time as a multiple of BM_BareReads'.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  // In colour only on a terminal, as the library's own reporter.
  RatioReporter() : ConsoleReporter(::isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
      bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      if (!run.error_occurred && (single || median)) {
        nanoseconds_[run.run_name.function_name + "/" + run.run_name.args] =
            run.GetAdjustedRealTime() * Nanoseconds(run.time_unit);
      }
    }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    auto tick = nanoseconds_.find("BM_Tick/");
    auto bare = nanoseconds_.find("BM_BareReads/");
    if (tick != nanoseconds_.end() && bare != nanoseconds_.end()) {
      std::printf("BM_Tick / BM_BareReads = %.2f (at most 1.5)\n", tick->second / bare->second);
    }
    for (const char* clients :
         {"BM_TickWithClients/100", "BM_TickWithClients/1000", "BM_TickWithBusyProcesses/300"}) {
      auto found = nanoseconds_.find(clients);
      if (found != nanoseconds_.end()) {
        std::printf("%s: %.1f us per tick (%.2f of 1 ms)\n", clients, found->second / 1000.0,
                    found->second / 1000000.0);
      }
    }
    std::printf("fixture trees in %s\n", Scratch().Note().c_str());
  }

 private:
  static double Nanoseconds(benchmark::TimeUnit unit) {
    switch (unit) {
      case benchmark::kSecond:
        return 1e9;
      case benchmark::kMillisecond:
        return 1e6;
      case benchmark::kMicrosecond:
        return 1e3;
      default:
        return 1;
    }
  }
  std::map<std::string, double> nanoseconds_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
