// The cost of one sampling tick of the whole program against the bare reads
// of the files that tick cannot avoid, in the same run. See README's
// "Performance" for the figures and the command.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <time.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/StatisticsReading.h"
#include "bench/BenchProgram.h"
#include "bench/TmpfsFolder.h"
#include "support/SysfsFixture.h"
#include "toolkit/AmdgpuRegistry.h"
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
// file present, no DRM client and nothing opened in the device folder, as
// `strace -e trace=openat` shows a tick: the GPU's power state, then the load,
// both clocks, the temperature, the video memory and the fan.
std::vector<std::string> FilesOfOneTick(const SysfsFixture& fixture) {
  const std::string device = fixture.Device(0);
  const std::string hwmon = fixture.Hwmon(0, 0);
  return {device + "/power/runtime_status",
          device + "/gpu_busy_percent",
          hwmon + "/freq1_input",
          hwmon + "/freq2_input",
          hwmon + "/temp1_input",
          device + "/mem_info_vram_used",
          hwmon + "/fan1_input"};
}

void ReadFile(const char* path) {
  char buffer[128];
  int fd = ::open(path, O_RDONLY | O_CLOEXEC);
  ssize_t got = ::read(fd, buffer, sizeof buffer);
  benchmark::DoNotOptimize(got);
  ::close(fd);
}

// Where the registry watches the DRM device files: a folder beside the
// fixture with a render node in it (as a machine with a GPU has), or none
// (where /dev/dri cannot be watched, every tick looks for new clients: the
// scanner's most expensive way).
std::string DriFolder(const SysfsFixture& fixture, bool watched) {
  if (!watched) return fixture.Root() + "/no-dri";
  std::string folder = fixture.Root() + "/dev/dri";
  std::filesystem::create_directories(folder);
  std::ofstream(folder + "/renderD128") << "";
  return folder;
}

// Starts the program on the fixture and checks it reads what it should.
std::unique_ptr<BenchProgram> StartProgram(benchmark::State& state, const SysfsFixture& fixture,
                                           bool watched) {
  auto program = std::make_unique<BenchProgram>(fixture.SysRoot(), fixture.ProcRoot(),
                                                DriFolder(fixture, watched), Scratch().Path());
  if (!program->Running() || program->Application().IsNil()) {
    state.SkipWithError("the program did not start on the fixture GPU");
    return nullptr;
  }
  return program;
}

void BM_Tick(benchmark::State& state) {
  const SysfsFixture& fixture = GpuFixture(0);
  std::unique_ptr<BenchProgram> program = StartProgram(state, fixture, true);
  if (!program) return;
  Ostrel& app = *program->Application();
  for (auto _ : state) TakeStatisticsReading(app, ReadingMode::Raise);
  if (program->StatusTitle() != kExpectedTitle) state.SkipWithError("unexpected status title");
}
BENCHMARK(BM_Tick);

void BM_BareReads(benchmark::State& state) {
  const std::vector<std::string> files = FilesOfOneTick(GpuFixture(0));
  for (auto _ : state) {
    for (const std::string& file : files) ReadFile(file.c_str());
  }
}
BENCHMARK(BM_BareReads);

int64_t ThreadCpuNs() {
  timespec now{};
  ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return int64_t{now.tv_sec} * 1000000000 + now.tv_nsec;
}

// The CPU time of each tick, from the first after the program's first
// reading on: reported as counters beside the mean that the library gives.
class TickTimes {
 public:
  void Add(int64_t ns) { ns_.push_back(ns); }
  void Report(benchmark::State& state) {
    if (ns_.empty()) return;
    double first = static_cast<double>(ns_.front()) / 1000;
    std::sort(ns_.begin(), ns_.end());
    auto at = [&](double share) {
      size_t index = std::min(ns_.size() - 1, static_cast<size_t>(share * ns_.size()));
      return static_cast<double>(ns_[index]) / 1000;
    };
    state.counters["first_us"] = first;
    state.counters["median_us"] = at(0.5);
    state.counters["p99_us"] = at(0.99);
    state.counters["worst_us"] = static_cast<double>(ns_.back()) / 1000;
  }

 private:
  std::vector<int64_t> ns_;
};

// Ticks of the program on the fixture, `intervalMs` apart on its clock, from
// the first one on; `between` runs before each, untimed.
template <class Between>
void TimeTicks(benchmark::State& state, const SysfsFixture& fixture, bool watched,
               int64_t intervalMs, Between between) {
  std::unique_ptr<BenchProgram> program = StartProgram(state, fixture, watched);
  if (!program) return;
  Ostrel& app = *program->Application();
  TickTimes times;
  for (auto _ : state) {
    state.PauseTiming();
    between();
    program->Wait(intervalMs);
    state.ResumeTiming();
    int64_t before = ThreadCpuNs();
    TakeStatisticsReading(app, ReadingMode::Raise);
    times.Add(ThreadCpuNs() - before);
  }
  times.Report(state);
  if (!program->Running()) state.SkipWithError("the program stopped");
}

