#pragma once

#include "framework/Clock.h"

// A clock that moves only when told, for tests. advance() walks through the
// deadlines that fall within the step and fires each in order, as a loop that
// is never late would; jump() moves time without firing, as a loop that was
// blocked would find it.
class ManualClock : public Clock {
 public:
  int64_t NowMs() const override { return now_; }
  bool IsReal() const override { return false; }
  void Attach(EventLoop* loop) override { loop_ = loop; }

  void advance(int64_t ms);
  void jump(int64_t ms) { now_ += ms; }
  // A blocking wait on this clock is a jump: the loop is held up meanwhile.
  void Sleep(int64_t ms) override { jump(ms); }

 private:
  int64_t now_ = 0;
  EventLoop* loop_ = nullptr;
};
