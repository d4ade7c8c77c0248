/*
 * Builds a fresh dictionary on each call, with every value given as a 64-bit integer.
 */
#include "support/StatisticsFixture.h"

#include <cstdint>

Dictionary ReferenceStatistics() {
  Dictionary statistics;
  statistics.Value("Core Clock(MHz)", int64_t{1340});
  statistics.Value("Temperature(C)", int64_t{61});
  // 2147483648 is 2^31, one past the largest 32-bit signed value, which is why the literal is
  // int64_t.
  statistics.Value("inUseVidMemoryBytes", int64_t{2147483648});
  statistics.Value("HWChannel VCELLQ | Commands Submitted", int64_t{7});
  statistics.Value("HWChannel UVDDec | Commands Submitted", int64_t{0});
  statistics.Value("Device Utilization %", int64_t{37});
  statistics.Value("Memory Clock(MHz)", int64_t{875});
  statistics.Value("Fan Speed(RPM)", int64_t{1450});
  return statistics;
}