void TimeTicks(benchmark::State& state, const SysfsFixture& fixture, bool watched) {
  TimeTicks(state, fixture, watched, 2000, [] {});
}

double Max(const std::vector<double>& values) {
  return values.empty() ? 0 : *std::max_element(values.begin(), values.end());
}

// Processes, of which two are GPU clients, holding 3 files each; the device
// folder watched (1) or not (0).
void BM_TickWithClients(benchmark::State& state) {
  TimeTicks(state, GpuFixture(static_cast<int>(state.range(0))), state.range(1) != 0);
}
BENCHMARK(BM_TickWithClients)
    ->ArgsProduct({{100, 1000}, {1, 0}})
    ->ArgNames({"processes", "watched"})
    ->ComputeStatistics("max", Max)
    ->Unit(benchmark::kMicrosecond);

// Processes that hold many files, as desktop programs do (a tick's
// examinations read one link per open file), the device folder not watched:
// 300 holding 50 files each, and 10 holding 19,000 each.
void BM_TickWithBusyProcesses(benchmark::State& state) {
  TimeTicks(state, GpuFixture(static_cast<int>(state.range(0)), static_cast<int>(state.range(1))),
            false);
}
BENCHMARK(BM_TickWithBusyProcesses)
    ->Args({300, 50})
    ->Args({10, 19000})
    ->ArgNames({"processes", "files"})
    ->ComputeStatistics("max", Max)
    ->Unit(benchmark::kMicrosecond);

// 300 processes, and 50 new ones holding 50 files each before every tick at
// 500 ms (100 a second), each living 3 s; the device folder not watched.
void BM_TickWithChurn(benchmark::State& state) {
  constexpr int kNewPerTick = 50, kLifeTicks = 6, kFiles = 50;
  const SysfsFixture& fixture = GpuFixture(300, 4);
  // The new processes' folders wait in a stash and are moved into /proc
  // under new pids, and out again when they end.
  const std::string stash = fixture.Root() + "/stash/";
  static bool stashed = false;
  constexpr int kPool = kNewPerTick * (kLifeTicks + 1);
  if (!stashed) {
    for (int i = 0; i < kPool; ++i) {
      std::string folder = stash + std::to_string(i) + "/fd/";
      std::filesystem::create_directories(folder);
      for (int fd = 0; fd < kFiles; ++fd) {
        std::filesystem::create_symlink("anon_inode:[eventfd]", folder + std::to_string(fd));
      }
    }
    stashed = true;
  }
  static int nextPid = 100000;
  std::vector<std::pair<int, int>> living;  // (pid, stash slot), oldest first
  int nextSlot = 0;
  auto proc = [&](int pid) { return fixture.ProcRoot() + "/" + std::to_string(pid); };
  TimeTicks(state, fixture, false, 500, [&] {
    while (living.size() >= static_cast<size_t>(kNewPerTick * kLifeTicks)) {
      std::filesystem::rename(proc(living.front().first),
                              stash + std::to_string(living.front().second));
      living.erase(living.begin());
    }
    for (int i = 0; i < kNewPerTick; ++i) {
      int slot = nextSlot++ % kPool;
      std::filesystem::rename(stash + std::to_string(slot), proc(nextPid));
      living.emplace_back(nextPid++, slot);
    }
  });
  for (const auto& [pid, slot] : living) {
    std::filesystem::rename(proc(pid), stash + std::to_string(slot));
  }
}
BENCHMARK(BM_TickWithChurn)->ComputeStatistics("max", Max)->Unit(benchmark::kMicrosecond);

// The registry's first query, which the program's first reading makes, with
// 450 processes holding 50 files each in /proc.
void BM_FirstQuery(benchmark::State& state) {
  const SysfsFixture& fixture = GpuFixture(450, 50);
  std::string dri = DriFolder(fixture, true);
  for (auto _ : state) {
    auto registry = std::make_unique<AmdgpuRegistry>(fixture.SysRoot(), fixture.ProcRoot(), dri,
                                                     [] { return int64_t{0}; });
    benchmark::DoNotOptimize(registry->PerformanceStatistics(0));
    // Closing its watch waits a few ms for the kernel, off the CPU.
    state.PauseTiming();
    registry.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_FirstQuery)->Unit(benchmark::kMicrosecond);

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
