#pragma once

#include <cstdint>
#include <string>

#include "toolkit/NSViewMBS.h"

// A control: a view with an integer value and an Action event.
class NSControlMBS : public NSViewMBS {
 public:
  using NSViewMBS::NSViewMBS;

  virtual int64_t intValue() const { return value_; }
  virtual void intValue(int64_t value) { value_ = value; }

  // The handler of Action; subclasses that implement the event override it.
  virtual void Event_Action() {}
  // Raises Action when the object's class implements it.
  void RaiseAction();

  std::string ClassName() const override { return "NSControlMBS"; }

 private:
  int64_t value_ = 0;
};
