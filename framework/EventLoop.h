#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "framework/Clock.h"

// The single-threaded event loop. It sleeps until the next timer deadline or
// until one of its inputs is ready, then delivers one event at a time. Every
// handler runs through Deliver, so an exception that leaves it reaches the
// runtime's unhandled-exception handling rather than the loop.
class EventLoop {
 public:
  using TimerId = uint64_t;

  explicit EventLoop(std::shared_ptr<Clock> clock);
  EventLoop(const EventLoop&) = delete;
  EventLoop& operator=(const EventLoop&) = delete;

  // Expires when the loop is destroyed, so an object that registered with
  // it can tell whether its registration still stands.
  std::weak_ptr<const void> Lifetime() const { return lifetime_; }

  Clock& GetClock() const { return *clock_; }
  int64_t NowMs() const { return clock_->NowMs(); }

  // Timers. A timer is registered once and then armed and disarmed; arming
  // starts a fresh interval from now.
  TimerId AddTimer(std::function<void()> action);
  void RemoveTimer(TimerId id);
  void Arm(TimerId id, int64_t periodMs, bool repeating);
  void Disarm(TimerId id);
  bool IsArmed(TimerId id) const;
  std::optional<int64_t> NextDeadline() const;
  // Fires every armed timer whose deadline has come, earliest first. A
  // repeating timer fires at most once per call however late it is.
  void FireDue();

  // Inputs: a file descriptor whose readiness is delivered as an event.
  void AddInput(int fd, std::function<void()> ready);
  void RemoveInput(int fd);

  // Called after every delivered event, for the screen to redraw.
  void SetAfterEvent(std::function<void()> hook) { afterEvent_ = std::move(hook); }
  // With a clock that does not run by itself the loop cannot sleep; it calls
  // this instead each time it has nothing to do (a test's script).
  void SetIdle(std::function<void()> hook) { idle_ = std::move(hook); }

  // Runs a handler as one event.
  void Deliver(const std::function<void()>& handler);

  void RequestQuit() { quitRequested_ = true; }
  bool QuitRequested() const { return quitRequested_; }

  // Runs until a quit is requested.
  void Run();

 private:
  struct TimerEntry {
    std::function<void()> action;
    bool armed = false;
    bool repeating = false;
    int64_t periodMs = 0;
    int64_t deadline = 0;
    uint64_t armSequence = 0;  // orders timers that fall due together
  };
  struct Input {
    int fd;
    std::function<void()> ready;
  };

  TimerEntry* EarliestDue(int64_t now, TimerId& id);
  void WaitForWork();

  std::shared_ptr<Clock> clock_;
  std::shared_ptr<const void> lifetime_ = std::make_shared<char>(0);
  std::map<TimerId, TimerEntry> timers_;
  std::vector<Input> inputs_;
  TimerId nextTimerId_ = 1;
  uint64_t nextArmSequence_ = 1;
  bool quitRequested_ = false;
  std::function<void()> afterEvent_;
  std::function<void()> idle_;
};
