#pragma once

#include <chrono>
#include <thread>

#include "framework/Clock.h"

// The program's clock: monotonic, unaffected by changes of the wall time.
class MonotonicClock : public Clock {
 public:
  int64_t NowMs() const override {
    auto now = std::chrono::steady_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::milliseconds>(now).count();
  }
  bool IsReal() const override { return true; }
  void Sleep(int64_t ms) override { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
};
