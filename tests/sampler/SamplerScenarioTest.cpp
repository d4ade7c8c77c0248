/*
 * Drives the sampler through a scripted run with two GPUs. The registry fake serves a reading for
 * each index. Each 2000 ms clock advance fires one tick, which reads the last GPU's index. After
 * every tick the test compares the status title and the maxima line with the expected text. It
 * then changes the period mid-interval and checks the tick count and the registry query counts.
 */
#include <gtest/gtest.h>

#include <string>

#include "support/SamplerTest.h"

namespace {

using SamplerScenarioTest = SamplerTest;

// Two GPUs; the readout follows the last one. Between ticks the registry
// answers changing statistics, and the status title and the maxima line
// follow them tick by tick, also after the interval changes.
TEST_F(SamplerScenarioTest, TitlesFollowTheStatisticsTickByTick) {
  // Served only at index 0, which the sampler never queries when there are two GPUs, so these
  // values must never show.
  Serve(GpuReading{.coreClock = 9999, .temperature = 99}, 0);  // never asked
  OpenAsTheApplicationDoes(GpuReading{}, 2);
  EXPECT_EQ(StatusTitle(),
            "Load 37%   Dec N Enc N  GPU/VRAM 1000/875MHz  50C  VRAM used 1500MB 1450RPM");
  EXPECT_EQ(MaximaLine(), "Max Temp: 50  Max CLK: 1000");

  // Each row is served at index 1 before one tick. Bytes become MB by dividing by a million and
  // truncating: 2147483648 shows as 2147, and 999999 shows as 0. The maxima keep their highest
  // values when readings fall. "MB" follows the VRAM maximum only on the tick that raised it.
  const struct {
    const char* what;
    GpuReading reading;
    std::string status;
    std::string maxima;
  } ticks[] = {
      {"nothing new", GpuReading{},
       "Load 37%   Dec N Enc N  GPU/VRAM 1000/875MHz  50C  VRAM used 1500MB 1450RPM",
       "Max Temp: 50  Max CLK: 1000"},
      {"hotter, decoding", GpuReading{.temperature = 61, .decoder = 3, .load = 80},
       "Load 80%   Dec Y Enc N  GPU/VRAM 1000/875MHz  61C  VRAM used 1500MB 1450RPM",
       "Max Temp: 61  Max CLK: 1000  Max VRAM used: 1500"},
      {"more memory, encoding",
       GpuReading{.temperature = 61, .vramBytes = 2147483648.0, .encoder = 7, .load = 80},
       "Load 80%   Dec N Enc Y  GPU/VRAM 1000/875MHz  61C  VRAM used 2147MB 1450RPM",
       "Max Temp: 61  Max CLK: 1000  Max VRAM used: 2147 MB"},
      {"faster clock, less memory",
       GpuReading{.coreClock = 1340,
                  .temperature = 55,
                  .vramBytes = 999999.0,
                  .encoderLowLatency = 3,
                  .memoryClock = 1000,
                  .fan = 2000},
       "Load 37%   Dec N Enc Y  GPU/VRAM 1340/1000MHz  55C  VRAM used 0MB 2000RPM",
       "Max Temp: 61  Max CLK: 1340  Max VRAM used: 2147"},
      {"all lower", GpuReading{.coreClock = 500, .temperature = 40, .load = 0, .fan = 0},
       "Load 0%   Dec N Enc N  GPU/VRAM 500/875MHz  40C  VRAM used 1500MB 0RPM",
       "Max Temp: 61  Max CLK: 1340  Max VRAM used: 2147"},
  };
  for (const auto& tick : ticks) {
    Serve(tick.reading, 1);
    clock->advance(2000);
    EXPECT_EQ(StatusTitle(), tick.status) << tick.what;
    EXPECT_EQ(MaximaLine(), tick.maxima) << tick.what;
  }
  // Five ticks at 2000 ms each give one title write apiece.
  EXPECT_EQ(titleWrites, 5);

  // The interval moves to 5000 ms halfway to the next tick.
  clock->advance(1000);
  // The change comes 1000 ms after the last tick. The next tick falls 5000 ms after the change,
  // not after the last tick, so 4999 ms brings none.
  Window1()->Timer1()->Period(5000);
  Serve(GpuReading{.coreClock = 1500}, 1);
  clock->advance(4999);
  EXPECT_EQ(titleWrites, 5);
  clock->advance(1);
  EXPECT_EQ(StatusTitle(),
            "Load 37%   Dec N Enc N  GPU/VRAM 1500/875MHz  50C  VRAM used 1500MB 1450RPM");
  EXPECT_EQ(MaximaLine(), "Max Temp: 61  Max CLK: 1500  Max VRAM used: 2147");
  clock->advance(10000);
  // 10000 ms at the new 5000 ms period adds two ticks: 6 + 2 = 8 writes.
  EXPECT_EQ(titleWrites, 8);
  EXPECT_EQ(registry->QueriesFor(0), 0);
  // Nine queries at index 1: Open's own reading plus eight ticks.
  EXPECT_EQ(registry->QueriesFor(1), 9);
}

}  // namespace
