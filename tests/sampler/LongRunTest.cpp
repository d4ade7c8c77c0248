// A long run on the manual clock: 100,000 ticks hold no more memory at the
// end than after a warm-up, and leave nothing unreachable behind.

#include <gtest/gtest.h>
#include <malloc.h>

#include <cstdint>
#include <fstream>
#include <string>

#include "app/App.h"
#include "framework/Dictionary.h"
#include "support/ProgramScenario.h"
#include "support/StatisticsFixture.h"

#if defined(__SANITIZE_ADDRESS__)
#define OSTREL_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define OSTREL_ASAN 1
#endif
#endif

#ifdef OSTREL_ASAN
#include <sanitizer/lsan_interface.h>
// The sanitizer's allocator statistics (GCC ships no header for them).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {

constexpr int64_t kPeriodMs = 2000;
constexpr int kWarmUpTicks = 2000;
constexpr int kTicks = 100000;

// Bytes the program holds on the heap now.
size_t HeapInUse() {
#ifdef OSTREL_ASAN
  return __sanitizer_get_current_allocated_bytes();
#else
  return mallinfo2().uordblks;
#endif
}

// Resident memory in bytes, from /proc/self/statm.
int64_t ResidentBytes() {
  std::ifstream statm("/proc/self/statm");
  int64_t pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * sysconf(_SC_PAGESIZE);
}

class LongRunTest : public ProgramScenario {
 protected:
  // One tick; every 500 ticks the GPU reads hotter (a raise retitles the
  // maxima line) and every 2000 the maxima are reset, as a user might.
  void Tick(int n) {
    if (n % 500 == 0) {
      Dictionary statistics = ReferenceStatistics();
      statistics.Value("Temperature(C)", int64_t{40 + n / 500 % 50});
      registry->Set(0, statistics);
    }
    if (n % 2000 == 0) StatusBar::Shared().Choose(App()->maxGPUvalues);
    clock->advance(kPeriodMs);
  }
};

TEST_F(LongRunTest, HundredThousandTicksHoldNoMoreMemory) {
  Start();
  // The test's own record of titles would grow; the program's must not.
  StatusBar::Shared().SetObserver(nullptr);
  for (int n = 1; n <= kWarmUpTicks; ++n) Tick(n);
  const size_t heapBefore = HeapInUse();
  const int64_t residentBefore = ResidentBytes();
  for (int n = 1; n <= kTicks; ++n) Tick(n);
  const size_t heapAfter = HeapInUse();
  const int64_t residentAfter = ResidentBytes();

  EXPECT_TRUE(screen->messages.empty());
  EXPECT_TRUE(screen->reports.empty());
  EXPECT_GT(App()->maxTemp, 0) << "the ticks ran";
  // A few bytes a tick would add up to hundreds of kilobytes.
  EXPECT_LE(heapAfter, heapBefore + 16 * 1024) << "heap " << heapBefore << " -> " << heapAfter;
#ifdef OSTREL_ASAN
  (void)residentBefore;
  (void)residentAfter;  // the sanitizer's quarantine keeps freed memory resident
  EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0) << "leaks reported above";
#else
  EXPECT_LE(residentAfter, residentBefore + 1024 * 1024)
      << "resident " << residentBefore << " -> " << residentAfter;
#endif
}

}  // namespace
