/*
 * Runs a single-threaded loop over timers kept by id and file-descriptor inputs kept in a list.
 * Run alternates FireDue with either the idle hook, for a manual clock, or WaitForWork, which
 * polls until the nearest deadline or input. Each handler goes through Deliver, which passes it to
 * the runtime and then runs the after-event hook. quitRequested_ is checked between deliveries, so
 * nothing more is delivered once a quit is asked for.
 */
#include "framework/EventLoop.h"

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <exception>
#include <stdexcept>

#include "framework/Runtime.h"

EventLoop::EventLoop(std::shared_ptr<Clock> clock) : clock_(std::move(clock)) {
  clock_->Attach(this);
}

EventLoop::TimerId EventLoop::AddTimer(std::function<void()> action) {
  TimerId id = nextTimerId_++;
  // A new timer starts disarmed and does nothing until Arm is called.
  timers_[id].action = std::move(action);
  return id;
}

void EventLoop::RemoveTimer(TimerId id) { timers_.erase(id); }

void EventLoop::Arm(TimerId id, int64_t periodMs, bool repeating) {
  auto found = timers_.find(id);
  // An unknown id is ignored.
  if (found == timers_.end()) return;
  TimerEntry& timer = found->second;
  timer.armed = true;
  timer.repeating = repeating;
  // The period is clamped to at least 1 ms, so a repeating timer's deadline always moves forward.
  timer.periodMs = std::max<int64_t>(periodMs, 1);
  timer.deadline = NowMs() + timer.periodMs;
  // Timers armed earlier fire first when their deadlines tie.
  timer.armSequence = nextArmSequence_++;
}

void EventLoop::Disarm(TimerId id) {
  auto found = timers_.find(id);
  if (found != timers_.end()) found->second.armed = false;
}

bool EventLoop::IsArmed(TimerId id) const {
  auto found = timers_.find(id);
  return found != timers_.end() && found->second.armed;
}

std::optional<int64_t> EventLoop::NextDeadline() const {
  std::optional<int64_t> next;
  for (const auto& [id, timer] : timers_) {
    if (timer.armed && (!next || timer.deadline < *next)) next = timer.deadline;
  }
  return next;
}

EventLoop::TimerEntry* EventLoop::EarliestDue(int64_t now, TimerId& id) {
  TimerEntry* earliest = nullptr;
  for (auto& [candidateId, timer] : timers_) {
    if (!timer.armed || timer.deadline > now) continue;
    if (earliest == nullptr || timer.deadline < earliest->deadline ||
        (timer.deadline == earliest->deadline && timer.armSequence < earliest->armSequence)) {
      earliest = &timer;
      id = candidateId;
    }
  }
  return earliest;
}

void EventLoop::FireDue() {
  // now is read once, so a timer that falls due while handlers run waits for the next call.
  const int64_t now = NowMs();
  TimerId id = 0;
  while (!quitRequested_) {
    // The search runs again after every delivery, because a handler may add, arm, disarm or remove
    // timers.
    TimerEntry* timer = EarliestDue(now, id);
    if (timer == nullptr) break;
    if (timer->repeating) {
      // Catch up without a burst: the next deadline is the first one after now.
      timer->deadline += timer->periodMs;
      // With period 100, deadline 1000 and now 1350, the deadline becomes 1100, which is not after
      // now, so it is moved to 1450. It cannot fire again in this call.
      if (timer->deadline <= now) timer->deadline = now + timer->periodMs;
    } else {
      timer->armed = false;
    }
    // Copy: the handler may remove its own timer.
    std::function<void()> action = timer->action;
    Deliver(action);
  }
}

void EventLoop::AddInput(int fd, std::function<void()> ready) {
  // Adding a descriptor that is already present replaces its handler instead of adding a second
  // entry.
  RemoveInput(fd);
  inputs_.push_back({fd, std::move(ready)});
}

void EventLoop::RemoveInput(int fd) {
  std::erase_if(inputs_, [fd](const Input& input) { return input.fd == fd; });
}

void EventLoop::Deliver(const std::function<void()>& handler) {
  RuntimeDeliverEvent(handler);
  if (afterEvent_) afterEvent_();
}

void EventLoop::Run() {
  while (!quitRequested_) {
    FireDue();
    if (quitRequested_) break;
    if (!clock_->IsReal()) {
      // A manual clock never advances on its own, so without an idle script the loop would spin
      // forever.
      if (!idle_) throw std::logic_error("a loop on a manual clock needs an idle script");
      idle_();
      continue;
    }
    WaitForWork();
  }
}

void EventLoop::WaitForWork() {
  int timeoutMs = -1;
  if (std::optional<int64_t> next = NextDeadline()) {
    // A deadline already past gives a zero wait. Long waits are capped at INT_MAX, because poll
    // takes an int.
    int64_t wait = std::max<int64_t>(*next - NowMs(), 0);
    timeoutMs = static_cast<int>(std::min<int64_t>(wait, INT_MAX));
  }
  std::vector<pollfd> fds;
  for (const Input& input : inputs_) fds.push_back({input.fd, POLLIN, 0});
  int ready = poll(fds.data(), fds.size(), timeoutMs);
  if (ready <= 0) return;  // timeout, or EINTR: the deadlines are checked again
  for (const pollfd& fd : fds) {
    // A hang-up or error is delivered too, so the handler gets to notice the closed descriptor.
    if ((fd.revents & (POLLIN | POLLHUP | POLLERR)) == 0) continue;
    // Found again by descriptor, because an earlier handler in this pass may have removed or
    // replaced inputs.
    auto input = std::find_if(inputs_.begin(), inputs_.end(),
                              [&](const Input& candidate) { return candidate.fd == fd.fd; });
    if (input == inputs_.end()) continue;
    // Copied, because the handler may remove its own input, which would destroy the std::function
    // it is running from.
    std::function<void()> handler = input->ready;
    Deliver(handler);
    if (quitRequested_) return;
  }
}
