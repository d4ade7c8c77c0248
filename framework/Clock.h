#pragma once

#include <cstdint>

class EventLoop;

// Where the event loop takes its time from, in milliseconds.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual int64_t NowMs() const = 0;
  // Whether the loop must wait for real time to pass (false for a clock that
  // a test moves by hand).
  virtual bool IsReal() const = 0;
  virtual void Attach(EventLoop* /*loop*/) {}
  // Blocks the caller for the time given, delivering nothing meanwhile.
  virtual void Sleep(int64_t ms) = 0;
};
