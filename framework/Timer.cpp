/*
 * Passes a Timer's settings on to the event loop. Each setter does nothing when the value is
 * unchanged; otherwise Reconfigure arms or disarms the loop's timer and then stores the new mode,
 * period and enabled flag. Loop registers the timer lazily, with a callback that holds only a weak
 * reference, so the loop never keeps a timer alive and the callback of a destroyed timer does
 * nothing. When the loop fires, Fire turns a single-shot timer Off, and RaiseAction calls the
 * attached handler or else the class's own Event_Action.
 */
#include "framework/Timer.h"

#include <utility>

#include "framework/OutOfBoundsException.h"
#include "framework/PropertyBinding.h"
#include "framework/Runtime.h"
#include "framework/RuntimeException.h"

Timer::~Timer() {
  // loopLifetime_ guards loop_: once the loop has gone, loop_ dangles and must not be touched.
  if (!loopLifetime_.expired()) loop_->RemoveTimer(id_);
}

void Timer::RunMode(int64_t mode) {
  if (mode < Off || mode > Multiple) {
    throw OutOfBoundsException("A timer's RunMode is 0, 1 or 2");
  }
  if (mode != runMode_) Reconfigure(mode, periodMs_, enabled_);
}

void Timer::Period(int64_t periodMs) {
  if (periodMs != periodMs_) Reconfigure(runMode_, periodMs, enabled_);
}

void Timer::Enabled(bool enabled) {
  if (enabled != enabled_) Reconfigure(runMode_, periodMs_, enabled);
}

void Timer::AddEventHandler(const std::string& eventName, EventHandler handler) {
  if (eventName != "Action") {
    Control::AddEventHandler(eventName, std::move(handler));  // no such event: raises
    return;
  }
  if (actionHandler_) throw RuntimeException("The timer's Action already has a handler");
  actionHandler_ = std::move(handler);
}

void Timer::RaiseAction() {
  Ref<Timer> self = RefTo(*this);  // the handler may drop the last other reference
  if (actionHandler_) {
    EventHandler handler = actionHandler_;
    handler(self);
  } else if (IsEventImplemented("Action")) {
    Event_Action();
  }
}

std::vector<PropertyInfo> Timer::Properties() {
  return {SetterProperty<Timer, int64_t>("RunMode", &Timer::RunMode),
          SetterProperty<Timer, int64_t>("Period", &Timer::Period),
          SetterProperty<Timer, bool>("Enabled", &Timer::Enabled)};
}

void Timer::Reconfigure(int64_t mode, int64_t periodMs, bool enabled) {
  // Arming comes before the fields are stored, so if Loop() or Arm throws, the timer keeps its old
  // mode, period and enabled flag.
  if (enabled && mode != Off) {
    Loop().Arm(id_, periodMs, mode == Multiple);
  } else if (!loopLifetime_.expired()) {
    loop_->Disarm(id_);
  }
  runMode_ = mode;
  periodMs_ = periodMs;
  enabled_ = enabled;
}

EventLoop& Timer::Loop() {
  if (loopLifetime_.expired()) {
    std::weak_ptr<Object> self = weak_from_this();
    if (self.expired()) throw RuntimeException("A timer runs only while a reference holds it");
    EventLoop& loop = RuntimeEventLoop();
    id_ = loop.AddTimer([self] {
      if (auto timer = std::static_pointer_cast<Timer>(self.lock())) timer->Fire();
    });
    loop_ = &loop;
    loopLifetime_ = loop.Lifetime();
  }
  return *loop_;
}

void Timer::Fire() {
  if (runMode_ == Single) runMode_ = Off;  // the loop has disarmed it already
  RaiseAction();
}
