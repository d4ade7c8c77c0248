#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/ClassInfo.h"
#include "framework/Control.h"
#include "framework/EventLoop.h"

// A control that raises Action on the event loop's clock. It runs while it is
// Enabled and its RunMode is not Off: every Period milliseconds when
// repeating, once when single (it then turns its RunMode Off). Enabling it,
// changing its period or its mode while it runs starts a fresh interval from
// that moment. A new timer is off, disabled, with a period of 1000 ms.
class Timer : public Control {
 public:
  enum RunModes : int64_t { Off = 0, Single = 1, Multiple = 2 };

  Timer() = default;
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;
  ~Timer() override;

  int64_t RunMode() const { return runMode_; }
  // Raises OutOfBoundsException for anything but 0, 1 or 2.
  void RunMode(int64_t mode);
  int64_t Period() const { return periodMs_; }
  // Milliseconds; a period below 1 runs as 1.
  void Period(int64_t periodMs);
  bool Enabled() const { return enabled_; }
  void Enabled(bool enabled);

  // The class's own Action handler, raised when the class implements it and
  // no handler is attached.
  virtual void Event_Action() {}
  // Accepts one handler for "Action"; a second one, or another event, raises.
  void AddEventHandler(const std::string& eventName, EventHandler handler) override;
  void RaiseAction();

  static std::vector<PropertyInfo> Properties();

  std::string ClassName() const override { return "Timer"; }

 private:
  // Arms or disarms the loop's timer for the new settings, then takes them;
  // when arming fails the timer keeps its old settings.
  void Reconfigure(int64_t mode, int64_t periodMs, bool enabled);
  // The loop the timer is registered with, registering it on first use and
  // again after the runtime made a new loop.
  EventLoop& Loop();
  void Fire();

  int64_t runMode_ = Off;
  int64_t periodMs_ = 1000;
  bool enabled_ = false;
  EventHandler actionHandler_;
  EventLoop* loop_ = nullptr;
  std::weak_ptr<const void> loopLifetime_;
  EventLoop::TimerId id_ = 0;
};
