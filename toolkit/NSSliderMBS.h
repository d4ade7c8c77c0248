#pragma once

#include <cstdint>

#include "toolkit/NSControlMBS.h"

// A horizontal slider over a range. A value set from code is kept within the
// range and delivers no Action; a value the user sets does deliver one.
class NSSliderMBS : public NSControlMBS {
 public:
  NSSliderMBS() = default;
  NSSliderMBS(double left, double top, double width, double height) {
    Constructor(left, top, width, height);
  }
  void Constructor(double left, double top, double width, double height) {
    SetFrame(left, top, width, height);
  }

  double minValue() const { return minValue_; }
  void minValue(double value);
  double maxValue() const { return maxValue_; }
  void maxValue(double value);

  int64_t intValue() const override { return NSControlMBS::intValue(); }
  void intValue(int64_t value) override;

  // The user moved the knob to the value: it is kept within the range, and
  // Action is raised as an event of the loop.
  void MoveByUser(int64_t value);

  std::string ClassName() const override { return "NSSliderMBS"; }

 private:
  int64_t Clamp(int64_t value) const;

  double minValue_ = 0;
  double maxValue_ = 1;
};
