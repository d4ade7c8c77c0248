/*
 * Steps time to each deadline due within the step and fires it, then lands on the target.
 */
#include "framework/ManualClock.h"

#include <optional>

#include "framework/EventLoop.h"

void ManualClock::advance(int64_t ms) {
  const int64_t target = now_ + ms;
  while (loop_ != nullptr && !loop_->QuitRequested()) {
    std::optional<int64_t> next = loop_->NextDeadline();
    if (!next || *next > target) break;
    // An overdue deadline fires without moving time backwards.
    if (*next > now_) now_ = *next;
    loop_->FireDue();
  }
  now_ = target;
}
